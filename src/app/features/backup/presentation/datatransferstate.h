#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel {

/// @brief Whether a backup export or import runs ("DataTransferStatus.Importing" in QML).
namespace DataTransferStatus {
Q_NAMESPACE
QML_ELEMENT

enum Value { Idle, Exporting, Importing };
Q_ENUM_NS(Value)
} // namespace DataTransferStatus

/// @brief What the data-management rows can show: whether an export or import runs and how far it
/// has come (0 to 1; 0 while idle).
struct DataTransferState {
    DataTransferStatus::Value status = DataTransferStatus::Idle;
    double progress = 0.0;

    struct Patch {
        std::optional<DataTransferStatus::Value> status;
        std::optional<double> progress;
    };

    [[nodiscard]] DataTransferState copyWith(const Patch &patch) const
    {
        return {patch.status.value_or(status), patch.progress.value_or(progress)};
    }

    bool operator==(const DataTransferState &) const = default;
};

} // namespace quorvel

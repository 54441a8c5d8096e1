#pragma once

#include <optional>

namespace quorvel {

enum class DataTransferStatus { idle, exporting, importing };

/// @brief What the data-management rows can show: whether an export or import runs and how far it
/// has come (0 to 1; 0 while idle).
struct DataTransferState {
    DataTransferStatus status = DataTransferStatus::idle;
    double progress = 0.0;

    struct Patch {
        std::optional<DataTransferStatus> status;
        std::optional<double> progress;
    };

    [[nodiscard]] DataTransferState copyWith(const Patch &patch) const
    {
        return {patch.status.value_or(status), patch.progress.value_or(progress)};
    }

    bool operator==(const DataTransferState &) const = default;
};

} // namespace quorvel

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// Phase of the current or last optimization run.
enum class OptimizationStatus { idle, loading, streaming, success, error, cancelled };

/// "idle", "loading", … as the members are named.
[[nodiscard]] QString optimizationStatusName(OptimizationStatus status);

/// @brief The same phases for QML ("OptimizationStatus.Streaming"), whose enumerators must be capitalised.
class OptimizationStatuses {
    Q_GADGET
    QML_NAMED_ELEMENT(OptimizationStatus)
    QML_UNCREATABLE("Enumeration only")

public:
    enum Value { Idle, Loading, Streaming, Success, Error, Cancelled };
    Q_ENUM(Value)
};

} // namespace quorvel

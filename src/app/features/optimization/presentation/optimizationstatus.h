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
/// A namespace: QML takes a registered gadget for a value type, whose name must be lower-case.
namespace OptimizationStatuses {
Q_NAMESPACE
QML_NAMED_ELEMENT(OptimizationStatus)

enum Value { Idle, Loading, Streaming, Success, Error, Cancelled };
Q_ENUM_NS(Value)
} // namespace OptimizationStatuses

} // namespace quorvel

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief Phase of the current or last optimization run ("OptimizationStatus.Streaming" in QML).
/// A namespace: QML takes a registered gadget for a value type, whose name must be lower-case.
namespace OptimizationStatus {
Q_NAMESPACE
QML_ELEMENT

enum Value { Idle, Loading, Streaming, Success, Error, Cancelled };
Q_ENUM_NS(Value)
} // namespace OptimizationStatus

/// "idle", "loading", … as the phases are named.
[[nodiscard]] QString optimizationStatusName(OptimizationStatus::Value status);

} // namespace quorvel

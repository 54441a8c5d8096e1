#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief The theme choice: follow the system, or always light or dark ("ThemeMode.Dark" in QML).
namespace ThemeMode {
Q_NAMESPACE
QML_ELEMENT

enum Value { System, Light, Dark };
Q_ENUM_NS(Value)
} // namespace ThemeMode

} // namespace quorvel

#pragma once

#include <QObject>
#include <QString>

namespace quorvel {

/// @brief The two kinds of prompt work: optimizing a user prompt or a system prompt. Templates,
/// history records and the home screen's tab carry one; records store it by name.
/// QML sees it as "PromptKind.UserOptimize" (registered by the template module).
namespace PromptKind {
Q_NAMESPACE

enum Value { UserOptimize, SystemOptimize };
Q_ENUM_NS(Value)

/// The stored name: "userOptimize" or "systemOptimize".
[[nodiscard]] QString nameOf(Value kind);
/// The kind of a stored name: exactly "userOptimize" is the user kind, every other text the system kind.
[[nodiscard]] Value fromName(const QString &name);
} // namespace PromptKind

} // namespace quorvel

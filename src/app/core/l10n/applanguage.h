#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief The two interface languages ("AppLanguage.Zh" in QML). Every screen picks its texts by
/// the current one; the texts themselves are the translations (English sources, Chinese in
/// quorvel_zh_CN). Unsupported names a stored code that is neither; the interface keeps its
/// language then.
namespace AppLanguage {
Q_NAMESPACE
QML_ELEMENT

enum Value { Zh, En, Unsupported };
Q_ENUM_NS(Value)

/// The stored and wire form: "zh" or "en" (empty for Unsupported).
[[nodiscard]] QString codeOf(Value language);
/// The language of a code ("zh", "en", with a region or in a deprecated form), else Unsupported.
[[nodiscard]] Value fromCode(const QString &code);
} // namespace AppLanguage

} // namespace quorvel

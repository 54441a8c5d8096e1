#pragma once

#include "tables/promptkind.h"

#include <QLatin1String>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief Which templates the list shows: every kind, or one ("TemplateFilter.All" in QML).
namespace TemplateFilter {
Q_NAMESPACE
QML_ELEMENT

enum Value { All, UserOptimize, SystemOptimize };
Q_ENUM_NS(Value)

/// The filter's text in the list state: "all" or the kind's stored name.
[[nodiscard]] inline QString nameOf(Value filter)
{
    if (filter == All)
        return QStringLiteral("all");
    return PromptKind::nameOf(filter == UserOptimize ? PromptKind::UserOptimize : PromptKind::SystemOptimize);
}

[[nodiscard]] inline Value fromName(const QString &name)
{
    if (name == QLatin1String("all"))
        return All;
    return PromptKind::fromName(name) == PromptKind::UserOptimize ? UserOptimize : SystemOptimize;
}
} // namespace TemplateFilter

} // namespace quorvel

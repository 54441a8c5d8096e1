/*
 * Maps PromptKind values to their stored names and back, each direction by one comparison against
 * the user kind.
 */
#include "tables/promptkind.h"

namespace quorvel {

QString PromptKind::nameOf(Value kind)
{
    return kind == UserOptimize ? QStringLiteral("userOptimize") : QStringLiteral("systemOptimize");
}

PromptKind::Value PromptKind::fromName(const QString &name)
{
    return name == QLatin1String("userOptimize") ? UserOptimize : SystemOptimize;
}

} // namespace quorvel

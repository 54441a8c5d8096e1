#pragma once

#include "tables/promptkind.h"

#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief PromptKind for QML ("PromptKind.SystemOptimize"); the enum itself lives with the stored
/// records, in a library without QML types.
namespace PromptKindForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quorvel::PromptKind)
QML_NAMED_ELEMENT(PromptKind)
} // namespace PromptKindForeign

} // namespace quorvel

#pragma once

#include "tables/prompttemplate.h"

#include <vector>

namespace quorvel {

/// @brief The templates a new database starts with, as insert records in insertion order.
/// The version is left to the column default ("1.0.0").
class DefaultTemplates {
public:
    /// Reads the clock once (currentTimeMs()): all six share that creation and last-modified time.
    [[nodiscard]] static std::vector<PromptTemplatesCompanion> getAll();
    [[nodiscard]] static std::vector<PromptTemplatesCompanion> getAll(qint64 nowMs);
};

} // namespace quorvel

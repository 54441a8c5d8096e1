#pragma once

#include <QString>

namespace quorvel {

/// @brief One entry of a provider's model list.
struct ModelInfo {
    QString id; ///< never empty in a list from fetchModels
    QString owner; ///< the provider's "owned_by", or empty

    friend bool operator==(const ModelInfo &, const ModelInfo &) = default;
};

} // namespace quorvel

#pragma once

#include "apiconfigentity.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

/// @brief What the configuration list shows: the configurations (newest first), whether a load is
/// running and the text of the last failure.
struct ApiConfigListState {
    struct Patch {
        std::optional<QList<ApiConfigEntity>> configs;
        std::optional<bool> isLoading;
        std::optional<QString> errorMessage;
        bool clearError = false; // wins over errorMessage
    };

    QList<ApiConfigEntity> configs;
    bool isLoading = false;
    std::optional<QString> errorMessage;

    [[nodiscard]] ApiConfigListState copyWith(Patch patch) const;

    /// Lists are equal when they hold the very same entities in the same places.
    friend bool operator==(const ApiConfigListState &, const ApiConfigListState &) = default;
};

} // namespace quorvel

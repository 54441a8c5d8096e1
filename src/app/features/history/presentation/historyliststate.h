#pragma once

#include "data/historyentity.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

/// @brief What the history list shows: every record, newest first.
struct HistoryListState {
    /// Inputs of copyWith; what is absent keeps its value, clearError drops the message whatever
    /// errorMessage says.
    struct Patch {
        std::optional<QList<HistoryEntity>> histories;
        std::optional<bool> isLoading;
        std::optional<QString> errorMessage;
        bool clearError = false;
    };

    QList<HistoryEntity> histories;
    bool isLoading = false;
    std::optional<QString> errorMessage;

    [[nodiscard]] HistoryListState copyWith(Patch patch) const;

    /// Field-wise; the records compare by identity.
    friend bool operator==(const HistoryListState &, const HistoryListState &) = default;
};

/// Drops a list off the UI thread when it is long: freeing a hundred thousand records takes several
/// milliseconds, too long for a frame. Whoever holds the last reference frees it there.
void releaseInBackground(QList<HistoryEntity> list);

} // namespace quorvel

#pragma once

#include "tables/optimizationhistory.h"

#include <QFuture>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

class AppDatabase;

/// @brief Access object of "optimization_histories". Every operation is one statement on the
/// database worker; failures arrive through the future.
class HistoryDao {
public:
    explicit HistoryDao(AppDatabase &database);

    /// Every row, newest "timestamp" first; equal timestamps in the order they were written.
    [[nodiscard]] QFuture<QList<OptimizationHistory>> getAllHistories() const;
    /// The first `count` rows of getAllHistories() (all when negative), read without the others.
    [[nodiscard]] QFuture<QList<OptimizationHistory>> getRecentHistories(qsizetype count) const;
    [[nodiscard]] QFuture<std::optional<OptimizationHistory>> getHistoryById(QString id) const;
    /// Plain insert; a duplicate id fails with the constraint error.
    [[nodiscard]] QFuture<void> insertHistory(OptimizationHistoriesCompanion record) const;
    /// Writes the present columns into the row with the record's id (which must be present).
    [[nodiscard]] QFuture<void> updateHistory(OptimizationHistoriesCompanion record) const;
    /// A missing id is no error.
    [[nodiscard]] QFuture<void> deleteHistory(QString id) const;
    [[nodiscard]] QFuture<void> deleteAllHistories() const;

private:
    AppDatabase &database_;
};

} // namespace quorvel

#pragma once

#include "data/historyentity.h"

#include <QCoroTask>
#include <QList>

#include <memory>
#include <optional>

namespace quorvel {

class HistoryDao;

/// @brief History records as entities over HistoryDao. Database failures reach the caller unchanged.
class HistoryRepository {
public:
    explicit HistoryRepository(std::shared_ptr<HistoryDao> dao);

    /// Newest first.
    [[nodiscard]] QCoro::Task<QList<HistoryEntity>> getAll() const;
    /// The newest `count` records, as the first of getAll().
    [[nodiscard]] QCoro::Task<QList<HistoryEntity>> getRecent(qsizetype count) const;
    [[nodiscard]] QCoro::Task<std::optional<HistoryEntity>> getById(QString id) const;
    /// Inserts all eight fields; a taken id fails.
    [[nodiscard]] QCoro::Task<void> create(HistoryEntity entity) const;
    /// A missing id does nothing.
    [[nodiscard]] QCoro::Task<void> remove(QString id) const;
    [[nodiscard]] QCoro::Task<void> deleteAll() const;

private:
    std::shared_ptr<HistoryDao> dao_;
};

} // namespace quorvel

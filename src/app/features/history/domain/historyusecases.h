#pragma once

#include "data/historyrepository.h"

#include <memory>

namespace quorvel {

/// @brief The history operations the screens use; each forwards to HistoryRepository unchanged.
/// (The optimization engine creates records through the repository directly.)
class HistoryUseCases {
public:
    explicit HistoryUseCases(std::shared_ptr<HistoryRepository> repository);

    [[nodiscard]] QCoro::Task<QList<HistoryEntity>> getAll() const;
    [[nodiscard]] QCoro::Task<QList<HistoryEntity>> getRecent(qsizetype count) const;
    [[nodiscard]] QCoro::Task<std::optional<HistoryEntity>> getById(QString id) const;
    [[nodiscard]] QCoro::Task<void> remove(QString id) const;
    [[nodiscard]] QCoro::Task<void> deleteAll() const;

private:
    std::shared_ptr<HistoryRepository> repository_;
};

} // namespace quorvel

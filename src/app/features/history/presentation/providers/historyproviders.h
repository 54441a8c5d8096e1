#pragma once

#include "daos/historydao.h"
#include "data/historyrepository.h"
#include "databaseproviders.h"
#include "di/providercontainer.h"
#include "domain/historyusecases.h"
#include "presentation/historylistnotifier.h"

namespace quorvel {

// The database's own access object; the shared pointer keeps the database alive.
inline const Provider<HistoryDao> historyDaoProvider {
    "historyDaoProvider", [](Ref &ref) {
        const std::shared_ptr<AppDatabase> database = ref.read(appDatabaseProvider);
        return std::shared_ptr<HistoryDao>(database, &database->historyDao());
    }};

inline const Provider<HistoryRepository> historyRepositoryProvider {"historyRepositoryProvider",
    [](Ref &ref) { return std::make_shared<HistoryRepository>(ref.read(historyDaoProvider)); }};

inline const Provider<HistoryUseCases> historyUseCasesProvider {"historyUseCasesProvider",
    [](Ref &ref) { return std::make_shared<HistoryUseCases>(ref.read(historyRepositoryProvider)); }};

inline const Provider<HistoryListNotifier> historyListProvider {"historyListProvider",
    [](Ref &ref) { return std::make_shared<HistoryListNotifier>(ref.read(historyUseCasesProvider)); }};

} // namespace quorvel

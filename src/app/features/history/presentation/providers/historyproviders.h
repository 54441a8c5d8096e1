/*
 * Wires the history feature: both DAOs come from the app database, the repository wraps the
 * history DAO, and the list and search notifiers are built on them. The search notifier takes its
 * list notifier from historyListProvider.
 */
#pragma once

#include "daos/historydao.h"
#include "data/historyrepository.h"
#include "databaseproviders.h"
#include "di/providercontainer.h"
#include "presentation/historylistnotifier.h"
#include "presentation/historysearchnotifier.h"
#include "search/historysearchindex.h"

namespace quorvel {

// The database's own access object; the shared pointer keeps the database alive.
inline const Provider<HistoryDao> historyDaoProvider {
    "historyDaoProvider", [](Ref &ref) {
        const std::shared_ptr<AppDatabase> database = ref.read(appDatabaseProvider);
        // Aliasing constructor: the pointer addresses the database's member DAO and shares
        // ownership of the database object, so nothing deletes the DAO itself.
        return std::shared_ptr<HistoryDao>(database, &database->historyDao());
    }};

inline const Provider<HistoryRepository> historyRepositoryProvider {"historyRepositoryProvider",
    [](Ref &ref) { return std::make_shared<HistoryRepository>(ref.read(historyDaoProvider)); }};

inline const Provider<HistoryListNotifier> historyListProvider {
    "historyListProvider", [](Ref &ref) {
        // Only a raw pointer to the events object is passed, so the notifier holds no share of it.
        return std::make_shared<HistoryListNotifier>(
            ref.read(historyRepositoryProvider), ref.read(databaseEventsProvider).get());
    }};

// Searches through the database's worker; the shared pointer keeps the database alive.
inline const Provider<HistorySearchDao> historySearchDaoProvider {
    "historySearchDaoProvider", [](Ref &ref) {
        const std::shared_ptr<AppDatabase> database = ref.read(appDatabaseProvider);
        auto *dao = new HistorySearchDao(*database);
        // The deleter captures the database by value, so the database lives until the search DAO,
        // which was built over *database, is deleted.
        return std::shared_ptr<HistorySearchDao>(dao, [database](HistorySearchDao *p) { delete p; });
    }};

inline const Provider<HistorySearchNotifier> historySearchProvider {
    "historySearchProvider", [](Ref &ref) {
        return std::make_shared<HistorySearchNotifier>(
            ref.read(historySearchDaoProvider), ref.read(historyListProvider));
    }};

} // namespace quorvel

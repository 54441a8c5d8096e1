/*
 * Declares the chain that builds the configuration list. The access object comes from the
 * database, and the repository is built from it and the crypto service. The list notifier is built
 * from the repository and the database's event source, which it receives as a plain pointer taken
 * from the shared one.
 */
#pragma once

#include "aescryptoproviders.h"
#include "apiconfiglistnotifier.h"
#include "apiconfigrepository.h"
#include "appdatabase.h"
#include "daos/apiconfigdao.h"
#include "databaseproviders.h"
#include "di/providercontainer.h"

namespace quorvel {

// The database owns its access objects; the pointer shares the database's lifetime.
inline const Provider<ApiConfigDao> apiConfigDaoProvider {
    "apiConfigDaoProvider", [](Ref &ref) {
        const std::shared_ptr<AppDatabase> database = ref.read(appDatabaseProvider);
        return std::shared_ptr<ApiConfigDao>(database, &database->apiConfigDao());
    }};

inline const Provider<ApiConfigRepository> apiConfigRepositoryProvider {
    "apiConfigRepositoryProvider", [](Ref &ref) {
        // Each dependency is read through ref, so the container decides whether it builds a new
        // instance or reuses one.
        return std::make_shared<ApiConfigRepository>(
            ref.read(apiConfigDaoProvider), ref.read(aesCryptoServiceProvider));
    }};

inline const Provider<ApiConfigListNotifier> apiConfigListProvider {
    "apiConfigListProvider", [](Ref &ref) {
        return std::make_shared<ApiConfigListNotifier>(
            ref.read(apiConfigRepositoryProvider), ref.read(databaseEventsProvider).get());
    }};

} // namespace quorvel

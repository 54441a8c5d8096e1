/*
 * Wires the template feature into the provider container: the DAO from the application database, a
 * repository over it, and the template list notifier over the repository and the database event
 * source. Each provider reads its dependencies through ref, so reading one builds those it needs
 * first.
 */
#pragma once

#include "daos/templatedao.h"
#include "data/templaterepository.h"
#include "databaseproviders.h"
#include "di/providercontainer.h"
#include "presentation/templatelistnotifier.h"

namespace quorvel {

// The database's own access object; the shared pointer keeps the database alive.
inline const Provider<TemplateDao> templateDaoProvider {
    "templateDaoProvider", [](Ref &ref) {
        const std::shared_ptr<AppDatabase> database = ref.read(appDatabaseProvider);
        // The aliasing constructor points at the database's member DAO while sharing the
        // database's ownership; no separate DAO object is allocated or deleted.
        return std::shared_ptr<TemplateDao>(database, &database->templateDao());
    }};

inline const Provider<TemplateRepository> templateRepositoryProvider {"templateRepositoryProvider",
    [](Ref &ref) { return std::make_shared<TemplateRepository>(ref.read(templateDaoProvider)); }};

inline const Provider<TemplateListNotifier> templateListProvider {
    "templateListProvider", [](Ref &ref) {
        // The notifier receives a plain pointer from get(), so it shares no ownership of the event
        // source.
        return std::make_shared<TemplateListNotifier>(
            ref.read(templateRepositoryProvider), ref.read(databaseEventsProvider).get());
    }};

} // namespace quorvel

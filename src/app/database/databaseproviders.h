#pragma once

#include "appdatabase.h"
#include "databaseevents.h"
#include "di/providercontainer.h"
#include "error/appexception.h"

namespace quorvel {

// The database is opened by the bootstrap's scope, which overrides this provider.
inline const Provider<AppDatabase> appDatabaseProvider {
    "appDatabaseProvider", [](Ref &) -> std::shared_ptr<AppDatabase> {
        throw UnimplementedError(QStringLiteral("appDatabaseProvider must be overridden"));
    }};

/// The importer and the state holders read it from the same scope, so they share one.
inline const Provider<DatabaseEvents> databaseEventsProvider {
    "databaseEventsProvider", [](Ref &) { return std::make_shared<DatabaseEvents>(); }};

} // namespace quorvel

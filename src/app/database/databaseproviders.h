#pragma once

#include "appdatabase.h"
#include "di/providercontainer.h"
#include "error/appexception.h"

namespace quorvel {

// The database is opened by the bootstrap's scope, which overrides this provider.
inline const Provider<AppDatabase> appDatabaseProvider {
    "appDatabaseProvider", [](Ref &) -> std::shared_ptr<AppDatabase> {
        throw UnimplementedError(QStringLiteral("appDatabaseProvider must be overridden"));
    }};

} // namespace quorvel

#pragma once

#include "aiapplistnotifier.h"
#include "aiappmanager.h"
#include "aiapprepository.h"
#include "boxproviders.h"
#include "databaseproviders.h"
#include "di/providercontainer.h"
#include "settingskeys.h"
#include "toastproviders.h"

namespace quorvel {

/// The repository over the shared database and the enabled-states box that the bootstrap opened.
inline const Provider<AIAppRepository> aiAppRepositoryProvider {
    "aiAppRepositoryProvider", [](Ref &ref) {
        std::shared_ptr<Box> enabledStates
            = ref.read(boxStoreProvider)->box(QString::fromLatin1(BoxNames::aiAppEnabledStates));
        return std::make_shared<AIAppRepository>(ref.read(appDatabaseProvider), std::move(enabledStates));
    }};

/// The latest merged app list; it starts watching at its first read.
inline const Provider<AIAppListNotifier> aIAppListProvider {"aIAppListProvider",
    [](Ref &ref) { return std::make_shared<AIAppListNotifier>(ref.read(aiAppRepositoryProvider)); }};

inline const Provider<AIAppManager> aIAppManagerProvider {
    "aIAppManagerProvider", [](Ref &ref) {
        return std::make_shared<AIAppManager>(ref.read(aiAppRepositoryProvider), ref.read(toastProvider));
    }};

} // namespace quorvel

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

/// The repository over the shared database and the enabled-states and launcher-state boxes that the
/// bootstrap opened.
inline const Provider<AIAppRepository> aiAppRepositoryProvider {
    "aiAppRepositoryProvider", [](Ref &ref) {
        const std::shared_ptr<BoxStore> boxes = ref.read(boxStoreProvider);
        return std::make_shared<AIAppRepository>(ref.read(appDatabaseProvider),
            boxes->box(QString::fromLatin1(BoxNames::aiAppEnabledStates)),
            boxes->box(QString::fromLatin1(BoxNames::aiAppLauncherState)));
    }};

/// The latest merged app list; it starts watching at its first read.
inline const Provider<AIAppListNotifier> aIAppListProvider {"aIAppListProvider",
    [](Ref &ref) { return std::make_shared<AIAppListNotifier>(ref.read(aiAppRepositoryProvider)); }};

inline const Provider<AIAppManager> aIAppManagerProvider {
    "aIAppManagerProvider", [](Ref &ref) {
        return std::make_shared<AIAppManager>(ref.read(aiAppRepositoryProvider), ref.read(toastProvider));
    }};

} // namespace quorvel

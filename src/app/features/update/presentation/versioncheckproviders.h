/*
 * Wires the update feature's objects through the provider container. The repository gets the HTTP
 * client and the installation's update server, and the use case combines that repository with the
 * package info. The notifier takes the use case, an already opened box and the URL launcher, so
 * reading versionCheckProvider builds the other two on demand.
 */
#pragma once

#include "boxproviders.h"
#include "checkversionusecase.h"
#include "di/providercontainer.h"
#include "error/appexception.h"
#include "network/networkproviders.h"
#include "platform/platformproviders.h"
#include "settingskeys.h"
#include "versionchecknotifier.h"
#include "versionrepository.h"

namespace quorvel {

inline const Provider<VersionRepository> versionRepositoryProvider {
    "versionRepositoryProvider", [](Ref &ref) {
        return std::make_shared<VersionRepository>(
            ref.read(httpClientProvider), ref.read(installationSettingsProvider)->updateServer);
    }};

inline const Provider<CheckVersionUseCase> checkVersionUseCaseProvider {
    "checkVersionUseCaseProvider", [](Ref &ref) {
        return std::make_shared<CheckVersionUseCase>(
            ref.read(versionRepositoryProvider), ref.read(packageInfoProvider));
    }};

/// Needs the box "version_update_state", which the bootstrap opens before anything reads this.
inline const Provider<VersionCheckNotifier> versionCheckProvider {
    "versionCheckProvider", [](Ref &ref) {
        const QString boxName = QString::fromLatin1(BoxNames::versionUpdateState);
        std::shared_ptr<Box> box = ref.read(boxStoreProvider)->box(boxName);
        // A box that is not open fails here with a named error, so the notifier is never built
        // around a null box.
        if (!box)
            throw UnimplementedError(QStringLiteral("The box \"%1\" is not open").arg(boxName));
        return std::make_shared<VersionCheckNotifier>(
            ref.read(checkVersionUseCaseProvider), std::move(box), ref.read(urlLauncherProvider));
    }};

} // namespace quorvel

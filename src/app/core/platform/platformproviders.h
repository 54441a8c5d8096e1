/*
 * Registers each platform service as a named provider. Each factory builds a Qt-backed or
 * build-based implementation and returns it as the interface type, so the container can hand out a
 * replacement to anything that asks for that interface.
 */
#pragma once

#include "config/installationsettings.h"
#include "di/providercontainer.h"
#include "platformservices.h"
#include "qtplatformservices.h"

namespace quorvel {

// Platform services: Qt implementations by default; tests override them with fakes.

inline const Provider<InstallationSettings> installationSettingsProvider {
    "installationSettingsProvider", [](Ref &) {
        // The settings are loaded from the default path when this factory runs.
        return std::make_shared<InstallationSettings>(
            InstallationSettings::load(InstallationSettings::defaultPath()));
    }};

// The explicit return type converts the concrete object to the interface pointer, which is also
// what a replacing fake must implement.
inline const Provider<StandardDirectories> standardDirectoriesProvider {"standardDirectoriesProvider",
    [](Ref &) -> std::shared_ptr<StandardDirectories> { return std::make_shared<QtStandardDirectories>(); }};

inline const Provider<PackageInfo> packageInfoProvider {
    "packageInfoProvider", [](Ref &) -> std::shared_ptr<PackageInfo> {
        return std::make_shared<BuildPackageInfo>(buildVersionText());
    }};

inline const Provider<UrlLauncher> urlLauncherProvider {"urlLauncherProvider",
    [](Ref &) -> std::shared_ptr<UrlLauncher> { return std::make_shared<QtUrlLauncher>(); }};

inline const Provider<Clipboard> clipboardProvider {
    "clipboardProvider", [](Ref &) -> std::shared_ptr<Clipboard> { return std::make_shared<QtClipboard>(); }};

inline const Provider<FileService> fileServiceProvider {"fileServiceProvider",
    [](Ref &) -> std::shared_ptr<FileService> { return std::make_shared<QtFileService>(); }};

inline const Provider<MotionPreference> motionPreferenceProvider {"motionPreferenceProvider",
    [](Ref &) -> std::shared_ptr<MotionPreference> { return std::make_shared<QtMotionPreference>(); }};

} // namespace quorvel

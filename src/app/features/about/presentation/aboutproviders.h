/*
 * Declares the About feature's providers; each factory builds its object from the others, read
 * through Ref. The save chain runs from aboutSectionProvider to imageSaveUseCaseProvider, which
 * takes the repository, the picker, the QR asset path and the pictures folder.
 */
#pragma once

#include "aboutsectionnotifier.h"
#include "appversion.h"
#include "box.h"
#include "di/providercontainer.h"
#include "imagerepository.h"
#include "imagesavefilepicker.h"
#include "imagesaveusecase.h"
#include "platform/platformproviders.h"
#include "settingsactions.h"

#include <QStandardPaths>

namespace quorvel {

/// The version name of the package information, read once.
inline const Provider<AppVersion> versionProvider {
    "versionProvider", [](Ref &ref) { return std::make_shared<AppVersion>(ref.read(packageInfoProvider)); }};

// Settings actions get the installation settings, the clipboard and the URL launcher from the
// platform providers.
inline const Provider<SettingsActions> settingsActionsProvider {
    "settingsActionsProvider", [](Ref &ref) {
        return std::make_shared<SettingsActions>(ref.read(installationSettingsProvider),
            ref.read(clipboardProvider), ref.read(urlLauncherProvider));
    }};

// The repository writes through the platform's file service.
inline const Provider<ImageRepository> imageRepositoryProvider {"imageRepositoryProvider",
    [](Ref &ref) { return std::make_shared<ImageRepository>(ref.read(fileServiceProvider)); }};

/// The screen's save dialog answers this one's requests.
inline const Provider<ImageSaveFilePicker> imageSaveFilePickerProvider {
    "imageSaveFilePickerProvider", [](Ref &) { return std::make_shared<ImageSaveFilePicker>(nullptr); }};

/// The community QR picture, made at build time.
inline constexpr const char *qrCodeAssetPath = ":/assets/images/wechat_discussion_group.png";

// The pictures folder comes from QStandardPaths, which gives an empty string when none can be
// found; no clock is passed, so proposed names use the wall clock.
inline const Provider<ImageSaveUseCase> imageSaveUseCaseProvider {
    "imageSaveUseCaseProvider", [](Ref &ref) {
        return std::make_shared<ImageSaveUseCase>(ref.read(imageRepositoryProvider),
            ref.read(imageSaveFilePickerProvider), QString::fromLatin1(qrCodeAssetPath),
            QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
    }};

inline const Provider<AboutSectionNotifier> aboutSectionProvider {"aboutSectionProvider",
    [](Ref &ref) { return std::make_shared<AboutSectionNotifier>(ref.read(imageSaveUseCaseProvider)); }};

} // namespace quorvel

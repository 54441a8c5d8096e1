/*
 * Wires the backup feature's objects through providers: the repository over the app database and
 * settings repository, the file picker, the use cases, the notifier and the progress notice. Each
 * provider builds its object from what it reads through Ref. Objects that read the same provider
 * receive the same instance, so QML and the domain code share one picker and one notifier.
 */
#pragma once

#include "box.h"
#include "databaseproviders.h"
#include "datatransferfilepicker.h"
#include "datatransfernotifier.h"
#include "datatransferrepository.h"
#include "datatransferusecases.h"
#include "di/providercontainer.h"
#include "platform/platformproviders.h"
#include "settingsproviders.h"
#include "toastproviders.h"
#include "transferprogressnotice.h"

namespace quorvel {

inline const Provider<DataTransferRepository> dataTransferRepositoryProvider {
    "dataTransferRepositoryProvider", [](Ref &ref) {
        return std::make_shared<DataTransferRepository>(
            ref.read(appDatabaseProvider), ref.read(settingsRepositoryProvider));
    }};

/// The screen's folder and file dialogs answer this one's requests.
inline const Provider<DataTransferFilePicker> dataTransferFilePickerProvider {
    "dataTransferFilePickerProvider",
    [](Ref &) { return std::make_shared<DataTransferFilePicker>(nullptr); }};

// Hands out the same DataTransferFilePicker as the domain interface, not a second picker, so the
// use cases' requests reach the dialogs QML connects.
inline const Provider<BackupFilePicker> backupFilePickerProvider {"backupFilePickerProvider",
    [](Ref &ref) -> std::shared_ptr<BackupFilePicker> { return ref.read(dataTransferFilePickerProvider); }};

inline const Provider<DataTransferUseCases> dataTransferUseCasesProvider {
    "dataTransferUseCasesProvider", [](Ref &ref) {
        // An empty LocalClock makes the use cases fall back to the current local time.
        return std::make_shared<DataTransferUseCases>(ref.read(dataTransferRepositoryProvider),
            ref.read(backupFilePickerProvider), ref.read(fileServiceProvider),
            DataTransferUseCases::LocalClock(), ref.read(databaseEventsProvider));
    }};

inline const Provider<DataTransferNotifier> dataTransferProvider {"dataTransferProvider",
    [](Ref &ref) { return std::make_shared<DataTransferNotifier>(ref.read(dataTransferUseCasesProvider)); }};

inline const Provider<TransferProgressNotice> transferProgressNoticeProvider {
    "transferProgressNoticeProvider", [](Ref &ref) {
        // The notice reads the same notifier and picker that QML uses, so it follows their status
        // and pending requests.
        return std::make_shared<TransferProgressNotice>(ref.read(dataTransferProvider),
            ref.read(dataTransferFilePickerProvider), ref.read(toastProvider));
    }};

} // namespace quorvel

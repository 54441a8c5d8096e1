#pragma once

// First: a qHash declared at namespace scope by a later header would hide the box key's overloads.
#include "box.h"

#include "apiconfigproviders.h"
#include "databaseproviders.h"
#include "datatransferfilepicker.h"
#include "datatransfernotifier.h"
#include "datatransferrepository.h"
#include "datatransferusecases.h"
#include "di/providercontainer.h"
#include "optimizationproviders.h"
#include "platform/platformproviders.h"
#include "presentation/providers/historyproviders.h"
#include "presentation/providers/templateproviders.h"
#include "settingsproviders.h"

namespace quorvel {

inline const Provider<DataTransferRepository> dataTransferRepositoryProvider {
    "dataTransferRepositoryProvider", [](Ref &ref) {
        return std::make_shared<DataTransferRepository>(
            ref.read(appDatabaseProvider), ref.read(settingsRepositoryProvider));
    }};

/// The screen's folder and file dialogs answer this one's requests.
inline const Provider<DataTransferFilePicker> dataTransferFilePickerProvider {
    "dataTransferFilePickerProvider", [](Ref &) { return std::make_shared<DataTransferFilePicker>(); }};

inline const Provider<BackupFilePicker> backupFilePickerProvider {"backupFilePickerProvider",
    [](Ref &ref) -> std::shared_ptr<BackupFilePicker> { return ref.read(dataTransferFilePickerProvider); }};

inline const Provider<DataTransferUseCases> dataTransferUseCasesProvider {
    "dataTransferUseCasesProvider", [](Ref &ref) {
        return std::make_shared<DataTransferUseCases>(ref.read(dataTransferRepositoryProvider),
            ref.read(backupFilePickerProvider), ref.read(fileServiceProvider));
    }};

/// Drops the value of `provider` and, when one existed, creates it again at once, so a state holder
/// that someone was showing starts over from the database.
template <class T> void rebuildProvider(ProviderContainer &scope, const Provider<T> &provider)
{
    bool existed = false;
    for (const ProviderContainer *s = &scope; s != nullptr && !existed; s = s->parent())
        existed = s->contains(provider);
    scope.invalidate(provider);
    if (existed)
        (void)scope.read(provider);
}

/// The state holders whose content an import changes; the optimization engine starts afresh and
/// loads the (possibly restored) selections.
inline void rebuildImportedStateHolders(ProviderContainer &scope)
{
    rebuildProvider(scope, apiConfigListProvider);
    rebuildProvider(scope, templateListProvider);
    rebuildProvider(scope, historyListProvider);
    rebuildProvider(scope, optimizationProvider);
}

inline const Provider<DataTransferNotifier> dataTransferProvider {
    "dataTransferProvider", [](Ref &ref) {
        ProviderContainer *scope = &ref.container();
        return std::make_shared<DataTransferNotifier>(
            ref.read(dataTransferUseCasesProvider), [scope] { rebuildImportedStateHolders(*scope); });
    }};

} // namespace quorvel

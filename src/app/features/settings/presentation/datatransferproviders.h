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
    "dataTransferFilePickerProvider",
    [](Ref &) { return std::make_shared<DataTransferFilePicker>(nullptr); }};

inline const Provider<BackupFilePicker> backupFilePickerProvider {"backupFilePickerProvider",
    [](Ref &ref) -> std::shared_ptr<BackupFilePicker> { return ref.read(dataTransferFilePickerProvider); }};

inline const Provider<DataTransferUseCases> dataTransferUseCasesProvider {
    "dataTransferUseCasesProvider", [](Ref &ref) {
        return std::make_shared<DataTransferUseCases>(ref.read(dataTransferRepositoryProvider),
            ref.read(backupFilePickerProvider), ref.read(fileServiceProvider));
    }};

/// The value of `provider` when this scope or one above it already holds one. A holder nobody
/// read yet loads the fresh data when it is first read.
template <class T> std::shared_ptr<T> existingValue(ProviderContainer &scope, const Provider<T> &provider)
{
    for (const ProviderContainer *s = &scope; s != nullptr; s = s->parent()) {
        if (s->contains(provider))
            return scope.read(provider);
    }
    return nullptr;
}

/// The state holders whose content an import changes load it again in place, so every screen
/// that shows them (they stay the same objects) shows the merged data; the optimization engine
/// starts afresh and loads the (possibly restored) selections.
inline void reloadImportedStateHolders(ProviderContainer &scope)
{
    if (const auto configs = existingValue(scope, apiConfigListProvider))
        (void)configs->load();
    if (const auto templates = existingValue(scope, templateListProvider))
        templates->reload();
    if (const auto history = existingValue(scope, historyListProvider))
        history->reload();
    if (const auto engine = existingValue(scope, optimizationProvider))
        engine->restart();
}

inline const Provider<DataTransferNotifier> dataTransferProvider {
    "dataTransferProvider", [](Ref &ref) {
        ProviderContainer *scope = &ref.container();
        return std::make_shared<DataTransferNotifier>(
            ref.read(dataTransferUseCasesProvider), [scope] { reloadImportedStateHolders(*scope); });
    }};

} // namespace quorvel

#pragma once

#include "aescryptoservice.h"
#include "aeskeytextstore.h"
#include "di/providercontainer.h"
#include "platform/platformproviders.h"

namespace quorvel {

/// One crypto service per application run; its key text comes from the installation or, when
/// that has none, from the per-user key file.
inline const Provider<AesCryptoService> aesCryptoServiceProvider {
    "aesCryptoServiceProvider", [](Ref &ref) {
        const auto settings = ref.read(installationSettingsProvider);
        const auto directories = ref.read(standardDirectoriesProvider);
        return std::make_shared<AesCryptoService>(resolveAesKeyText(*settings, *directories));
    }};

} // namespace quorvel

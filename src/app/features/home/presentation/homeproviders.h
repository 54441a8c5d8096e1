/*
 * Builds ClipboardAccess over whatever clipboardProvider yields, so replacing that provider
 * replaces the clipboard.
 */
#pragma once

#include "clipboardaccess.h"
#include "di/providercontainer.h"
#include "platform/platformproviders.h"

namespace quorvel {

inline const Provider<ClipboardAccess> clipboardAccessProvider {"clipboardAccessProvider",
    [](Ref &ref) { return std::make_shared<ClipboardAccess>(ref.read(clipboardProvider)); }};

} // namespace quorvel

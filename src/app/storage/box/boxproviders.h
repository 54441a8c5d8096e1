#pragma once

#include "boxstore.h"
#include "di/providercontainer.h"

namespace quorvel {

/// The process's box store; the bootstrap points it at the box directory.
inline const Provider<BoxStore> boxStoreProvider {
    "boxStoreProvider", [](Ref &) { return std::make_shared<BoxStore>(); }};

} // namespace quorvel

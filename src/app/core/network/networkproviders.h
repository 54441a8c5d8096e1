#pragma once

#include "di/providercontainer.h"
#include "httpclient.h"

namespace quorvel {

/// The one HTTP client of the application, with plain defaults (no time-out, no default headers);
/// requests set their own time-outs.
inline const Provider<HttpClient> httpClientProvider {
    "httpClientProvider", [](Ref &) { return std::make_shared<HttpClient>(); }};

} // namespace quorvel

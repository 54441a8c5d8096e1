#pragma once

#include "di/providercontainer.h"

#include <QNetworkAccessManager>

namespace quorvel {

/// The one HTTP client of the application, with Qt's plain defaults (no transfer time-out, no
/// default headers); requests set their own time-outs.
inline const Provider<QNetworkAccessManager> networkAccessManagerProvider {
    "networkAccessManagerProvider", [](Ref &) { return std::make_shared<QNetworkAccessManager>(); }};

} // namespace quorvel

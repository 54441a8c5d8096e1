#pragma once

#include "modelinfo.h"
#include "modelprovider.h"
#include "network/httpexchange.h"
#include "network/networkproviders.h"
#include "platform/platformproviders.h"

#include <QCoroTask>
#include <QList>

#include <memory>

namespace quorvel {

/// @brief Fetches a provider's model list with the user's API key.
class ModelProviderService {
public:
    static constexpr HttpTimeouts defaultTimeouts {std::chrono::seconds(10), std::chrono::seconds(15)};

    ModelProviderService(std::shared_ptr<HttpClient> network, InstallationSettings settings,
        HttpTimeouts timeouts = defaultTimeouts);

    /// GET `modelsUrl` with a Bearer key; the models with a non-empty id, sorted by id (UTF-16 code
    /// units). Throws HttpError (connection, time-out, status outside 200–299), AppException
    /// "HTTP <code>" for another 2xx status, FormatError for a body of the wrong shape.
    [[nodiscard]] QCoro::Task<QList<ModelInfo>> fetchModels(QString apiKey, ModelProvider provider) const;

    /// The list in a models response body; throws FormatError when it has the wrong shape.
    [[nodiscard]] static QList<ModelInfo> parseModels(const QByteArray &body);

private:
    std::shared_ptr<HttpClient> network_;
    InstallationSettings settings_;
    HttpTimeouts timeouts_;
};

/// A service on the shared HTTP client with the installation's provider hosts.
inline const Provider<ModelProviderService> modelProviderServiceProvider {
    "modelProviderServiceProvider", [](Ref &ref) {
        return std::make_shared<ModelProviderService>(
            ref.read(httpClientProvider), *ref.read(installationSettingsProvider));
    }};

} // namespace quorvel

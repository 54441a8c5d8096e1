#pragma once

#include "network/httpexchange.h"
#include "versionresponse.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

/// @brief Asks the update server which build is the newest: GET "<server>/api/version".
class VersionRepository {
public:
    /// 10 seconds to send the request and 10 seconds to receive the answer.
    static constexpr HttpTimeouts defaultTimeouts {std::chrono::seconds(10), std::chrono::seconds(10)};

    /// `updateServer` is scheme and authority, e.g. "https://update.example.com".
    VersionRepository(
        std::shared_ptr<HttpClient> network, QString updateServer, HttpTimeouts timeouts = defaultTimeouts);

    /// The server's entry, or none on any failure: no connection, a time-out, a status other than
    /// 200, an empty body or a body without the expected form.
    [[nodiscard]] QCoro::Task<std::optional<QuorvelVersion>> fetchLatestVersion() const;

    [[nodiscard]] QUrl endpoint() const;

private:
    static QCoro::Task<std::optional<QuorvelVersion>> fetch(
        std::shared_ptr<HttpClient> network, HttpRequest request);

    std::shared_ptr<HttpClient> network_;
    QString updateServer_;
    HttpTimeouts timeouts_;
};

} // namespace quorvel

#pragma once

#include <QObject>

namespace quorvel {

/// @brief The application's HTTP client, shared by every feature that talks to a server.
///
/// Each request (HttpExchange) opens a connection of its own and closes it at its end, so a slow
/// or hostile server never holds up a request to another one. The client only reports what
/// arrives, for watchers that measure the responses (timing, tests).
class HttpClient : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    /// A response head arrived; emitted before its request acts on it.
    void headReceived();
    /// Response body bytes arrived; emitted before they are handed to the reader.
    void bodyReceived();
};

} // namespace quorvel

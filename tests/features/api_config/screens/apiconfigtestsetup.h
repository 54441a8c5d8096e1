#pragma once

#include "apptestservices.h"

#include <QObject>
#include <QVariantMap>

namespace quorvel {

/// @brief What the configuration screen tests need beyond AppTest (QML singleton `ApiConfigTest`):
/// scripted answers of the local server, the requests it saw, the stored keys, and a database
/// that refuses writes to the configurations.
class ApiConfigTestHelper : public QObject {
    Q_OBJECT
    Q_PROPERTY(int requestCount READ requestCount NOTIFY requestsChanged)

public:
    explicit ApiConfigTestHelper(AppTestServices &services, QObject *parent = nullptr);

    [[nodiscard]] int requestCount() const;

    /// The next answers (until changed) are this JSON body, after `delayMs`.
    Q_INVOKABLE void serveJson(int status, const QString &body, int delayMs = 0);
    /// The last request: { method, path, authorization, body }.
    Q_INVOKABLE QVariantMap lastRequest() const;
    /// The local server's address with `path`.
    Q_INVOKABLE QString serverUrl(const QString &path) const;
    /// The plain key stored for `id` (empty when none or unreadable).
    Q_INVOKABLE QString storedKey(const QString &id);
    /// While on, every insert, update or delete of a configuration fails.
    Q_INVOKABLE void failWrites(bool on);

Q_SIGNALS:
    void requestsChanged();

private:
    AppTestServices &services_;
};

class ApiConfigTestSetup : public AppTestSetup {
    Q_OBJECT

protected:
    void registerExtras(QQmlEngine &engine, AppTestServices &services) override;
};

} // namespace quorvel

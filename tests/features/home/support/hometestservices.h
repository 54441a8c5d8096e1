#pragma once

#include "fakehttpserver.h"

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

namespace quorvel {

class AppScope;
class FakeClipboard;
class FakeUrlLauncher;

/// @brief What the home screen's Qt Quick tests drive: the application scope on a fresh data
/// folder, a scripted OpenAI-compatible server, the clipboard and the stored records.
class HomeTestServices : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString clipboardText READ clipboardText WRITE setClipboardText NOTIFY clipboardChanged)
    Q_PROPERTY(int chatRequests READ chatRequests NOTIFY chatRequestsChanged)
    Q_PROPERTY(int chatDisconnects READ chatDisconnects NOTIFY chatRequestsChanged)

public:
    explicit HomeTestServices(QObject *parent = nullptr);
    ~HomeTestServices() override;

    /// The application scope (created once per test run; the bootstrap is not waited for).
    Q_INVOKABLE QObject *createScope();

    /// Replaces every API configuration with one per entry ({ name, enabled }), all pointing to
    /// the fake server, and reloads the list; waits until stored.
    Q_INVOKABLE void setConfigs(const QVariantList &configs);
    /// The next answers stream these pieces with `pauseMs` between them.
    Q_INVOKABLE void streamPieces(const QStringList &pieces, int pauseMs = 0);
    /// The next answers stream these pieces and then keep the connection open without a word.
    Q_INVOKABLE void streamThenStall(const QStringList &pieces);
    /// The next answers are an error status with an OpenAI-style error object.
    Q_INVOKABLE void failWith(int status, const QString &message);
    /// Stores that the first-run sheet was seen (waits for the write).
    Q_INVOKABLE void markOnboardingSeen();
    /// History records stored so far (waits for the database).
    Q_INVOKABLE int historyCount();

    [[nodiscard]] QString clipboardText() const;
    void setClipboardText(const QString &text);
    [[nodiscard]] int chatRequests() const { return static_cast<int>(chat_.requests().size()); }
    [[nodiscard]] int chatDisconnects() const { return chat_.disconnects(); }

Q_SIGNALS:
    void clipboardChanged();
    void chatRequestsChanged();

private:
    std::unique_ptr<QTemporaryDir> home_;
    test::FakeHttpServer chat_;
    test::FakeHttpServer updates_;
    std::shared_ptr<FakeClipboard> clipboard_;
    std::shared_ptr<FakeUrlLauncher> launcher_;
    AppScope *scope_ = nullptr;
};

} // namespace quorvel

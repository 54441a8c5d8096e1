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
    /// Start-up finished: the application's state holders can be read.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit HomeTestServices(QObject *parent = nullptr);
    ~HomeTestServices() override;

    /// Starts the application scope on a fresh data folder (the bootstrap is not waited for).
    void start();
    [[nodiscard]] AppScope *scope() const { return scope_; }
    [[nodiscard]] bool ready() const;

    /// Replaces every API configuration with one per entry ({ name, enabled, id }; the id is
    /// "cfg-<n>" unless given), all pointing to the fake server, and reloads the list; waits
    /// until stored.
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
    /// The "model" of the latest chat request, or empty.
    Q_INVOKABLE QString lastChatModel() const;
    /// An empty folder for backups, and the one backup file written into it (or empty).
    Q_INVOKABLE QString backupFolder();
    Q_INVOKABLE QString backupFile() const;

    [[nodiscard]] QString clipboardText() const;
    void setClipboardText(const QString &text);
    [[nodiscard]] int chatRequests() const { return static_cast<int>(chat_.requests().size()); }
    [[nodiscard]] int chatDisconnects() const { return chat_.disconnects(); }

Q_SIGNALS:
    void clipboardChanged();
    void chatRequestsChanged();
    void readyChanged();

private:
    std::unique_ptr<QTemporaryDir> home_;
    std::unique_ptr<QTemporaryDir> backups_;
    test::FakeHttpServer chat_;
    test::FakeHttpServer updates_;
    std::shared_ptr<FakeClipboard> clipboard_;
    std::shared_ptr<FakeUrlLauncher> launcher_;
    AppScope *scope_ = nullptr;
};

} // namespace quorvel

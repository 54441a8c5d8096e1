#pragma once

#include "fakehttpserver.h"
#include "fakeplatformservices.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

class QQmlEngine;

namespace quorvel {

class AppScope;
class ProviderContainer;

/// @brief What the Qt Quick tests of the real application drive (QML singleton `AppTest` of
/// Quorvel.Testing): the application scope on a fresh data folder, a scripted OpenAI-compatible
/// server, the clipboard and the stored records. A feature's runner can register its own helper
/// beside it (see AppTestSetup) and reach the same objects through the C++ accessors.
class AppTestServices : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString clipboardText READ clipboardText WRITE setClipboardText NOTIFY clipboardChanged)
    Q_PROPERTY(int chatRequests READ chatRequests NOTIFY chatRequestsChanged)
    Q_PROPERTY(int chatDisconnects READ chatDisconnects NOTIFY chatRequestsChanged)
    /// Start-up finished: the application's state holders can be read.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit AppTestServices(QObject *parent = nullptr);
    ~AppTestServices() override;

    /// Starts the application scope on a fresh data folder (the bootstrap is not waited for).
    void start();
    [[nodiscard]] AppScope *scope() const { return scope_; }
    /// The started application's providers; null before start-up is ready.
    [[nodiscard]] ProviderContainer *container() const;
    [[nodiscard]] test::FakeHttpServer &chatServer() { return chat_; }
    [[nodiscard]] test::FakeHttpServer &updateServer() { return updates_; }
    [[nodiscard]] FakeClipboard &clipboard() const { return *clipboard_; }
    [[nodiscard]] FakeUrlLauncher &urlLauncher() const { return *launcher_; }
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
    /// The "record" role of every row of a record list, for checks that read a list as an array.
    Q_INVOKABLE static QVariantList records(QAbstractItemModel *list);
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

/// @brief The set-up of a Qt Quick Test runner on the real application: one AppTestServices for
/// the whole run, registered as `AppTest`. A feature's runner subclasses it to register more.
///
///     QUICK_TEST_MAIN_WITH_SETUP(api_config, quorvel::AppTestSetup)
class AppTestSetup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine);

protected:
    /// Called once per engine after `AppTest` is registered.
    virtual void registerExtras(QQmlEngine &engine, AppTestServices &services);

private:
    AppTestServices *services_ = nullptr;
};

} // namespace quorvel

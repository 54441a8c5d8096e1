#pragma once

#include "tables/aiappconfig.h"

#include <QFuture>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace quorvel {

class AppDatabase;
class AIAppConfigDao;

/// @brief One watcher of "a_i_app_configs": emits all rows once right after it is created (on the
/// next turn of the event loop, so the caller can connect first), then again after every change made
/// through its access object. Destroying it ends the watch.
class AIAppConfigWatch : public QObject {
    Q_OBJECT

public:
    explicit AIAppConfigWatch(AIAppConfigDao &dao, QObject *parent = nullptr);

Q_SIGNALS:
    void rowsChanged(const QList<quorvel::AIAppConfig> &rows);
    /// A read of the rows failed; `message` is the failure's text.
    void failed(const QString &message);

private:
    void readInitialRows();

    QPointer<AIAppConfigDao> dao_;
    quint64 seenVersion_ = 0;
};

/// @brief Access object of "a_i_app_configs", the custom AI apps. No query sorts: rows come in table
/// order.
///
/// Watching: every successful write re-reads the whole table in the same job on the database worker
/// and publishes the rows through tableChanged(), so a watcher never sees a state between a write's
/// statements and needs no read of its own. Results are delivered on the thread that owns the object
/// (the UI thread), in the order the worker finished them.
class AIAppConfigDao : public QObject {
    Q_OBJECT

public:
    explicit AIAppConfigDao(AppDatabase &database);

    [[nodiscard]] QFuture<QList<AIAppConfig>> getAllApps();
    /// The rows now and after every change; see AIAppConfigWatch.
    [[nodiscard]] std::unique_ptr<AIAppConfigWatch> watchAllApps(QObject *parent = nullptr);
    [[nodiscard]] QFuture<std::optional<AIAppConfig>> getAppById(const QString &id);

    /// A plain insert; the result is the new row's rowid. A clash on the id fails.
    QFuture<qint64> insertApp(const AIAppConfigsCompanion &record);
    /// Writes only "is_enabled" of the row with `id`; true when a row changed.
    QFuture<bool> toggleAppEnabled(const QString &id, bool value);
    /// Writes only "position" of each named row, all in one transaction; ids without a row change
    /// nothing.
    QFuture<void> updateAppPositions(const QMap<QString, qint64> &positions);

    /// For writers that change the table without going through this object (a backup import):
    /// re-reads the rows and publishes them to every watcher.
    void notifyTableChanged();

Q_SIGNALS:
    void tableChanged(const QList<quorvel::AIAppConfig> &rows);
    /// notifyTableChanged() could not read the rows.
    void tableReadFailed(const QString &message);

private:
    friend class AIAppConfigWatch;

    /// The rows as one job on the worker saw them. Versions count jobs in the order the worker ran
    /// them, so a result that reaches the UI thread late can be recognised as stale.
    struct Snapshot {
        quint64 version = 0;
        QList<AIAppConfig> rows;
    };

    [[nodiscard]] QFuture<Snapshot> readSnapshot();
    /// Runs `write` and a read of all rows in one job; publishes the rows when the job succeeded.
    template <class Result, class Write> QFuture<Result> writeAndPublish(Write write, bool inTransaction);
    void publish(const Snapshot &snapshot);
    [[nodiscard]] quint64 publishedVersion() const { return publishedVersion_; }

    AppDatabase &database_;
    std::shared_ptr<std::atomic<quint64>> versions_;
    quint64 publishedVersion_ = 0;
};

} // namespace quorvel

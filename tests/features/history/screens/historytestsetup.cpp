// The runner of the history screens' tests: AppTest plus `HistoryTest`, which writes and reads the
// application's history records directly (waiting for the database).

#include "apptestservices.h"
#include "daos/historydao.h"
#include "presentation/providers/historyproviders.h"

#include <QQmlEngine>
#include <QtQuickTest>

#include <SQLiteCpp/Database.h>

namespace quorvel {

// Exposed to QML as the HistoryTest singleton. Each method waits for its database work to finish,
// so a QML test can check the screens right after a call.
class HistoryTestHelper : public QObject {
    Q_OBJECT

public:
    explicit HistoryTestHelper(AppTestServices &services, QObject *parent = nullptr)
        : QObject(parent)
        , services_(services)
    { }

    /// Replaces every record by one per entry { id, original, optimized, type, timestamp }.
    Q_INVOKABLE void setRecords(const QVariantList &records)
    {
        // Clears the table first, then inserts each entry. A missing type falls back to
        // userOptimize, and a missing timestamp converts to 0.
        HistoryDao &dao = database().historyDao();
        dao.deleteAllHistories().waitForFinished();
        for (const QVariant &entry : records) {
            const QVariantMap r = entry.toMap();
            dao.insertHistory(OptimizationHistoriesCompanion::insert(r.value(QStringLiteral("id")).toString(),
                                  r.value(QStringLiteral("original")).toString(),
                                  r.value(QStringLiteral("optimized")).toString(),
                                  r.value(QStringLiteral("type"), QStringLiteral("userOptimize")).toString(),
                                  QStringLiteral("cfg-1"), QStringLiteral("builtin-user-structural-optimize"),
                                  r.value(QStringLiteral("timestamp")).toLongLong(), QStringLiteral("{}")))
                .waitForFinished();
        }
    }

    /// `count` records in one transaction, "record-<n>" newest first, each with its number in
    /// its prompt.
    Q_INVOKABLE void setManyRecords(int count)
    {
        // After the table is cleared, all rows are written in one transaction. Timestamps fall by
        // 1000 ms per number, so record-0 is the newest.
        database().historyDao().deleteAllHistories().waitForFinished();
        database()
            .runInTransaction([count](SQLite::Database &db) {
                for (int i = 0; i < count; ++i) {
                    insertRow(db,
                        OptimizationHistoriesCompanion::insert(QStringLiteral("record-%1").arg(i),
                            QStringLiteral("Prompt number %1: 请写一段产品文案").arg(i),
                            QStringLiteral("Optimized %1").arg(i), QStringLiteral("userOptimize"),
                            QStringLiteral("cfg-1"), QStringLiteral("t"),
                            1'700'000'000'000 - qint64(i) * 1000, QStringLiteral("{}")));
                }
            })
            .waitForFinished();
    }

    /// The stored ids, newest first.
    Q_INVOKABLE QStringList ids()
    {
        QStringList ids;
        for (const OptimizationHistory &row : database().historyDao().getAllHistories().result())
            ids.append(row.id);
        return ids;
    }

private:
    // The database is looked up through the services' container on each call rather than kept.
    AppDatabase &database() { return *services_.container()->read(appDatabaseProvider); }

    AppTestServices &services_;
};

// Adds the HistoryTest singleton to what AppTestSetup registers.
class HistoryTestSetup : public AppTestSetup {
    Q_OBJECT

protected:
    void registerExtras(QQmlEngine &engine, AppTestServices &services) override
    {
        // The engine is the helper's parent, so the helper is deleted together with the engine.
        qmlRegisterSingletonInstance(
            "Quorvel.HistoryTesting", 1, 0, "HistoryTest", new HistoryTestHelper(services, &engine));
    }
};

} // namespace quorvel

// Runs the history Qt Quick tests with HistoryTestSetup as the setup object.
QUICK_TEST_MAIN_WITH_SETUP(history, quorvel::HistoryTestSetup)
#include "historytestsetup.moc"

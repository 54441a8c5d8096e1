#include "daos/historydao.h"
#include "databasetesting.h"
#include "presentation/historysearchnotifier.h"
#include "presentation/providers/historyproviders.h"
#include "search/historysearchindex.h"

#include <QTest>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

using namespace quorvel;
using namespace quorvel::test;

// The notifier's background build: one slice per database job, until every record is indexed.
class TestHistorySearchNotifier : public QObject {
    Q_OBJECT

private slots:
    void prepareIndexesEveryRecordInSlices();
};

void TestHistorySearchNotifier::prepareIndexesEveryRecordInSlices()
{
    TemporaryDatabase db;
    // Several slices' worth; every seventh record holds the searched word.
    constexpr int records = 1500;
    db.run([](SQLite::Database &sql) {
        SQLite::Transaction transaction(sql);
        SQLite::Statement insert(sql,
            "INSERT INTO optimization_histories (id, original_prompt, optimized_prompt, type, model_key, "
            "template_id, timestamp, metadata) VALUES (?, ?, 'o', 'userOptimize', 'm', 't', ?, '{}')");
        for (int i = 0; i < records; ++i) {
            insert.bind(1, "h" + std::to_string(i));
            insert.bind(2, i % 7 == 0 ? "a lighthouse keeper " + std::to_string(i) : "plain text");
            insert.bind(3, i);
            insert.exec();
            insert.reset();
        }
        transaction.commit();
    });
    const std::unique_ptr<ProviderContainer> scope = db.scope();
    const std::shared_ptr<HistorySearchNotifier> notifier = scope->read(historySearchProvider);
    QVERIFY(!db.run([](SQLite::Database &sql) { return historysearch::isReady(sql); }));

    notifier->prepare();
    notifier->prepare(); // a second call while building starts no second loop
    QTRY_VERIFY_WITH_TIMEOUT(
        db.run([](SQLite::Database &sql) { return historysearch::isReady(sql); }), 60000);

    notifier->setQuery(QStringLiteral("lighthouse"));
    // The first page comes at once, the rest right after it.
    QTRY_COMPARE(notifier->resultCount(), (records + 6) / 7);
    QCOMPARE(notifier->results().first().id(), QStringLiteral("h1498"));
}

QTEST_GUILESS_MAIN(TestHistorySearchNotifier)
#include "tst_historysearchnotifier.moc"

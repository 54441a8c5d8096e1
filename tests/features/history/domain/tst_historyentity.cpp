/*
 * Checks HistoryEntity's derived values: the prompt summary, cut after 50 UTF-16 code units with
 * "..." appended; the local date-time and its text for a millisecond timestamp; and equality.
 * Every case builds its entity through record(), which fixes all fields except the prompt and
 * timestamp, so the results depend only on those two. initTestCase pins the process time zone
 * first, because the time rows expect fixed local wall-clock values.
 */
#include "data/historyentity.h"

#include <QTest>

#include <ctime>

using namespace quorvel;

namespace {

// Every record gets the same id "id", so equalityIsIdentity can show that equal fields are not
// enough for ==.
HistoryEntity record(const QString &prompt, qint64 timestamp = 0)
{
    return HistoryEntity(QStringLiteral("id"), prompt, QStringLiteral("out"), QStringLiteral("userOptimize"),
        QStringLiteral("builtin-x"), QStringLiteral("t"), timestamp, QStringLiteral("{}"));
}

} // namespace

class TestHistoryEntity : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void promptSummaryCountsUtf16CodeUnits_data();
    void promptSummaryCountsUtf16CodeUnits();
    void formattedTimeIsLocal_data();
    void formattedTimeIsLocal();
    void equalityIsIdentity();
};

void TestHistoryEntity::initTestCase()
{
    // A fixed zone eight hours east of UTC without daylight saving, named inline so no zone data is needed.
    qputenv("TZ", "XST-8");
    // tzset makes the C runtime reread TZ now that it has changed, so later local-time conversions
    // use the fixed zone.
    tzset();
}

void TestHistoryEntity::promptSummaryCountsUtf16CodeUnits_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("summary");

    const QString fifty = QString(QStringLiteral("0123456789")).repeated(5);
    const QString cjk = QString::fromUtf8("提示词优化工具").repeated(8); // 56 characters
    const QString emoji = QString::fromUtf8("😀"); // two code units
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("50 is its own summary") << fifty << fifty;
    // 51 code units exceed the limit, so the first 50 are kept and "..." is appended.
    QTest::newRow("51 is cut") << fifty + QStringLiteral("X") << fifty + QStringLiteral("...");
    QTest::newRow("CJK cut at 50") << cjk << cjk.left(50) + QStringLiteral("...");
    QTest::newRow("25 emoji are 50 units") << emoji.repeated(25) << emoji.repeated(25);
    QTest::newRow("26 emoji are cut after 25")
        << emoji.repeated(26) << emoji.repeated(25) + QStringLiteral("...");
    // "a" plus 25 emoji is 51 units. The first 50 end with the first half of the last emoji, and
    // that lone half stays in the summary.
    QTest::newRow("a cut may split a pair")
        << QStringLiteral("a") + emoji.repeated(25)
        << (QStringLiteral("a") + emoji.repeated(25)).left(50) + QStringLiteral("...");
}

void TestHistoryEntity::promptSummaryCountsUtf16CodeUnits()
{
    QFETCH(QString, prompt);
    QFETCH(QString, summary);

    QCOMPARE(record(prompt).promptSummary(), summary);
}

void TestHistoryEntity::formattedTimeIsLocal_data()
{
    QTest::addColumn<qint64>("timestamp");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<QDate>("localDay");

    // 1'741'277'100'000 ms is 16:05 UTC on 6 March. Eight hours east, that is 00:05 on 7 March.
    QTest::newRow("five past midnight is the local day, not the UTC one")
        << qint64(1'741'277'100'000) << QStringLiteral("2025-03-07 00:05") << QDate(2025, 3, 7);
    QTest::newRow("padded morning") << qint64(1'741'309'500'000) << QStringLiteral("2025-03-07 09:05")
                                    << QDate(2025, 3, 7);
    // This instant is 23:59:59.999 local, one millisecond before the new year, so rounding to the
    // minute would show 2025-01-01 00:00.
    QTest::newRow("seconds dropped, not rounded")
        << qint64(1'735'660'799'999) << QStringLiteral("2024-12-31 23:59") << QDate(2024, 12, 31);
    // -28'800'000 ms is eight hours before the epoch, 16:00 UTC on 31 December 1969, which is
    // local midnight of 1 January.
    QTest::newRow("the epoch's local midnight")
        << qint64(-28'800'000) << QStringLiteral("1970-01-01 00:00") << QDate(1970, 1, 1);
    QTest::newRow("three-digit year")
        << qint64(-30'641'691'360'000) << QStringLiteral("999-01-02 03:04") << QDate(999, 1, 2);
}

void TestHistoryEntity::formattedTimeIsLocal()
{
    QFETCH(qint64, timestamp);
    QFETCH(QString, formatted);
    QFETCH(QDate, localDay);

    const HistoryEntity entity = record(QStringLiteral("p"), timestamp);
    QCOMPARE(entity.formattedTime(), formatted);
    QCOMPARE(entity.dateTime().date(), localDay);
    QCOMPARE(entity.dateTime().timeSpec(), Qt::LocalTime);
    // The local date-time must still convert back to the exact stored milliseconds.
    QCOMPARE(entity.dateTime().toMSecsSinceEpoch(), timestamp);
}

void TestHistoryEntity::equalityIsIdentity()
{
    const HistoryEntity a = record(QStringLiteral("p"));
    const HistoryEntity copy = a;
    QVERIFY(a == copy);
    // A separately built record with identical field values is not equal, so == compares identity
    // rather than fields.
    QVERIFY(!(a == record(QStringLiteral("p"))));
}

QTEST_GUILESS_MAIN(TestHistoryEntity)
#include "tst_historyentity.moc"

// Durability: a value whose write completed is back after the writing process is killed (SIGKILL)
// and the box is opened again, and the log is valid (a second opening needs no repair).
#include "boxtestsupport.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

/// The numbers of the "ok <n>" lines in `output`; keeps an unfinished last line in `output`.
QList<int> takeAcknowledgements(QByteArray &output)
{
    QList<int> numbers;
    qsizetype end;
    while ((end = output.indexOf('\n')) >= 0) {
        const QByteArray line = output.left(end).trimmed();
        output.remove(0, end + 1);
        if (line.startsWith("ok "))
            numbers.append(line.mid(3).toInt());
    }
    return numbers;
}

} // namespace

class TestBoxCrash : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<RecoveryCounter> recoveries_;

private slots:
    void initTestCase() { recoveries_ = std::make_unique<RecoveryCounter>(); }
    void cleanupTestCase() { recoveries_.reset(); }

    void killedWriterKeepsAcknowledgedValues()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        int lastAcknowledged = -1;
        for (int round = 0; round < 5; ++round) {
            QProcess writer;
            writer.setProgram(QStringLiteral(BOX_WRITER_PATH));
            writer.setArguments(
                {dir.path(), QString::number(lastAcknowledged + 1), QStringLiteral("1000000")});
            writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            writer.start();
            QVERIFY2(writer.waitForStarted(), qPrintable(writer.errorString()));

            // Let it acknowledge a different number of writes each round, then kill it mid-way.
            const int wanted = 100 + round * 173;
            QByteArray output;
            int acknowledged = 0;
            while (acknowledged < wanted) {
                QVERIFY2(writer.waitForReadyRead(20000), "the writer stopped acknowledging");
                output += writer.readAllStandardOutput();
                for (int number : takeAcknowledgements(output)) {
                    QCOMPARE(number, lastAcknowledged + 1);
                    lastAcknowledged = number;
                    ++acknowledged;
                }
            }
            writer.kill(); // SIGKILL
            QVERIFY(writer.waitForFinished(20000));
            QCOMPARE(writer.exitStatus(), QProcess::CrashExit);
            output += writer.readAllStandardOutput();
            for (int number : takeAcknowledgements(output))
                lastAcknowledged = number;

            BoxStore store;
            store.init(dir.path());
            auto box = openBox(store, QStringLiteral("crash"));
            for (int i = 0; i <= lastAcknowledged; ++i)
                QCOMPARE(
                    box->getOptionalString(QStringLiteral("k%1").arg(i)), QStringLiteral("value %1").arg(i));
            QVERIFY(box->getInt(QStringLiteral("counter"), -1) >= lastAcknowledged);
            const QList<BoxKey> keys = box->keys();
            awaitTask(box->close());

            const int recoveriesBefore = recoveries_->count();
            BoxStore again;
            again.init(dir.path());
            auto reopened = openBox(again, QStringLiteral("crash"));
            QCOMPARE(recoveries_->count(), recoveriesBefore); // the log needed no repair any more
            QCOMPARE(reopened->keys(), keys);
            QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("crash.tessilc"))));
            awaitTask(reopened->close());
            // Writes that were done but not yet acknowledged may be there too; continue after them.
            lastAcknowledged = int(reopened->getInt(QStringLiteral("counter"), lastAcknowledged));
        }
        qInfo("last acknowledged write: %d", lastAcknowledged);
    }
};

QTEST_GUILESS_MAIN(TestBoxCrash)
#include "tst_boxcrash.moc"

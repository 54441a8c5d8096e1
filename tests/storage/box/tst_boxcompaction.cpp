// Compaction of a box's log: when it runs, what it keeps, and its failure.
#include "boxtestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace quorvel;
using namespace quorvel::test;

// Each test gets a new temporary directory and store. The box named box logs to box.tessil, and
// compaction goes through box.tessilc (the log path plus c), which the tests check is gone
// afterwards.
class TestBoxCompaction : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<BoxStore> store_;

    QString logPath() const { return dir_->filePath(QStringLiteral("box.tessil")); }
    qint64 logSize() const { return QFileInfo(logPath()).size(); }

    // Checks go through reopenBox, so they see the box as it is loaded again from its log.
    std::shared_ptr<Box> reopen() { return reopenBox(store_, QStringLiteral("box")); }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        store_ = std::make_unique<BoxStore>();
        store_->init(dir_->path());
    }

    void cleanup()
    {
        store_.reset();
        dir_.reset();
    }

    // The tests expect compaction only when the dead frames exceed 60 and also exceed 0.15 of the
    // live keys. Here a single live key makes the ratio large, so the count alone decides: 61
    // writes leave 60 dead frames, and the 62nd write leaves 61 and compacts.
    void sixtySecondWriteOfOneKeyCompacts()
    {
        auto box = openBox(*store_, QStringLiteral("box"));
        qint64 frameSize = 0;
        for (int i = 1; i <= 61; ++i) {
            // i % 10 keeps every value at two characters (v0 to v9), so each frame is the size of
            // the first one and the log is exactly 61 frames long.
            awaitTask(box->put(QStringLiteral("theme_mode"), QStringLiteral("v%1").arg(i % 10)));
            if (i == 1)
                frameSize = logSize();
        }
        QCOMPARE(box->deadFrameCount(), 60); // 60 is not more than 60: no compaction yet
        QCOMPARE(logSize(), 61 * frameSize);

        awaitTask(box->put(QStringLiteral("theme_mode"), QStringLiteral("last")));
        QCOMPARE(box->deadFrameCount(), 0);
        QVERIFY(!QFileInfo::exists(logPath() + u'c'));
        const QByteArray log = readFile(logPath());
        QCOMPARE(log.size(), frameSize + 2); // one frame: "last" is two bytes longer than "v1"
        QCOMPARE(reopen()->getString(QStringLiteral("theme_mode"), {}), QStringLiteral("last"));
    }

    // With 500 live keys the ratio decides: 76 dead frames is 0.152 of 500, which is over 0.15 and
    // also over 60, so the 76th overwrite compacts.
    void lowDeadRatioDoesNotCompact()
    {
        auto box = openBox(*store_, QStringLiteral("box"));
        std::vector<std::pair<BoxKey, BoxValue>> entries;
        for (int i = 0; i < 500; ++i)
            entries.emplace_back(QStringLiteral("key%1").arg(i), qint64(i));
        awaitTask(box->putAll(entries));
        for (int i = 0; i < 75; ++i) // 75 dead of 500 live: 0.15 is not more than 0.15
            awaitTask(box->put(QStringLiteral("key%1").arg(i), qint64(-i)));
        QCOMPARE(box->deadFrameCount(), 75);
        awaitTask(box->put(QStringLiteral("key%1").arg(75), qint64(-75)));
        QCOMPARE(box->deadFrameCount(), 0);
    }

    void deletionsCountAsDeadFrames()
    {
        auto box = openBox(*store_, QStringLiteral("box"));
        for (int i = 0; i < 61; ++i)
            awaitTask(box->put(quint32(i), true));
        for (int i = 0; i < 60; ++i)
            awaitTask(box->remove(quint32(i)));
        QCOMPARE(box->deadFrameCount(), 60);
        // This leaves 61 dead frames against zero live keys; the compacted log holds no frames and
        // is empty on disk.
        awaitTask(box->remove(quint32(60))); // no live key left: compacts
        QCOMPARE(box->deadFrameCount(), 0);
        QCOMPARE(logSize(), 0);
        QCOMPARE(reopen()->length(), 0);
    }

    // All 1001 tasks are started before any of them is awaited, so the box queues them;
    // compactions start in the middle of the queue and must not lose the writes still waiting.
    void compactionKeepsWritesQueuedBehindIt()
    {
        auto box = openBox(*store_, QStringLiteral("box"));
        // Issued without waiting: several compactions run while later writes wait in the queue.
        std::vector<QCoro::Task<void>> writes;
        for (int i = 0; i < 1000; ++i)
            writes.push_back(box->put(QStringLiteral("k%1").arg(i % 7), QStringLiteral("value %1").arg(i)));
        writes.push_back(box->put(QStringLiteral("last"), true));
        for (auto &write : writes)
            awaitTask(std::move(write));
        // Without any compaction, 993 frames would be dead: every write after the first one for
        // each of the seven keys.
        QVERIFY(box->deadFrameCount() < 1000 - 7);

        box = reopen();
        // The seven k keys plus last.
        QCOMPARE(box->length(), 8);
        for (int k = 0; k < 7; ++k) {
            // Finds the last index i with i % 7 == k; for example, k = 5 gives 999 (999 = 7*142 +
            // 5) and k = 0 gives 994.
            int lastIndex = 999;
            while (lastIndex % 7 != k)
                --lastIndex;
            QCOMPARE(
                box->getString(QStringLiteral("k%1").arg(k), {}), QStringLiteral("value %1").arg(lastIndex));
        }
        QVERIFY(box->getBool(QStringLiteral("last"), false));
    }

    void compactionKeepsFramesInLogOrder()
    {
        auto box = openBox(*store_, QStringLiteral("box"));
        awaitTask(box->put(QStringLiteral("b"), QStringLiteral("first")));
        awaitTask(box->put(QStringLiteral("a"), QStringLiteral("second")));
        awaitTask(box->put(QStringLiteral("c"), QStringLiteral("third")));
        const QByteArray a = readFile(logPath()).mid(0); // three frames, in this order
        // With nothing dead, compaction rewrites the same three frames byte for byte.
        awaitTask(box->compact());
        QCOMPARE(readFile(logPath()).toHex(), a.toHex());

        awaitTask(box->put(QStringLiteral("b"), QStringLiteral("fourth")));
        awaitTask(box->compact());
        const QByteArray compacted = readFile(logPath());
        // The compacted log keeps live frames in the order they were written, not in key order: a,
        // then c, then the rewritten b, with b's old frame gone.
        QVERIFY(compacted.indexOf("second") < compacted.indexOf("third"));
        QVERIFY(compacted.indexOf("third") < compacted.indexOf("fourth"));
        QVERIFY(!compacted.contains("first"));
    }

    void shortLogFailsCompaction()
    {
        auto box = openBox(*store_, QStringLiteral("box"));
        awaitTask(box->put(QStringLiteral("a"), QStringLiteral("value a")));
        awaitTask(box->put(QStringLiteral("b"), QStringLiteral("value b")));
        // Another writer cut the log behind the box's back.
        QFile log(logPath());
        // Taking three bytes off the end tears the second frame, while the box's memory still
        // holds both values.
        QVERIFY(log.resize(logSize() - 3));

        QCOMPARE(boxErrorOf(box->compact()), QStringLiteral("Could not compact box: Unexpected EOF."));
        // The failure leaves no compaction file behind, and the value stays readable from memory.
        QVERIFY(!QFileInfo::exists(logPath() + u'c'));
        QCOMPARE(box->getString(QStringLiteral("b"), {}), QStringLiteral("value b"));
    }

    void automaticCompactionFailureKeepsTheWrite()
    {
        auto box = openBox(*store_, QStringLiteral("box"));
        for (int i = 0; i < 61; ++i)
            awaitTask(box->put(QStringLiteral("a"), qint64(i)));
        // A directory in the way of the compaction file.
        QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("box.tessilc")));

        // The 62nd write lands; the compaction it triggers fails and is reported, not thrown.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not compact box: ")));
        awaitTask(box->put(QStringLiteral("a"), qint64(100)));
        // Still 61: a failed compaction leaves the dead count and the log as they were.
        QCOMPARE(box->deadFrameCount(), 61);
        QVERIFY(QDir(dir_->path()).rmdir(QStringLiteral("box.tessilc")));

        // The next write compacts.
        awaitTask(box->put(QStringLiteral("a"), qint64(101)));
        // With 62 dead frames and the compaction file path free again, this compaction succeeds.
        QCOMPARE(box->deadFrameCount(), 0);
        QCOMPARE(reopen()->getInt(QStringLiteral("a"), 0), qint64(101));
    }
};

QTEST_GUILESS_MAIN(TestBoxCompaction)
#include "tst_boxcompaction.moc"

// The box store: one open box per name, the lock, write order, and failed writes.
#include "boxfile.h"
#include "boxtestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <vector>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace quorvel;
using namespace quorvel::test;

namespace {

/// Makes the next `count` appends fail after writing half of their bytes, as a full disk would.
class FailingWrites {
public:
    // Installs a process-wide write hook. While the counter, read before its decrement, is
    // positive, the hook writes only the first half of the bytes and reports failure. Example:
    // with count 2, the first two appends see 2 and 1 and fail, and the third sees 0 and is
    // written in full.
    explicit FailingWrites(int count)
    {
        remaining_ = count;
        // The lambda captures this, so the hook is valid only while this object lives. The
        // destructor removes it.
        detail::setWriteHookForTesting([this](QFileDevice &file, const QByteArray &bytes) -> qint64 {
            // fetch_sub returns the value from before the decrement. Once the counter reaches zero
            // it keeps going negative, and every later call writes normally.
            if (remaining_.fetch_sub(1) <= 0)
                return file.write(bytes);
            // The half-written bytes stay in the file, so the tests that use this class can check
            // that the box puts the file back to its earlier bytes.
            file.write(bytes.left(bytes.size() / 2));
            // -1 is what a failing QFileDevice::write reports, even though some bytes did reach
            // the file.
            return -1;
        });
    }
    // An empty function clears the hook, so writes after this scope go straight to the file again.
    ~FailingWrites() { detail::setWriteHookForTesting({}); }

private:
    // The number of appends still to fail. Values below zero behave like zero.
    std::atomic<int> remaining_;
};

} // namespace

// Each test function gets a new temporary directory and a new store from init(), so no box file or
// lock file carries over from one test to the next.
class TestBoxStore : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<BoxStore> store_;

    QString path(const QString &file) const { return dir_->filePath(file); }

    // Passes the owning pointer, not the store itself, to reopenBox. The tests use the result to
    // see what the log on disk gives back.
    std::shared_ptr<Box> reopen(const QString &name) { return reopenBox(store_, name); }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        store_ = std::make_unique<BoxStore>();
        store_->init(dir_->path());
    }

    void cleanup()
    {
        // The store goes first, then the directory its files live in.
        store_.reset();
        dir_.reset();
    }

    void openCreatesTheDirectory()
    {
        // The store is given a second, nested directory that does not exist yet. Opening a box
        // must create a/b/tessil_data and put x.tessil inside it.
        store_->init(dir_->filePath(QStringLiteral("a/b/tessil_data")));
        QCOMPARE(store_->directory(), dir_->filePath(QStringLiteral("a/b/tessil_data")));
        auto box = openBox(*store_, QStringLiteral("x"));
        QVERIFY(QFileInfo::exists(dir_->filePath(QStringLiteral("a/b/tessil_data/x.tessil"))));
    }

    void oneOpenBoxPerName()
    {
        QVERIFY(!store_->box(QStringLiteral("settings")));
        auto first = openBox(*store_, QStringLiteral("settings"));
        // The two names differ only in case, yet the same pointer comes back, so the store matches
        // box names without regard to case.
        auto second = openBox(*store_, QStringLiteral("SETTINGS"));
        QCOMPARE(first, second);
        QCOMPARE(store_->box(QStringLiteral("settings")), first);
    }

    void concurrentOpensShareOneOpening()
    {
        // Both start before either finishes; a second opening would fail on the first one's lock.
        auto a = store_->openBox(QStringLiteral("shared"));
        // b differs from a only in case, so it shares a's opening. c is another name and gets its
        // own box.
        auto b = store_->openBox(QStringLiteral("Shared"));
        auto c = store_->openBox(QStringLiteral("other"));
        const auto boxA = awaitTask(std::move(a));
        QCOMPARE(awaitTask(std::move(b)), boxA);
        QVERIFY(awaitTask(std::move(c)) != boxA);
    }

    void concurrentOpensShareOneFailure()
    {
        // The log holds one hand-built frame that the opener rejects. Both pending opens must get
        // the error, and the name must not stay registered as open.
        QVERIFY(writeFile(path(QStringLiteral("bad.tessil")), handFrame(QByteArray("\x09\x01", 2))));
        auto a = store_->openBox(QStringLiteral("bad"));
        auto b = store_->openBox(QStringLiteral("bad"));
        QVERIFY(!boxErrorOf(std::move(a)).isEmpty());
        QVERIFY(!boxErrorOf(std::move(b)).isEmpty());
        QVERIFY(!store_->isBoxOpen(QStringLiteral("bad")));
    }

    void lockKeepsASecondStoreOut()
    {
        auto box = openBox(*store_, QStringLiteral("settings"));
        QVERIFY(QFileInfo::exists(path(QStringLiteral("settings.lock"))));

        // A second store on the same directory stands for another holder of the lock, and the
        // first store's lock keeps it out.
        BoxStore other;
        other.init(dir_->path());
        try {
            awaitTask(other.openBox(QStringLiteral("settings")));
            QFAIL("a second store opened a box the first one holds");
        } catch (const BoxLockedError &error) {
            QVERIFY(error.message().contains(u"already open"));
        }

        // Closing unregisters the box and deletes its lock file, and only after that can the other
        // store open the same name.
        awaitTask(box->close());
        QVERIFY(!store_->isBoxOpen(QStringLiteral("settings")));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("settings.lock"))));
        QVERIFY(openBox(other, QStringLiteral("settings")));
    }

    void staleLockFileDoesNotBlock()
    {
        // A lock file already exists when the box is opened. The open still succeeds, so the
        // file's presence alone does not mark the box as held.
        QVERIFY(writeFile(path(QStringLiteral("settings.lock")), "left by a crashed run"));
        auto box = openBox(*store_, QStringLiteral("settings"));
        QCOMPARE(QFileInfo(path(QStringLiteral("settings.lock"))).size(), 0); // emptied
    }

    void closedBoxRejectsWrites()
    {
        auto box = openBox(*store_, QStringLiteral("settings"));
        awaitTask(box->put(QStringLiteral("a"), true));
        awaitTask(box->close());
        // After close(), writes fail with this message, but reads still answer from memory, and
        // opening the name again yields a new Box object.
        QCOMPARE(
            boxErrorOf(box->put(QStringLiteral("a"), false)), QStringLiteral("Box has already been closed."));
        QVERIFY(box->getBool(QStringLiteral("a"), false));
        QVERIFY(openBox(*store_, QStringLiteral("settings")) != box);
    }

    void readsSeeWritesBeforeTheyComplete()
    {
        auto box = openBox(*store_, QStringLiteral("settings"));
        // The write has been issued but not awaited. The read already returns the new value, so
        // the in-memory state changes before the append completes.
        auto write = box->put(QStringLiteral("locale"), QStringLiteral("en"));
        QCOMPARE(box->getString(QStringLiteral("locale"), {}), QStringLiteral("en"));
        awaitTask(std::move(write));
        QVERIFY(QFileInfo(path(QStringLiteral("settings.tessil"))).size() > 0);
    }

    void writesReachTheFileInIssueOrder()
    {
        auto box = openBox(*store_, QStringLiteral("settings"));
        // All 42 writes are issued before any is awaited. Reading 1000 back after reopening shows
        // that the appends reached the file in issue order: puts 0 to 39, then the removal, then
        // the last put.
        std::vector<QCoro::Task<void>> writes;
        for (int i = 0; i < 40; ++i)
            writes.push_back(box->put(QStringLiteral("n"), qint64(i)));
        writes.push_back(box->remove(QStringLiteral("n")));
        writes.push_back(box->put(QStringLiteral("n"), qint64(1000)));
        for (auto &write : writes)
            awaitTask(std::move(write));
        QCOMPARE(reopen(QStringLiteral("settings"))->getInt(QStringLiteral("n"), 0), qint64(1000));
    }

    void failedWriteIsUndone()
    {
        auto box = openBox(*store_, QStringLiteral("settings"));
        awaitTask(box->put(QStringLiteral("locale"), QStringLiteral("zh")));
        const QByteArray before = readFile(path(QStringLiteral("settings.tessil")));
        {
            // One failed append is enough to undo both keys, which shows that putAll writes both
            // entries in a single append.
            FailingWrites failing(1);
            auto write = box->putAll(
                {{QStringLiteral("locale"), QStringLiteral("en")}, {QStringLiteral("new"), true}});
            // The new value shows at once, before the failure is known.
            QCOMPARE(box->getString(QStringLiteral("locale"), {}), QStringLiteral("en"));
            QVERIFY(boxErrorOf(std::move(write)).startsWith(u"Could not write to "));
        }
        QCOMPARE(box->getString(QStringLiteral("locale"), {}), QStringLiteral("zh"));
        QVERIFY(!box->containsKey(QStringLiteral("new")));
        // Comparing the bytes shows that the half-written tail was removed from the file.
        QCOMPARE(readFile(path(QStringLiteral("settings.tessil"))).toHex(), before.toHex());

        // A later write succeeds, and after reopening, length() of 2 shows that nothing from the
        // failed putAll is left.
        awaitTask(box->put(QStringLiteral("theme_mode"), QStringLiteral("dark")));
        box = reopen(QStringLiteral("settings"));
        QCOMPARE(box->getString(QStringLiteral("locale"), {}), QStringLiteral("zh"));
        QCOMPARE(box->getString(QStringLiteral("theme_mode"), {}), QStringLiteral("dark"));
        QCOMPARE(box->length(), 2);
    }

    void failedWriteKeepsLaterChanges_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QString>("expectedA");
        QTest::newRow("first of two fails") << 1 << QStringLiteral("third");
        QTest::newRow("both fail: back to the value before both") << 2 << QStringLiteral("first");
    }

    void failedWriteKeepsLaterChanges()
    {
        QFETCH(int, failures);
        QFETCH(QString, expectedA);
        auto box = openBox(*store_, QStringLiteral("settings"));
        awaitTask(box->put(QStringLiteral("a"), QStringLiteral("first")));
        {
            FailingWrites failing(failures);
            // second and third are both issued before either one is awaited. With one failure,
            // only second's append fails and a ends as "third". With two failures, both appends
            // fail and a returns to "first".
            auto second
                = box->putAll({{QStringLiteral("a"), QStringLiteral("second")}, {QStringLiteral("b"), true}});
            auto third = box->put(QStringLiteral("a"), QStringLiteral("third"));
            QVERIFY(!boxErrorOf(std::move(second)).isEmpty());
            // "b" is undone at once; "a" was changed again since, so it stays as the later write set it.
            QVERIFY(!box->containsKey(QStringLiteral("b")));
            // The intermediate value is checked only when third's append succeeds.
            if (failures == 1)
                QCOMPARE(box->getString(QStringLiteral("a"), {}), QStringLiteral("third"));
            // third succeeds exactly when only one append is set to fail.
            QCOMPARE(boxErrorOf(std::move(third)).isEmpty(), failures == 1);
        }
        QCOMPARE(box->getString(QStringLiteral("a"), {}), expectedA);
        QCOMPARE(box->containsKey(QStringLiteral("b")), false);
        // Reopening confirms that the file agrees with what the box held in memory.
        box = reopen(QStringLiteral("settings"));
        QCOMPARE(box->getString(QStringLiteral("a"), {}), expectedA);
        QCOMPARE(box->containsKey(QStringLiteral("b")), false);
    }

    void failedDeletionIsUndone()
    {
        auto box = openBox(*store_, QStringLiteral("settings"));
        awaitTask(box->put(QStringLiteral("selected_api_config_id"), QStringLiteral("c1")));
        {
            FailingWrites failing(1);
            // A removal is an append too. When it fails, the key comes back with its old value,
            // both in memory and on disk.
            QVERIFY(!boxErrorOf(box->remove(QStringLiteral("selected_api_config_id"))).isEmpty());
        }
        QCOMPARE(box->getOptionalString(QStringLiteral("selected_api_config_id")), QStringLiteral("c1"));
        QCOMPARE(
            reopen(QStringLiteral("settings"))->getOptionalString(QStringLiteral("selected_api_config_id")),
            QStringLiteral("c1"));
    }

#ifdef Q_OS_LINUX
    void fullDiskWriteIsRolledBack()
    {
        // A real short write: the file size limit stops the write part-way (EFBIG), as a full disk does.
        auto box = openBox(*store_, QStringLiteral("settings"));
        awaitTask(box->put(QStringLiteral("locale"), QStringLiteral("zh")));
        const QByteArray before = readFile(path(QStringLiteral("settings.tessil")));

        // RLIMIT_FSIZE is set to the current log size plus 10 bytes, so the longer entry cannot
        // fit. For example, a 40-byte log gets a 50-byte limit. SIGXFSZ is ignored so that going
        // past the limit gives a write error instead of ending the process.
        rlimit saved {};
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        limited.rlim_cur = rlim_t(before.size() + 10);
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const QString error
            = boxErrorOf(box->put(QStringLiteral("locale"), QStringLiteral("en-GB, a longer value")));
        // The limit and the signal handler are restored before any check. A failing QVERIFY or
        // QCOMPARE returns from the function early and would otherwise leave the limit in place
        // for later tests.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);

        QVERIFY2(error.startsWith(u"Could not write to "), qPrintable(error));
        QCOMPARE(box->getString(QStringLiteral("locale"), {}), QStringLiteral("zh"));
        QCOMPARE(readFile(path(QStringLiteral("settings.tessil"))).toHex(), before.toHex());
        // With the limit lifted, writing works again and the value survives a reopen.
        awaitTask(box->put(QStringLiteral("locale"), QStringLiteral("en")));
        QCOMPARE(reopen(QStringLiteral("settings"))->getString(QStringLiteral("locale"), {}),
            QStringLiteral("en"));
    }
#endif
};

QTEST_GUILESS_MAIN(TestBoxStore)
#include "tst_boxstore.moc"

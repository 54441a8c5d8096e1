/*
 * Tests QtFileService against the real filesystem: reads capped by a byte limit given to the
 * constructor, and writes that refuse to replace devices or folders and leave the old file in
 * place when they fail. Failures arrive as AppException; failureOf turns them into message text,
 * so tests check how the message starts, ends or what it contains. The failing-write test lowers
 * the process file-size limit for a single write and restores it before checking anything.
 */
#include "error/appexception.h"
#include "platform/qtplatformservices.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>

using namespace quorvel;

namespace {

// Runs the action and returns the AppException message, or an empty string if nothing was thrown;
// other exception types pass through.
QString failureOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const AppException &error) {
        return error.message();
    }
    return {};
}

} // namespace

class TestQtFileService : public QObject {
    Q_OBJECT

private slots:
    // Whatever the path names, reading stops at the limit and every failure names the file.
    void read_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // /dev/zero never ends, so only the limit can stop the read.
        QTest::newRow("endless device") << "/dev/zero"
                                        << "Cannot read /dev/zero: larger than 1 MiB";
        // Only the prefix is fixed; the system's reason follows the colon.
        QTest::newRow("missing file") << "/nonexistent/backup.json"
                                      << "Cannot read /nonexistent/backup.json: ";
        QTest::newRow("folder") << "/tmp"
                                << "Cannot read /tmp: ";
    }

    void read()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // A limit of 1 MiB, that is 1048576 bytes.
        const QtFileService files(1024 * 1024);
        const QString error = failureOf([&] { (void)files.readAll(path); });
        QVERIFY2(error.startsWith(expected), qPrintable(error));
    }

    void read_regularFileUpToTheLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("b.json");
        // The limit is 4096 bytes: exactly 4096 are read back and 4097 are refused, so the limit
        // is inclusive. It is reported in MiB, and 4096 / 1048576 = 0.00390625.
        QtFileService files(4096);
        files.writeAll(path, QByteArray(4096, 'a'));
        QCOMPARE(files.readAll(path), QByteArray(4096, 'a'));
        files.writeAll(path, QByteArray(4097, 'a'));
        QVERIFY(failureOf([&] { (void)files.readAll(path); }).endsWith("larger than 0.00390625 MiB"));
    }

    // A device or a folder is never replaced by a file; a write that fails says why, names the
    // file, keeps what was there and leaves no temporary file behind.
    void write_refusesWhatItMustNotReplace_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        // /dev/null exists and is a device.
        QTest::newRow("device") << "/dev/null"
                                << "Cannot write /dev/null: not a regular file";
        // A relative target is resolved inside the temporary folder, where "folder" is created.
        QTest::newRow("folder") << "folder"
                                << "not a regular file";
    }

    void write_refusesWhatItMustNotReplace()
    {
        QFETCH(QString, target);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        // Absolute targets are used as they stand.
        const QString path = target.startsWith('/') ? target : dir.filePath(target);
        // Taken before the write, so the test can show the target was neither replaced by a file
        // nor removed.
        const bool wasFile = QFileInfo(path).isFile();

        QtFileService files;
        const QString error = failureOf([&] { files.writeAll(path, "{}"); });

        QVERIFY2(error.contains(expected), qPrintable(error));
        QCOMPARE(QFileInfo(path).isFile(), wasFile);
        QVERIFY(QFileInfo::exists(path));
    }

    void write_failureKeepsTheOldFileAndLeavesNoTemporary()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("backup.json");
        QtFileService files;
        files.writeAll(path, "old");

        // A file size limit fails the write as a full disk would, with the system's reason.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before {};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit small = before;
        // A soft limit of 1024 bytes; the 64 KiB write below passes it.
        small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        const QString error = failureOf([&] { files.writeAll(path, QByteArray(64 * 1024, 'x')); });
        // Restored before any check, because a failing check returns from the test at once.
        setrlimit(RLIMIT_FSIZE, &before);

        QVERIFY2(error.startsWith("Cannot write " + path + ": "), qPrintable(error));
        // The reason must come from the system error, not a generic text.
        QVERIFY2(!error.contains("Unknown error"), qPrintable(error));
        QCOMPARE(files.readAll(path), QByteArray("old"));
        // QDir::Hidden also lists dot files, so a hidden temporary file left behind would show up
        // here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList {"backup.json"});
    }
};

QTEST_GUILESS_MAIN(TestQtFileService)
#include "tst_qtfileservice.moc"

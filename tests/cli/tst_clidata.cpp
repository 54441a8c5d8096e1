/*
 * Checks the CLI's data commands end to end: configurations and their encrypted keys, lists,
 * selections, export and import, file modes on disk, and the locks that keep the CLI from running
 * beside the application or beside another CLI command. Each test builds its own CliHome, runs
 * commands through it as child processes, and reads results back through `list … --json` and
 * `settings --json`. The helpers in the anonymous namespace write backup files, find the database,
 * read file modes and spoil a database header. Several tests interrupt or kill the child from a
 * callback given to run and then check that the data is still whole.
 */
#include "clitesting.h"
#include "fakehttpserver.h"
#include "filelock.h"
#include "nofilegrowth.h"

#include <QRegularExpression>

#include <SQLiteCpp/Database.h>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel::testing;
using quorvel::test::FakeHttpServer;
using quorvel::test::HttpScript;

namespace {

// A distinct value, so that finding it in any output, backup or stored byte proves a leak.
const QByteArray secretKey = "sk-cli-secret-7f3a9c2e51";

// The key "sk-other" goes in on standard input. The trimmed standard output is the new
// configuration's id, and it is empty when the command fails, which
// dataFilesArePrivateWhateverTheUmask checks.
QString addConfig(
    const CliHome &home, const QString &name, const QString &baseUrl = "https://api.example.com/v1")
{
    return QString::fromUtf8(
        home.run({"configs", "add", "--name", name, "--base-url", baseUrl, "--model", "m"}, "sk-other\n")
            .out.trimmed());
}

// Returns an empty object when no configuration has that name, so callers test the result with
// isEmpty().
QJsonObject configNamed(const QJsonArray &configs, const QString &name)
{
    for (const QJsonValue &config : configs) {
        if (config["name"].toString() == name)
            return config.toObject();
    }
    return {};
}

// A failed QVERIFY returns from this helper only: the test is already marked failed, but the
// caller carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A backup with one configuration that it selects and `histories` history records.
QByteArray largeBackup(int histories)
{
    // Built by hand so that its size scales with `histories`. Records get the ids h0, h1, … and
    // each has a distinct original prompt.
    QByteArray text = R"({"version": 1, "data": {"apiConfigs": [{"id": "from-backup", "name": "Imported",
        "apiKey": "", "baseUrl": "https://a.b", "modelId": "m"}], "histories": [)";
    for (int i = 0; i < histories; ++i) {
        // Commas go only between records, so the array stays valid JSON for every count, zero
        // included.
        if (i > 0)
            text += ',';
        text += R"({"id": "h)" + QByteArray::number(i)
            + R"(", "originalPrompt": "Write a haiku about the sea, number )" + QByteArray::number(i)
            + R"(", "optimizedPrompt": "You are a poet. Write one haiku about the sea.", "type": "userOptimize",
                "modelKey": "m", "templateId": "t", "timestamp": )"
            + QByteArray::number(1'700'000'000'000LL + i) + "}";
    }
    // The backup's settings select its own configuration, so an import that stores the backup must
    // also switch the selection. killedImportIsAllOrNothing relies on this.
    return text + R"(], "settings": {"selectedApiConfigId": "from-backup"}}})";
}

QString databaseFile(const CliHome &home)
{
    // Searches all subdirectories of the home for the database file and returns an empty string
    // when there is none.
    QDirIterator files(home.home(), {"quorvel.sqlite"}, QDir::Files, QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

unsigned modeOf(const QString &path)
{
    struct stat info { };
    // lstat reads a symbolic link's own mode rather than its target's. A missing path gives 0,
    // which never matches an expected 0600 or 0700.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Makes a database file read-only by its own header (a write version SQLite does not know), which
// stops writes for every user, root included.
void makeReadOnly(const QString &databasePath)
{
    QFile file(databasePath);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(18));
    QVERIFY(file.putChar(3));
}

} // namespace

// Configurations, selections, lists, backups and the application's lock, end to end.
class TestCliData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The key arrives either on standard input or through the variable named by --key-env; both
    // paths must end the same way.
    void addedKeyIsStoredEncryptedAndNeverShown_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("fromEnvironment");
        QTest::newRow("standard input") << secretKey + "\n" << false;
        QTest::newRow("environment variable") << QByteArray() << true;
    }

    void addedKeyIsStoredEncryptedAndNeverShown()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, fromEnvironment);
        FakeHttpServer server;
        const CliHome home;
        QStringList arguments {"configs", "add", "--name", "Secret one", "--base-url",
            server.url("/v1/chat/completions").toString(), "--model", "gpt-x"};
        QProcessEnvironment env;
        if (fromEnvironment) {
            arguments << "--key-env"
                      << "MY_PROVIDER_KEY";
            env.insert("MY_PROVIDER_KEY", QString::fromUtf8(secretKey));
        }

        // The runs are collected in a list so that every output can be searched for the key at the
        // end.
        QList<CliRun> runs {home.run(arguments, input, {}, env)};
        const QString id = QString::fromUtf8(runs.constFirst().out.trimmed());
        QCOMPARE(runs.constFirst().exitCode, 0);
        // The printed id must have the lowercase form of a random (version 4) UUID.
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(id)
                    .hasMatch());

        // runs[1] is the text list, runs[2] the JSON list and runs[3] the export.
        runs << home.run({"list", "configs"}) << home.run({"list", "configs", "--json"})
             << home.run({"export", home.path("backup.json")});
        const QJsonObject listed = configNamed(runs[2].json().array(), "Secret one");
        QCOMPARE(listed["id"].toString(), id);
        QCOMPARE(listed["apiKeySet"].toBool(), true);
        QCOMPARE(listed["isEnabled"].toBool(), true);
        QCOMPARE(listed["modelId"].toString(), "gpt-x");
        // The text row is tab-separated: id, name, "yes" for a set key, model, then further
        // columns.
        QVERIFY(runs[1].out.contains(id.toUtf8() + "\tSecret one\tyes\tgpt-x\t"));

        for (const CliRun &run : std::as_const(runs))
            QVERIFY2(!run.output().contains(secretKey), run.output().constData());
        QFile backup(home.path("backup.json"));
        QVERIFY(backup.open(QIODevice::ReadOnly));
        QVERIFY(!backup.readAll().contains(secretKey));
        // No stored file of the data folder may hold the key in plain form.
        QVERIFY(!home.allStoredBytes().contains(secretKey));

        // The stored form decrypts to the key: the request carries it.
        server.enqueue(HttpScript::events({contentEvent("x"), doneEvent}));
        QCOMPARE(home.run({"optimize", "--config", id, "p"}).exitCode, 0);
        // The request carries the exact key, so the stored form still decrypts.
        QCOMPARE(server.requests().constFirst().header("Authorization"), "Bearer " + secretKey);
    }

    void listsAreTabSeparatedOrJson()
    {
        const CliHome home;
        const CliRun templates = home.run({"list", "templates"});
        QCOMPARE(templates.exitCode, 0);
        // A header row plus templates, each with four tabs, which makes five columns on every
        // line.
        const QList<QByteArray> lines = templates.out.trimmed().split('\n');
        QCOMPARE(lines.constFirst(), QByteArray("ID\tKIND\tNAME\tBUILT-IN\tMODIFIED"));
        QVERIFY(lines.size() > 2);
        for (const QByteArray &line : lines)
            QCOMPARE(line.count('\t'), 4);

        const QJsonArray systemOnly
            = home.run({"list", "templates", "--kind", "system", "--json"}).json().array();
        QVERIFY(!systemOnly.isEmpty());
        // Fewer system templates than rows without the header, so the kind filter really drops the
        // others.
        QVERIFY(systemOnly.size() < lines.size() - 1);
        for (const QJsonValue &entry : systemOnly)
            QCOMPARE(entry["templateType"].toString(), "systemOptimize");

        const QJsonObject settings = home.run({"settings", "--json"}).json().object();
        // A fresh data folder has exactly five settings, with the default locale and no selected
        // configuration.
        QCOMPARE(settings.keys().size(), 5);
        QCOMPARE(settings["themeMode"].toString(), "system");
        QCOMPARE(settings["locale"].toString(), "zh");
        QVERIFY(settings["selectedApiConfigId"].isNull());
    }

    void selectRemembersForTheTemplatesKind()
    {
        const CliHome home;
        const QString config = addConfig(home, "Chosen");
        const QString systemTemplate
            = home.run({"list", "templates", "--kind", "system", "--json"}).json()[0]["id"].toString();

        // A system template is remembered under the system key only; the user key below stays
        // null.
        QCOMPARE(home.run({"select", "--config", config, "--template", systemTemplate}).exitCode, 0);

        const QJsonObject settings = home.run({"settings", "--json"}).json().object();
        QCOMPARE(settings["selectedApiConfigId"].toString(), config);
        QCOMPARE(settings["selectedSystemTemplateId"].toString(), systemTemplate);
        QVERIFY(settings["selectedUserTemplateId"].isNull());

        // Nothing is remembered when one of the two does not exist.
        const CliRun missing = home.run({"select", "--config", "builtin-openai", "--template", "gone"});
        QCOMPARE(missing.exitCode, 1);
        QCOMPARE(missing.err.trimmed(), QByteArray("Template not found: gone"));
        // The failed select left the earlier selection untouched.
        QCOMPARE(home.run({"settings", "--json"}).json()["selectedApiConfigId"].toString(), config);
    }

    void exportThenImportRestoresRecordsAndSelections()
    {
        const CliHome source;
        const QString config = addConfig(source, "Carried over");
        QCOMPARE(source.run({"select", "--config", config}).exitCode, 0);
        const QString folder = source.path("backups");
        QVERIFY(QDir().mkpath(folder));

        // Exporting to a folder writes a timestamped file into it. The path goes to standard
        // output and the message to standard error.
        const CliRun exported = source.run({"export", folder});
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(exported.err, QByteArray("Data exported successfully\n"));
        const QString file = QString::fromUtf8(exported.out.trimmed());
        QVERIFY2(
            QRegularExpression("/quorvel_backup_\\d{4}-\\d\\d-\\d\\d_\\d{6}\\.json$").match(file).hasMatch(),
            qPrintable(file));
        // The folder holds only that file, so no temporary file was left behind.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList {QFileInfo(file).fileName()});

        const CliHome target;
        const CliRun imported = target.run({"import", file});
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(imported.err, QByteArray("Data imported successfully\n"));

        const QJsonObject before
            = configNamed(source.run({"list", "configs", "--json"}).json().array(), "Carried over");
        const QJsonObject after
            = configNamed(target.run({"list", "configs", "--json"}).json().array(), "Carried over");
        // The configuration keeps its id across homes, which is why the restored selection still
        // names it.
        QCOMPARE(after["id"].toString(), config);
        QCOMPARE(after["baseUrl"], before["baseUrl"]);
        QCOMPARE(after["apiKeySet"].toBool(), true);
        QCOMPARE(target.run({"settings", "--json"}).json()["selectedApiConfigId"].toString(), config);
    }

    // Other users of the machine read nothing of the data, whatever the umask; a file that an
    // export replaces keeps the mode it had.
    void dataFilesArePrivateWhateverTheUmask()
    {
        CliHome home;
        // A umask of 022 would normally make files 0644 and folders 0755; the test expects 0600
        // and 0700 anyway.
        home.setUmask(022);
        // The folder is removed so that the CLI creates it itself under that umask.
        QVERIFY(QDir(home.home()).removeRecursively()); // the commands make the data folder
        QVERIFY(!addConfig(home, "Private").isEmpty());
        QCOMPARE(home.run({"list", "history"}).exitCode, 0); // makes the search index
        const QString backup = home.path("backup.json");
        QCOMPARE(home.run({"export", backup}).exitCode, 0);
        const QString shared = home.path("shared.json");
        writeFile(shared, "{}");
        // This file exists with mode 0644 before the export replaces it, and it must keep that
        // mode.
        QVERIFY(::chmod(QFile::encodeName(shared).constData(), 0644) == 0);
        QCOMPARE(home.run({"export", shared}).exitCode, 0);

        QCOMPARE(modeOf(home.home()), 0700u);
        QStringList names;
        QDirIterator entries(home.home(),
            QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
            QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            // Every entry in the tree, at any depth and hidden ones included, must be 0700 if it
            // is a folder and 0600 otherwise.
            const unsigned expected = entries.fileInfo().isDir() ? 0700u : 0600u;
            QVERIFY2(modeOf(path) == expected, qPrintable(QString::number(modeOf(path), 8) + ' ' + path));
            names.append(entries.fileName());
        }
        for (const char *name : {"quorvel.sqlite", "quorvel.search.sqlite", "tessil_data"})
            QVERIFY2(names.contains(name), name);
        // At least one name contains ".tessil".
        QVERIFY(names.filter(".tessil").size() >= 1);
        QCOMPARE(modeOf(backup), 0600u);
        QCOMPARE(modeOf(shared), 0644u);
    }

    // The search index is derived: one that cannot be written is set aside, never the import.
    void importStoresEverythingWhenTheSearchIndexCannotBeWritten()
    {
        const CliHome home;
        QCOMPARE(home.run({"list", "history"}).exitCode, 0); // makes the search index
        // Once the search index cannot be written, the import must still store everything in the
        // main database.
        makeReadOnly(QDir(home.home()).filePath("quorvel.search.sqlite"));
        const QString file = home.path("backup.json");
        writeFile(file, largeBackup(3));

        const CliRun imported = home.run({"import", file});
        QCOMPARE(imported.exitCode, 0);
        // Standard output stays empty. Standard error may carry a warning before the success line,
        // which is why endsWith is used.
        QCOMPARE(imported.out, QByteArray());
        QVERIFY2(imported.err.endsWith("Data imported successfully\n"), imported.err.constData());
        QCOMPARE(home.run({"list", "history", "--json"}).json().array().size(), 3);
    }

    void badBackupChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("{ not json") << "Invalid backup file";
        QTest::newRow("no version") << QByteArray(R"({"data": {}})") << "Invalid backup file";
        // A lone 0xFF byte is never valid UTF-8, so this row fails decoding rather than parsing.
        QTest::newRow("not UTF-8") << QByteArray("{\"version\":1,\"data\":{\"x\":\"\xff\"}}")
                                   << "Invalid backup file";
        // A good record followed by one without a name: the good one must not stay behind.
        QTest::newRow("bad second record")
            << QByteArray("{\"version\": 1, \"data\": {\"apiConfigs\": ["
                          "{\"id\": \"from-backup\", \"name\": \"Good\", \"apiKey\": \"\", "
                          "\"baseUrl\": \"https://a.b\", \"modelId\": \"m\"}, "
                          "{\"id\": \"broken\", \"apiKey\": \"\", \"baseUrl\": \"https://a.b\", "
                          "\"modelId\": \"m\"}], "
                          "\"settings\": {\"selectedApiConfigId\": \"from-backup\"}}}")
            << "Import failed: ";
    }

    void badBackupChangesNothing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const CliHome home;
        addConfig(home, "Existing");
        // Raw JSON output before the import, compared byte for byte afterwards.
        const QByteArray configsBefore = home.run({"list", "configs", "--json"}).out;
        const QByteArray settingsBefore = home.run({"settings", "--json"}).out;
        writeFile(home.path("bad.json"), content);

        const CliRun run = home.run({"import", home.path("bad.json")});

        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith(message.toUtf8()), run.err.constData());
        QCOMPARE(home.run({"list", "configs", "--json"}).out, configsBefore);
        QCOMPARE(home.run({"settings", "--json"}).out, settingsBefore);
    }

#ifdef Q_OS_UNIX
    // Ctrl+C while the backup is still being read: the import is rolled back, exit code 130. The
    // file is a pipe, so the test knows the import is under way and when the signal was seen.
    void interruptedImportWritesNothing()
    {
        const CliHome home;
        addConfig(home, "Existing");
        const QByteArray configsBefore = home.run({"list", "configs", "--json"}).out;
        const QByteArray settingsBefore = home.run({"settings", "--json"}).out;
        const QString pipe = home.path("backup.json");
        // The backup is a named pipe. The writer's open blocks until the CLI opens it for reading,
        // so when open returns the import is under way.
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const QByteArray backup = largeBackup(50);

        const CliRun run = home.run({"import", pipe}, {}, [&](QProcess &cli) {
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY); // waits for the reader
            QVERIFY(fd >= 0);
            // Only the first 100 bytes are sent, so the CLI is still reading when SIGINT arrives.
            QCOMPARE(::write(fd, backup.constData(), 100), 100);
            ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
            QByteArray said;
            // The error text is gathered across reads because the word may arrive split, for up to
            // 30 seconds.
            QTRY_VERIFY_WITH_TIMEOUT((said += cli.readAllStandardError()).contains("Cancelling"), 30000);
            // The rest of the backup is then written, so the outcome comes from the signal and not
            // from a cut-off file.
            const auto rest = static_cast<ssize_t>(backup.size() - 100);
            QCOMPARE(::write(fd, backup.constData() + 100, std::size_t(rest)), rest);
            ::close(fd);
        });

        // A normal exit with code 130 means the CLI handled SIGINT itself, rolled back and left.
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 130);
        QVERIFY2(run.err.contains("Import cancelled; nothing was written"), run.err.constData());
        QCOMPARE(home.run({"list", "configs", "--json"}).out, configsBefore);
        QCOMPARE(home.run({"settings", "--json"}).out, settingsBefore);
    }
#endif

    // A kill at any moment of an import leaves a sound database with all of the backup or none of
    // it, and a selection that names a record that is there.
    void killedImportIsAllOrNothing_data()
    {
        QTest::addColumn<int>("afterMs");
        // Kill times from 50 ms to 2 s, so that different rows hit different stages of one long
        // import.
        for (const int ms : {50, 150, 300, 500, 800, 1200, 2000})
            QTest::newRow(qPrintable(QStringLiteral("%1 ms").arg(ms))) << ms;
    }

    void killedImportIsAllOrNothing()
    {
        QFETCH(int, afterMs);
        // Large enough that the import is still running at several of the kill times.
        constexpr int records = 40000;
        const CliHome home;
        const QString existing = addConfig(home, "Existing");
        QCOMPARE(home.run({"select", "--config", existing}).exitCode, 0);
        writeFile(home.path("backup.json"), largeBackup(records));

        const CliRun run = home.run({"import", home.path("backup.json")}, {}, [afterMs](QProcess &cli) {
            QTest::qWait(afterMs);
            // On Unix QProcess::kill sends SIGKILL, so no cleanup code in the CLI runs.
            cli.kill();
        });

        const QJsonArray configs = home.run({"list", "configs", "--json"}).json().array();
        const qsizetype histories = home.run({"list", "history", "--json"}).json().array().size();
        const QString selected = home.run({"settings", "--json"}).json()["selectedApiConfigId"].toString();
        const bool imported = !configNamed(configs, "Imported").isEmpty();
        // Either all 40000 records are there or none is; a partial count fails.
        QCOMPARE(histories, imported ? records : 0);
        // The backup's selection may appear only together with the imported configuration.
        QVERIFY2(selected == existing || (imported && selected == "from-backup"), qPrintable(selected));
        // A normal exit means the import finished before the kill, so it must be complete.
        if (run.exitStatus == QProcess::NormalExit)
            QVERIFY(imported);
        SQLite::Database db(databaseFile(home).toStdString(), SQLite::OPEN_READONLY);
        QCOMPARE(db.execAndGet("PRAGMA integrity_check").getString(), std::string("ok"));
    }

    void exportReplacesOnlyRegularFiles()
    {
        const CliHome home;
        const CliRun run = home.run({"export", "/dev/null"});
        QCOMPARE(run.exitCode, 1);
        // The CLI refuses /dev/null instead of replacing it, and it prints no success line.
        QVERIFY2(run.err.contains("Cannot write /dev/null: not a regular file"), run.err.constData());
        QVERIFY(!run.err.contains("successfully"));
        QVERIFY(!QFileInfo("/dev/null").isFile());
    }

    // With the disk full, what only reads still works, and a write says why it failed.
    void readingCommandsWorkOnAFullDisk()
    {
        const CliHome home;
        const QString config = addConfig(home, "Kept");
        CliRun settings;
        CliRun configs;
        CliRun select;
        {
            // The simulated full disk lasts only for this block; active() confirms it took effect.
            const quorvel::test::NoFileGrowth fullDisk;
            QVERIFY(fullDisk.active());
            settings = home.run({"settings", "--json"});
            configs = home.run({"list", "configs", "--json"});
            select = home.run({"select", "--config", config});
        }
        QCOMPARE(settings.exitCode, 0);
        QCOMPARE(settings.json()["locale"].toString(), "zh");
        QCOMPARE(configs.exitCode, 0);
        QVERIFY(!configNamed(configs.json().array(), "Kept").isEmpty());
        QCOMPARE(select.exitCode, 1);
        // select writes settings, so it fails, and its error names the settings store.
        QVERIFY2(select.err.contains("app_settings_ui"), select.err.constData());
    }

    void runningApplicationKeepsItsLock()
    {
        const CliHome home;
        QCOMPARE(home.run({"settings"}).exitCode, 0);
        const QString lockPath = home.home() + "/tessil_data/app_settings_ui.lock";
        // Every run releases its boxes: no lock file is left behind.
        QVERIFY(QDir(home.home() + "/tessil_data").entryList({"*.lock"}).isEmpty());

        // Holding this lock stands in for the application, which owns the same lock file.
        quorvel::detail::FileLock application;
        QString error;
        QVERIFY2(application.acquire(lockPath, &error), qPrintable(error));
        const CliRun blocked = home.run({"list", "configs"});
        QCOMPARE(blocked.exitCode, 1);
        // The CLI refuses with exit code 1 and a fixed message, writes nothing to standard output,
        // and leaves the application's lock held and its file in place.
        QCOMPARE(blocked.err, QByteArray("Quorvel is running; close it and try again.\n"));
        QVERIFY(blocked.out.isEmpty());
        QVERIFY(application.isHeld());
        QVERIFY(QFile::exists(lockPath));

        application.release();
        // Once the lock is released the same command succeeds.
        QCOMPARE(home.run({"list", "configs"}).exitCode, 0);
    }

    void secondCommandSaysAnotherIsRunning()
    {
        FakeHttpServer server;
        // stall() keeps the stream open after the first chunk, so optimize stays running and holds
        // the CLI's lock.
        server.enqueue(HttpScript::events({contentEvent("partial")}).stall());
        const CliHome home;
        const QString config = addConfig(home, "Slow", server.url("/v1/chat/completions").toString());

        home.run({"optimize", "--config", config, "Make this better"}, {}, [&](QProcess &cli) {
            // "partial" on standard output proves the first command is mid-run before the second
            // one starts.
            QTRY_VERIFY_WITH_TIMEOUT(cli.peek(64).contains("partial"), 30000);
            const CliRun second = home.run({"list", "configs"});
            QCOMPARE(second.exitCode, 1);
            QCOMPARE(second.err,
                QByteArray("Another quorvel-cli command is running; try again when it has finished.\n"));
            cli.kill();
        });
        // After the kill the next command runs, so the lock does not outlive the killed process.
        QCOMPARE(home.run({"list", "configs"}).exitCode, 0);
    }

    void staleLockFileIsNoObstacle()
    {
        const CliHome home;
        QVERIFY(QDir().mkpath(home.home() + "/tessil_data"));
        // An empty lock file left behind with no holder must not block a command.
        writeFile(home.home() + "/tessil_data/app_settings_ui.lock", "");
        QCOMPARE(home.run({"settings"}).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestCliData)
#include "tst_clidata.moc"

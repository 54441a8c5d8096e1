/*
 * Runs `optimize` through the CLI against a fake HTTP server and checks what reaches standard
 * output, standard error, the recorded request and the history. init makes a new server for every
 * test. addConfig registers a configuration whose endpoint is a path on that server. Each test
 * queues the scripts the server will answer with and then runs the command. Successful runs are
 * read back through `list history --json`. The failure cases, most of them data rows with an
 * HttpScript column, check the exact error line and that history stays empty.
 */
#include "clitesting.h"
#include "fakehttpserver.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#endif

using namespace quorvel::testing;
using quorvel::test::FakeHttpServer;
using quorvel::test::HttpScript;

namespace {

// Sent on standard input to `configs add`; tests check the Authorization header and that the key
// never shows up in output.
const QByteArray plainKey = "sk-cli-optimize-key";

// Content events for the pieces, then the done event. For example, {"Be ", "precise", "."} streams
// out as "Be precise." followed by a line break.
HttpScript answer(const QList<QByteArray> &pieces)
{
    QList<QByteArray> chunks;
    for (const QByteArray &piece : pieces)
        chunks << contentEvent(piece);
    chunks << doneEvent;
    return HttpScript::events(chunks);
}

} // namespace

// Lets HttpScript be a QTest data column, as failingRunsStoreNothing_data declares it with
// addColumn and reads it with QFETCH.
Q_DECLARE_METATYPE(quorvel::test::HttpScript)

// `optimize` end to end: the answer streams to standard output, a finished run leaves exactly
// one history record like the application's, and every other ending leaves none.
class TestCliOptimize : public QObject {
    Q_OBJECT

    FakeHttpServer *server_ = nullptr;

    /// Adds an enabled configuration whose endpoint is `path` on the fake server; returns its id.
    QString addConfig(const CliHome &home, const QString &path)
    {
        const CliRun run = home.run({"configs", "add", "--name", "Fake " + path, "--base-url",
                                        server_->url(path).toString(), "--model", "fake-model"},
            plainKey + "\n");
        // A failure is only logged. The returned id is then whatever standard output held,
        // possibly empty, and the later checks show the failure.
        if (run.exitCode != 0)
            qWarning() << run.err;
        return QString::fromUtf8(run.out.trimmed());
    }

    static QJsonArray history(const CliHome &home)
    {
        return home.run({"list", "history", "--json"}).json().array();
    }

private Q_SLOTS:
    // A new server per test keeps queued scripts and recorded requests apart.
    void init() { server_ = new FakeHttpServer(this); }
    void cleanup() { delete server_; }

    void streamsTheAnswerAndStoresOneRecord()
    {
        const CliHome home;
        const QString configId = addConfig(home, "/v1/chat/completions");
        server_->enqueue(answer({"Be ", "precise", "."}));

        const CliRun run = home.run({"optimize", "--config", configId, "Make this better"});

        QCOMPARE(run.exitCode, 0);
        // The three pieces are joined, and one final line break is added.
        QCOMPARE(run.out, QByteArray("Be precise.\n"));
        QCOMPARE(server_->requests().size(), 1);
        const auto &request = server_->requests().constFirst();
        QCOMPARE(request.path, QByteArray("/v1/chat/completions"));
        QCOMPARE(request.header("Authorization"), "Bearer " + plainKey);
        QVERIFY(request.body.contains("Make this better"));

        const QJsonArray records = history(home);
        QCOMPARE(records.size(), 1);
        const QJsonObject record = records.first().toObject();
        QCOMPARE(record["originalPrompt"].toString(), "Make this better");
        QCOMPARE(record["optimizedPrompt"].toString(), "Be precise.");
        QCOMPARE(record["type"].toString(), "userOptimize");
        QCOMPARE(record["modelKey"].toString(), configId);
        // A plain run stores "{}", while a refined one stores its origin here.
        QCOMPARE(record["metadata"].toString(), "{}");
        // With no template remembered, the engine's first-start choice is used and remembered.
        const QJsonObject settings = home.run({"settings", "--json"}).json().object();
        // The record's template is the one now remembered as the user template.
        QCOMPARE(record["templateId"].toString(), settings["selectedUserTemplateId"].toString());
        QVERIFY(!record["templateId"].toString().isEmpty());
    }

    void promptFromStandardInput()
    {
        const CliHome home;
        const QString configId = addConfig(home, "/v1/chat/completions");
        server_->enqueue(answer({"ok"}));

        const CliRun run = home.run({"optimize", "--config", configId}, "第一行\nsecond line\n");

        QCOMPARE(run.exitCode, 0);
        // One final line break is the end of the input, not part of the prompt.
        QCOMPARE(history(home).first().toObject()["originalPrompt"].toString(), "第一行\nsecond line");
    }

    void unauthorizedFailsWithTheMessageAndStoresNothing()
    {
        const CliHome home;
        const QString configId = addConfig(home, "/v1/chat/completions");
        server_->enqueue(
            HttpScript::json(401, "Unauthorized", R"({"error":{"message":"Incorrect API key"}})"));

        const CliRun run = home.run({"optimize", "--config", configId, "Make this better"});

        QCOMPARE(run.exitCode, 1);
        // A failed run prints nothing to standard output.
        QVERIFY(run.out.isEmpty());
        QVERIFY2(run.err.contains("401"), run.err.constData());
        QVERIFY2(run.err.contains("Incorrect API key"), run.err.constData());
        QVERIFY(!run.output().contains(plainKey));
        QVERIFY(history(home).isEmpty());
    }

    // The search index is derived data: one that cannot be written never costs a run its record.
    void runIsStoredWhenTheSearchIndexCannotBeWritten()
    {
        const CliHome home;
        const QString configId = addConfig(home, "/v1/chat/completions");
        QVERIFY(history(home).isEmpty()); // makes the search index
        // Read-only by its own header (a write version SQLite does not know): for root too.
        QFile index(QDir(home.home()).filePath("quorvel.search.sqlite"));
        // The conditions are chained, so the first failing step stops the rest.
        QVERIFY(index.open(QIODevice::ReadWrite) && index.seek(18) && index.putChar(3));
        index.close();
        server_->enqueue(answer({"Kept."}));

        const CliRun run = home.run({"optimize", "--config", configId, "Make this better"});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("Kept.\n"));
        // No "not stored" warning may appear: the record must really be kept.
        QVERIFY2(!run.err.contains("not stored"), run.err.constData());
        const QJsonArray records = history(home);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first()["optimizedPrompt"].toString(), "Kept.");
    }

    // Keys are encrypted with the data folder's own key file: restored on another machine, a
    // configuration asks for its key again instead of sending what it cannot read.
    void backupFromAnotherDataFolderAsksForTheKeyAgain()
    {
        // perDataFolder gives each home its own key file, so keys stored by the source cannot be
        // read in the target.
        const CliHome source(QStringLiteral("http://127.0.0.1:9"), CliHome::KeyText::perDataFolder);
        const QString configId = addConfig(source, "/v1/chat/completions");
        const QString backup = source.path("backup.json");
        QCOMPARE(source.run({"export", backup}).exitCode, 0);

        const CliHome target(QStringLiteral("http://127.0.0.1:9"), CliHome::KeyText::perDataFolder);
        QCOMPARE(target.run({"import", backup}).exitCode, 0);
        QVERIFY(QFile::exists(QDir(target.home()).filePath("quorvel.key")));

        const CliRun run = target.run({"optimize", "--config", configId, "Make this better"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("Please enter the API key again"), run.err.constData());
        // No request was sent, so the unreadable key never left the machine.
        QVERIFY(server_->requests().isEmpty());
        QVERIFY(history(target).isEmpty());
    }

    void interruptCancelsTheRunAndStoresNothing()
    {
#ifndef Q_OS_UNIX
        QSKIP("Sends SIGINT; Ctrl+C on Windows reaches a whole console group, not one process");
#else
        const CliHome home;
        const QString configId = addConfig(home, "/v1/chat/completions");
        server_->enqueue(HttpScript::events({contentEvent("partial")}).stall());
        // Records when the CLI drops its connection to the server.
        QSignalSpy disconnected(server_, &FakeHttpServer::clientDisconnected);

        const CliRun run
            = home.run({"optimize", "--config", configId, "Make this better"}, {}, [](QProcess &cli) {
                  // The first piece is on standard output while the stream is still open.
                  QTRY_VERIFY_WITH_TIMEOUT(cli.peek(64).contains("partial"), 30000);
                  ::kill(static_cast<pid_t>(cli.processId()), SIGINT);
              });

        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 130);
        // What was streamed stays on standard output, closed with a line break.
        QCOMPARE(run.out, QByteArray("partial\n"));
        QVERIFY2(run.err.contains("Optimization cancelled by user"), run.err.constData());
        // The disconnect may already have happened, hence the count check before waiting up to 5
        // seconds.
        QVERIFY(disconnected.size() > 0 || disconnected.wait(5000));
        QVERIFY(history(home).isEmpty());
#endif
    }

    void oneOffChoicesLeaveTheRememberedOnes()
    {
        const CliHome home;
        const QString remembered = addConfig(home, "/remembered/chat/completions");
        const QString oneOff = addConfig(home, "/one-off/chat/completions");
        QCOMPARE(home.run({"select", "--config", remembered}).exitCode, 0);
        server_->enqueue(answer({"a"}));

        // --config applies to this run only; the next run without it goes back to the remembered
        // configuration.
        QCOMPARE(home.run({"optimize", "--config", oneOff, "p"}).exitCode, 0);
        QCOMPARE(home.run({"optimize", "p"}).exitCode, 0);

        QCOMPARE(server_->requests().size(), 2);
        QCOMPARE(server_->requests()[0].path, QByteArray("/one-off/chat/completions"));
        QCOMPARE(server_->requests()[1].path, QByteArray("/remembered/chat/completions"));
        // The one-off run did not change the remembered selection.
        QCOMPARE(home.run({"settings", "--json"}).json()["selectedApiConfigId"].toString(), remembered);
    }

    void firstStartUsesTheFirstEnabledConfiguration()
    {
        // The seeded hosted configuration is the only enabled one; it points at the fake server.
        const CliHome home(server_->host());
        server_->enqueue(answer({"fine"}));

        const CliRun run = home.run({"optimize", "Make this better"});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(server_->requests().constFirst().path, QByteArray("/v1/chat/completions"));
        // The first start remembers the configuration it used.
        QCOMPARE(home.run({"settings", "--json"}).json()["selectedApiConfigId"].toString(), "builtin-zevrin");
    }

    void runsThatCannotStartStoreNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // A prompt of only spaces counts as empty.
        QTest::newRow("blank prompt") << QStringList {"optimize", "   "} << "Prompt is empty";
        QTest::newRow("system prompt, nothing remembered")
            << QStringList {"optimize", "--kind", "system", "p"} << "No template selected";
        QTest::newRow("unknown configuration")
            << QStringList {"optimize", "--config", "gone", "p"} << "Exception: API configuration not found";
        QTest::newRow("unknown template")
            << QStringList {"optimize", "--template", "gone", "p"} << "Exception: Template not found";
    }

    void runsThatCannotStartStoreNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliHome home;
        addConfig(home, "/v1/chat/completions");

        const CliRun run = home.run(arguments);

        QCOMPARE(run.exitCode, 1);
        // Each row expects exactly one error line.
        QCOMPARE(QString::fromUtf8(run.err.trimmed()), message);
        // None of these runs reaches the server or stores anything.
        QVERIFY(server_->requests().isEmpty());
        QVERIFY(history(home).isEmpty());
    }

    // An answer without text (a model that said nothing), a broken chunk frame, a reset
    // connection or an endless answer is a failure, never a success; standard input that is too
    // long or not UTF-8 is refused before anything is opened. A server's text never drives the
    // terminal.
    void failingRunsStoreNothing_data()
    {
        QTest::addColumn<HttpScript>("script");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        // Deltas that carry only a role and no content make an empty answer.
        QTest::newRow("only role deltas") << HttpScript::events(
            {"data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n\n", doneEvent})
                                          << QByteArray() << "The answer was empty; nothing was stored";
        QTest::newRow("chunk size overflows")
            << HttpScript(200).raw("FFFFFFFFFFFFFFFF\r\n" + contentEvent("lost")) << QByteArray()
            << "Exception: The response from {host} is not valid HTTP: chunk size too large";
        QTest::newRow("reset inside a body without length")
            << HttpScript(200).untilClose().raw(contentEvent("partial")).pause(50).reset() << QByteArray()
            << "Exception: The connection to {host} was reset before the response was complete";
        // Offers 2^40 bytes of content events, far beyond the 4 MiB limit, so only that limit can
        // end the run.
        QTest::newRow("endless answer")
            << HttpScript(200)
                   .header("Content-Type", "text/event-stream")
                   .flood(contentEvent("endless "), qint64(1) << 40)
            << QByteArray() << "Exception: The answer is longer than 4 MiB of text; the run was stopped";
        const QString replaced(QChar::ReplacementCharacter);
        // ESC, BEL, NUL and the C1 character U+009B in the server's message each become U+FFFD,
        // while the text between them is kept.
        QTest::newRow("control characters in the error")
            << HttpScript::json(500, "Internal Server Error",
                   "{\"error\":{\"message\":\"\\u001b]0;owned\\u0007 cut\\u0000 here\\u009b\"}}")
            << QByteArray()
            << "Exception: HTTP 500 Internal Server Error from {host}: " + replaced + "]0;owned" + replaced
                + " cut" + replaced + " here" + replaced;
        // A lone 0xE9 byte followed by a space is not valid UTF-8.
        QTest::newRow("input not UTF-8")
            << answer({"x"}) << QByteArray("caf\xe9 au lait") << "Standard input is not valid UTF-8";
        // 16 × 1024 × 1024 + 1 = 16777217 bytes, one byte over the limit.
        QTest::newRow("input too long") << answer({"x"}) << QByteArray(16 * 1024 * 1024 + 1, 'a')
                                        << "Standard input is longer than 16 MiB";
    }

    void failingRunsStoreNothing()
    {
        QFETCH(HttpScript, script);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const CliHome home;
        const QString configId = addConfig(home, "/v1/chat/completions");
        server_->enqueue(script);

        // Standard input is used only when the row gives some; otherwise the prompt comes as an
        // argument.
        const CliRun run = input.isEmpty() ? home.run({"optimize", "--config", configId, "Make this better"})
                                           : home.run({"optimize", "--config", configId}, input);

        QCOMPARE(run.exitCode, 1);
        // {host} in the expected text becomes the server's host and port.
        QCOMPARE(QString::fromUtf8(run.err.trimmed()), message.replace("{host}", server_->url().authority()));
        QVERIFY(history(home).isEmpty());
    }

    void templateOfAnotherKindIsWrongUsage()
    {
        const CliHome home;
        const QJsonArray systemTemplates
            = home.run({"list", "templates", "--kind", "system", "--json"}).json().array();
        QVERIFY(!systemTemplates.isEmpty());
        const QString systemTemplate = systemTemplates.first().toObject()["id"].toString();

        const CliRun run = home.run({"optimize", "--kind", "user", "--template", systemTemplate, "p"});

        // Exit code 2 marks wrong usage, and the message names the template's real kind.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("is of kind systemOptimize"), run.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliOptimize)
#include "tst_clioptimize.moc"

/*
 * Drives the CLI as a child process against a fake HTTP server to check `refine` and `compare` end
 * to end. init and cleanup give every test its own server, so recorded requests never carry over
 * between tests. storedRun adds a configuration and runs `optimize` once. Each test therefore
 * starts with one recorded request and one history record, and its request indexes and counts
 * build on that. Each test then queues one scripted answer per request it expects, in the order
 * the CLI will send them. It checks standard output, the exit code, the recorded request bodies
 * and the history list.
 */
#include "clitesting.h"
#include "fakehttpserver.h"

using namespace quorvel::testing;
using quorvel::test::FakeHttpServer;
using quorvel::test::HttpScript;

namespace {

// Fed to `configs add` on standard input; oneFailedSideDoesNotStopTheOther checks that it never
// shows up in the CLI's output.
const QByteArray plainKey = "sk-cli-compare-key";

// A streamed answer: one content event per piece, then the done event. For example, {"Waves ",
// "roll."} reaches standard output as "Waves roll.", to which the CLI adds a final line break.
HttpScript answer(const QList<QByteArray> &pieces)
{
    QList<QByteArray> chunks;
    for (const QByteArray &piece : pieces)
        chunks << contentEvent(piece);
    chunks << doneEvent;
    return HttpScript::events(chunks);
}

/// The chat messages of a request as [role, content] pairs.
QList<QStringList> messagesOf(const quorvel::test::RecordedRequest &request)
{
    // A body that is not JSON, or that has no "messages" array, yields an empty list instead of
    // failing, so the size and equality checks catch it.
    QList<QStringList> messages;
    for (const QJsonValue &item : QJsonDocument::fromJson(request.body).object()["messages"].toArray())
        messages.append({item["role"].toString(), item["content"].toString()});
    return messages;
}

} // namespace

// `refine` and `compare` end to end, on a run stored by `optimize`: refine streams the new version
// and stores it with its origin, compare streams both answers under headers and stores nothing.
class TestCliCompare : public QObject {
    Q_OBJECT

    FakeHttpServer *server_ = nullptr;
    // Set by storedRun; the refine test expects the new record's modelKey to equal it.
    QString configId_;

    /// A data folder with a configuration on the fake server and one stored run of `kind`.
    QString storedRun(const CliHome &home, const QString &kind = QStringLiteral("user"))
    {
        // The key goes in on standard input, ending with a line break. The command prints the new
        // configuration's id, which is trimmed below.
        const CliRun added
            = home.run({"configs", "add", "--name", "Fake", "--base-url",
                           server_->url("/v1/chat/completions").toString(), "--model", "fake-model"},
                plainKey + "\n");
        configId_ = QString::fromUtf8(added.out.trimmed());
        QStringList arguments {"optimize", "--config", configId_, "--kind", kind};
        // Nothing remembers a system template in a fresh data folder, so the first listed system
        // template is passed explicitly.
        if (kind == QLatin1String("system")) {
            const QJsonArray templates
                = home.run({"list", "templates", "--kind", "system", "--json"}).json().array();
            arguments << "--template" << templates.first()["id"].toString();
        }
        // This answer becomes the stored run's optimized prompt, which later tests expect inside
        // refine and compare requests.
        server_->enqueue(answer({"Write a short poem about the sea."}));
        const CliRun optimized = home.run(arguments << "write a poem");
        // qFatal ends the whole test binary, because every later check would depend on a record
        // that does not exist.
        if (optimized.exitCode != 0)
            qFatal("optimize failed: %s", optimized.err.constData());
        // Drops any unused script so that the test's own queue starts empty. The recorded requests
        // stay, which is why compare counts the optimization as request 0.
        server_->clearScripts();
        // The only record in a fresh data folder is the one just stored.
        return history(home).first()["id"].toString();
    }

    static QJsonArray history(const CliHome &home)
    {
        return home.run({"list", "history", "--json"}).json().array();
    }

private Q_SLOTS:
    void init() { server_ = new FakeHttpServer(this); }
    void cleanup() { delete server_; }

    void refineStreamsAndStoresTheVersionWithItsOrigin()
    {
        const CliHome home;
        const QString id = storedRun(home);
        // Two pieces that the CLI must join into one version.
        server_->enqueue(answer({"Write a poem ", "about the sea."}));

        const CliRun run = home.run({"refine", id, "shorter"});

        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.out, QByteArray("Write a poem about the sea.\n"));
        const QJsonArray records = history(home);
        QCOMPARE(records.size(), 2);
        const QJsonObject record = records.first().toObject();
        // Standard error names the new record's id. records.first() is that new record, because
        // history lists the newest first.
        QVERIFY2(run.err.contains(record["id"].toString().toUtf8()), run.err.constData());
        QCOMPARE(record["optimizedPrompt"].toString(), "Write a poem about the sea.");
        QCOMPARE(record["originalPrompt"].toString(), "write a poem");
        QCOMPARE(record["modelKey"].toString(), configId_);
        // Metadata is stored as JSON text, so the comparison is on the exact string, key order
        // included.
        QCOMPARE(record["metadata"].toString(),
            QStringLiteral(R"({"refinedFrom":"%1","feedback":"shorter"})").arg(id));
        // The instruction in the default language, with the run's prompts and the feedback.
        const QList<QStringList> messages = messagesOf(server_->requests().last());
        QCOMPARE(messages.size(), 2);
        const QString &user = messages.last().last();
        QVERIFY(user.contains(QStringLiteral("原始提示词")));
        QVERIFY(user.contains("write a poem") && user.contains("Write a short poem about the sea.")
            && user.contains("shorter"));
    }

    void compareStreamsBothUnderHeaders()
    {
        const CliHome home;
        const QString id = storedRun(home);
        server_->enqueue(answer({"Waves ", "roll."}));
        server_->enqueue(answer({"The sea ", "sings."}));

        const CliRun run = home.run({"compare", id});

        QCOMPARE(run.exitCode, 0);
        // Each side streams in full under its own header, the original first.
        QCOMPARE(run.out, QByteArray("== Original ==\nWaves roll.\n== Optimized ==\nThe sea sings.\n"));
        const auto &requests = server_->requests();
        QCOMPARE(requests.size(), 3); // the optimization, then one per side in order
        // Each side goes out alone as a single user message, with no template around it.
        QCOMPARE(messagesOf(requests[1]), (QList<QStringList> {{"user", "write a poem"}}));
        QCOMPARE(
            messagesOf(requests[2]), (QList<QStringList> {{"user", "Write a short poem about the sea."}}));
        // Compare sends requests but stores no record.
        QCOMPARE(history(home).size(), 1);
    }

    void systemPromptIsComparedOnTheMessage()
    {
        const CliHome home;
        const QString id = storedRun(home, QStringLiteral("system"));

        const CliRun missing = home.run({"compare", id});
        // Exit code 2 is wrong usage: a system prompt needs a message to be compared on.
        QCOMPARE(missing.exitCode, 2);
        QVERIFY2(missing.err.contains("MESSAGE"), missing.err.constData());

        server_->enqueue(answer({"4"}));
        const CliRun run = home.run({"compare", id, "What is 2+2?"});
        QCOMPARE(run.exitCode, 0);
        const auto &requests = server_->requests();
        // Counting from the end keeps the check independent of how many requests came before. The
        // stored prompt becomes the system message and the given text the user message.
        QCOMPARE(messagesOf(requests[requests.size() - 2]),
            (QList<QStringList> {{"system", "write a poem"}, {"user", "What is 2+2?"}}));
        QCOMPARE(messagesOf(requests.last()),
            (QList<QStringList> {{"system", "Write a short poem about the sea."}, {"user", "What is 2+2?"}}));
    }

    void oneFailedSideDoesNotStopTheOther()
    {
        const CliHome home;
        const QString id = storedRun(home);
        // The first request fails with 401 while the second still answers, so one failed side must
        // not cancel the other.
        server_->enqueue(
            HttpScript::json(401, "Unauthorized", R"({"error":{"message":"Incorrect API key"}})"));
        server_->enqueue(answer({"The sea sings."}));

        const CliRun run = home.run({"compare", id});

        // Exit code 1 reports the failure, yet both headers are printed; the failed side's section
        // is simply empty.
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.out, QByteArray("== Original ==\n== Optimized ==\nThe sea sings.\n"));
        QVERIFY2(run.err.contains("401") && run.err.contains("Incorrect API key"), run.err.constData());
        QVERIFY(!run.output().contains(plainKey));
    }

    // Exit code 2 marks wrong usage, caught before any lookup, and 1 marks a run id that does not
    // exist.
    void wrongUsesStoreNothing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("message");

        QTest::newRow("refine without feedback")
            << QStringList {"refine", "ID"} << 2 << QByteArray("feedback");
        QTest::newRow("refine with blank feedback")
            << QStringList {"refine", "ID", " "} << 2 << QByteArray("Feedback is empty");
        QTest::newRow("compare without id") << QStringList {"compare"} << 2 << QByteArray("history id");
        QTest::newRow("refine an unknown run") << QStringList {"refine", "nope", "shorter"} << 1
                                               << QByteArray("No history record with the id nope");
        QTest::newRow("compare an unknown run")
            << QStringList {"compare", "nope"} << 1 << QByteArray("No history record with the id nope");
    }

    void wrongUsesStoreNothing()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, message);
        const CliHome home;
        storedRun(home);

        const CliRun run = home.run(arguments);

        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.err.contains(message), run.err.constData());
        // A count of one means that none of the wrong uses reached the server.
        QCOMPARE(server_->requests().size(), 1); // the optimization only
        QCOMPARE(history(home).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCliCompare)
#include "tst_clicompare.moc"

// The compare screen's two answers against a real local server: they stream at the same time,
// stop together, fail one by one, and send what each prompt kind needs.
#include "comparecontroller.h"
#include "comparetesting.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::testing;

class TestCompareController : public QObject {
    Q_OBJECT

private slots:
    // A new fixture for each test function, so server scripts, recorded requests and history do
    // not carry over. cleanup destroys it before the next init.
    void init() { f_ = std::make_unique<CompareFixture>(); }
    void cleanup() { f_.reset(); }

    void bothStreamAtOnceAndStopTogether();
    void oneFailureStaysInItsPane();
    void requestsCarryEachPrompt_data();
    void requestsCarryEachPrompt();
    void checksSendNothing_data();
    void checksSendNothing();
    void destroyingClosesBothConnections();
    void sourceFromStoredRunOrHomeResult();

private:
    /// A controller on the stored run, with the configuration chosen.
    std::unique_ptr<CompareController> loaded()
    {
        auto controller = std::make_unique<CompareController>(f_->useCase);
        controller->setRecordId(f_->source.id());
        controller->load();
        // qWaitFor gives up after its default timeout. qFatal stops the whole run, because every
        // caller needs a loaded run.
        if (!QTest::qWaitFor([&] { return !controller->loading(); }) || !controller->found())
            qFatal("the stored run did not load");
        // The configuration is set after loading, so the load cannot replace the chosen id.
        controller->setConfigId(QStringLiteral("cfg-1"));
        return controller;
    }

    std::unique_ptr<CompareFixture> f_;
};

void TestCompareController::bothStreamAtOnceAndStopTogether()
{
    // Both panes are expected to show "first" from this single queued script.
    f_->server.enqueue(answerThenStall({"first"}));
    auto controller = loaded();
    // The spy is created before runBoth, so it sees both the start and the stop.
    QSignalSpy running(controller.get(), &CompareController::runningChanged);

    controller->runBoth();

    QVERIFY(controller->running());
    // Neither answer ends, so both having text means both connections are open together.
    QTRY_VERIFY(controller->original()->text() == "first" && controller->optimized()->text() == "first");
    // One request per pane, no more.
    QCOMPARE(f_->server.requests().size(), 2);
    QCOMPARE(controller->original()->status(), OptimizationStatus::Streaming);
    QCOMPARE(controller->optimized()->status(), OptimizationStatus::Streaming);

    controller->stop();

    // Connections close asynchronously, so the disconnect count is polled until both have closed.
    QTRY_COMPARE(f_->server.disconnects(), 2);
    for (AnswerStream *pane : {controller->original(), controller->optimized()}) {
        QCOMPARE(pane->status(), OptimizationStatus::Cancelled);
        QCOMPARE(pane->errorMessage(), QStringLiteral("Optimization cancelled by user"));
        QCOMPARE(pane->text(), QStringLiteral("first")); // what came stays
    }
    QVERIFY(!controller->running());
    QCOMPARE(running.size(), 2); // started, stopped
    QCOMPARE(f_->historyCount(), 1); // the stored run alone: nothing of a comparison is kept
}

void TestCompareController::oneFailureStaysInItsPane()
{
    // Scripts answer in queue order: the first request to arrive gets the 401, the second the
    // stream. Which pane sends first is not fixed.
    f_->server.enqueue(unauthorized());
    f_->server.enqueue(answerThenStall({"still ", "going"}));
    auto controller = loaded();

    controller->runBoth();

    QTRY_COMPARE(f_->server.requests().size(), 2);
    // The first request to arrive got the 401; its body says which pane sent it.
    const bool originalFailed = CompareFixture::messagesOf(f_->server.requests().first()).first().last()
        == f_->source.originalPrompt();
    AnswerStream *failed = originalFailed ? controller->original() : controller->optimized();
    AnswerStream *other = originalFailed ? controller->optimized() : controller->original();
    QTRY_COMPARE(failed->status(), OptimizationStatus::Error);
    QTRY_COMPARE(other->text(), QStringLiteral("still going"));
    QVERIFY(failed->errorMessage().contains(QStringLiteral("HTTP 401 Unauthorized")));
    QVERIFY(failed->errorMessage().contains(QStringLiteral("Incorrect API key provided")));
    QCOMPARE(other->status(), OptimizationStatus::Streaming);
    QCOMPARE(other->errorMessage(), QString());
    // One pane still streaming keeps the controller running.
    QVERIFY(controller->running());

    controller->stop();

    QCOMPARE(other->status(), OptimizationStatus::Cancelled);
    QCOMPARE(failed->status(), OptimizationStatus::Error); // a finished pane keeps its message
    QVERIFY(failed->errorMessage().contains(QStringLiteral("401")));
}

void TestCompareController::requestsCarryEachPrompt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("testMessage");
    QTest::addColumn<QList<QStringList>>("originalMessages");
    QTest::addColumn<QList<QStringList>>("optimizedMessages");

    // With a user prompt, the test message is not sent. With a system prompt, each prompt goes out
    // as the system message, with the same test message as the user message.
    QTest::newRow("user prompt: each prompt is the user message")
        << userTab << "ignored" << QList<QStringList> {{"user", "A"}} << QList<QStringList> {{"user", "B"}};
    QTest::newRow("system prompt: the same test message under each")
        << systemTab << "What is 2+2?" << QList<QStringList> {{"system", "A"}, {"user", "What is 2+2?"}}
        << QList<QStringList> {{"system", "B"}, {"user", "What is 2+2?"}};
}

void TestCompareController::requestsCarryEachPrompt()
{
    QFETCH(QString, kind);
    QFETCH(QString, testMessage);
    QFETCH(QList<QStringList>, originalMessages);
    QFETCH(QList<QStringList>, optimizedMessages);
    f_->server.enqueue(answer({"ok"}));
    CompareController controller(f_->useCase);
    // Prompts are set directly rather than loaded from a stored run.
    controller.setPrompts(
        QStringLiteral("A"), QStringLiteral("B"), PromptKind::fromName(kind), QStringLiteral("usr-1"));
    controller.setConfigId(QStringLiteral("cfg-1"));
    controller.setTestMessage(testMessage);

    controller.runBoth();

    QTRY_VERIFY(controller.original()->status() == OptimizationStatus::Success
        && controller.optimized()->status() == OptimizationStatus::Success);
    QCOMPARE(f_->server.requests().size(), 2);
    QList<QList<QStringList>> sent;
    for (const test::RecordedRequest &request : f_->server.requests()) {
        // Both panes use the same configuration: its plain key as a Bearer token and its model.
        QCOMPARE(request.header("Authorization"), "Bearer " + plainKey.toUtf8());
        QCOMPARE(QJsonDocument::fromJson(request.body).object().value("model").toString(), "model-x");
        sent.append(CompareFixture::messagesOf(request));
    }
    // contains is used rather than order because the two requests can arrive in either order.
    QVERIFY2(sent.contains(originalMessages) && sent.contains(optimizedMessages), "each prompt sent once");
    QCOMPARE(controller.original()->text(), QStringLiteral("ok"));
}

void TestCompareController::checksSendNothing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("configId");
    QTest::addColumn<QString>("testMessage");
    QTest::addColumn<QString>("message");

    // An empty configuration id fails both panes before anything is sent.
    QTest::newRow("no configuration") << userTab << ""
                                      << ""
                                      << "No API config selected";
    // A test message of only whitespace counts as empty.
    QTest::newRow("system prompt without test message") << systemTab << "cfg-1"
                                                        << "  "
                                                        << "Test message is empty";
}

void TestCompareController::checksSendNothing()
{
    QFETCH(QString, kind);
    QFETCH(QString, configId);
    QFETCH(QString, testMessage);
    QFETCH(QString, message);
    CompareController controller(f_->useCase);
    controller.setPrompts(QStringLiteral("A"), QStringLiteral("B"), PromptKind::fromName(kind), QString());
    controller.setConfigId(configId);
    controller.setTestMessage(testMessage);

    controller.runBoth();

    for (AnswerStream *pane : {controller.original(), controller.optimized()}) {
        QCOMPARE(pane->status(), OptimizationStatus::Error);
        QCOMPARE(pane->errorMessage(), message);
    }
    QVERIFY(!controller.running());
    QCOMPARE(f_->server.requests().size(), 0); // decided within runBoth: no request was made
}

void TestCompareController::destroyingClosesBothConnections()
{
    f_->server.enqueue(answerThenStall({"x"}));
    auto controller = loaded();
    controller->runBoth();
    QTRY_VERIFY(controller->original()->hasText() && controller->optimized()->hasText());

    controller.reset(); // the screen was left

    // Leaving the screen closes both open connections.
    QTRY_COMPARE(f_->server.disconnects(), 2);
    // Destroying the controller stores nothing new either.
    QCOMPARE(f_->historyCount(), 1);
}

void TestCompareController::sourceFromStoredRunOrHomeResult()
{
    auto stored = loaded();
    QCOMPARE(stored->originalPrompt(), f_->source.originalPrompt());
    QCOMPARE(stored->optimizedPrompt(), f_->source.optimizedPrompt());
    QCOMPARE(stored->kind(), userTab);
    QCOMPARE(stored->sourceId(), f_->source.id());
    QCOMPARE(stored->templateId(), QStringLiteral("usr-1"));

    // The home screen's result was stored by the engine: the record with the same prompts is its source.
    CompareController home(f_->useCase);
    // No record id is given. The controller looks up its source among stored runs with the same
    // prompts, which is why it goes through loading.
    home.setPrompts(f_->source.originalPrompt(), f_->source.optimizedPrompt(), PromptKind::UserOptimize,
        QStringLiteral("usr-1"));
    QTRY_VERIFY(!home.loading());
    QCOMPARE(home.sourceId(), f_->source.id());

    // An edited result was never stored.
    CompareController edited(f_->useCase);
    edited.setPrompts(f_->source.originalPrompt(), QStringLiteral("edited"), PromptKind::UserOptimize,
        QStringLiteral("usr-1"));
    QTRY_VERIFY(!edited.loading());
    // With no matching record, the load still counts as found, the source id stays empty, and the
    // given prompts are kept.
    QVERIFY(edited.found());
    QCOMPARE(edited.sourceId(), QString());
    QCOMPARE(edited.optimizedPrompt(), QStringLiteral("edited"));
}

QTEST_GUILESS_MAIN(TestCompareController)
#include "tst_comparecontroller.moc"

// Runs that end early: failures, cancellation, a new run over a running one, disposal. Real HTTP
// streams from a local server, a real database file and a real settings box; the clock is fake.
#include "configuredanswer.h"
#include "enginetesting.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::testing;

// Qt Test calls init and cleanup around every test function and every data row, so each one gets a
// fresh EngineFixture and no queued script, stored record or notifier carries over.
class TestOptimizationInterruptions : public QObject {
    Q_OBJECT

private slots:
    void init() { f_ = std::make_unique<EngineFixture>(); }
    void cleanup() { f_.reset(); }

    void failuresEndInError_data();
    void failuresEndInError();
    void endlessAnswerStopsAtTheLimit();
    void cancellingMidStreamKeepsTheText();
    void cancellingWhenNotRunningChangesNothing_data();
    void cancellingWhenNotRunningChangesNothing();
    void newRunCancelsTheRunningOne();
    void disposingTheScopeClosesTheRequest();

private:
    // Owned here and reset in cleanup, so whatever the fixture holds is torn down before the next
    // init builds a new one.
    std::unique_ptr<EngineFixture> f_;
};

// Each row gives a setup, the script the server plays, the expected error with {host} standing for
// the server's authority, and the partial text that must still be shown after the failure.
void TestOptimizationInterruptions::failuresEndInError_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<test::HttpScript>("script");
    QTest::addColumn<QString>("message"); // {host}: the server's address
    QTest::addColumn<QString>("text");

    // Shared by the three rows that fail on a missing configuration or template; their expected
    // text is empty.
    const auto any = answer({"unused"});
    QTest::newRow("remembered configuration deleted")
        << Setup::DeletedConfig << any << "Exception: API configuration not found"
        << "";
    QTest::newRow("empty configuration id")
        << Setup::EmptyConfigId << any << "Exception: API configuration not found"
        << "";
    QTest::newRow("template deleted") << Setup::MissingTemplate << any << "Exception: Template not found"
                                      << "";
    // A JSON error body: the expected message joins the status code, the reason phrase, the host
    // and the body's error.message.
    QTest::newRow("401") << Setup::Ready
                         << test::HttpScript::json(401, "Unauthorized", R"({"error":{"message":"Bad key"}})")
                         << "Exception: HTTP 401 Unauthorized from {host}: Bad key"
                         << "";
    // Two pieces arrive before the abort, so the error state keeps the partial text "ab".
    QTest::newRow("disconnect mid-stream")
        << Setup::Ready << test::HttpScript::events({roleEvent, contentEvent("a"), contentEvent("b")}).abort()
        << "Exception: The connection to {host} closed before the response was complete"
        << "ab";
    // The body is marked to run until the connection closes, so a reset after the 50 ms pause must
    // be reported as a reset rather than taken as the end of the body.
    QTest::newRow("reset inside a body without length")
        << Setup::Ready
        << test::HttpScript()
               .header("Content-Type", "text/event-stream")
               .untilClose()
               .raw(roleEvent + contentEvent("a") + contentEvent("b"))
               .pause(50)
               .reset()
        << "Exception: The connection to {host} was reset before the response was complete"
        << "ab";
    // A sixteen-digit chunk-size line is rejected as too large; the stall keeps the connection
    // open, so the error can only come from parsing and not from a close.
    QTest::newRow("broken chunk frame mid-stream")
        << Setup::Ready
        << test::HttpScript::events({roleEvent, contentEvent("a")}).raw("FFFFFFFFFFFFFFFF\r\n").stall()
        << "Exception: The response from {host} is not valid HTTP: chunk size too large"
        << "a";
}

// The notifier is made ready before prepare alters its setup, and the recorder is attached
// afterwards, so it records only this run's states.
void TestOptimizationInterruptions::failuresEndInError()
{
    QFETCH(Setup, setup);
    QFETCH(test::HttpScript, script);
    QFETCH(QString, message);
    QFETCH(QString, text);
    f_->readyNotifier();
    f_->prepare(setup);
    OptimizationNotifier &notifier = *f_->notifier;
    f_->server.enqueue(script);
    StateRecorder recorder(notifier);

    f_->optimize(QStringLiteral("p"));
    // QTRY keeps the event loop running while it polls, which lets the HTTP exchange make
    // progress.
    QTRY_COMPARE(notifier.state().status(), OptimizationStatus::Error);

    // Even rows that fail on a missing configuration or template pass through streaming before
    // they reach error.
    QCOMPARE(recorder.statuses(), (QStringList {"loading", "streaming", "error"}));
    QCOMPARE(notifier.state().errorMessage(), message.replace("{host}", f_->server.url().authority()));
    QCOMPARE(notifier.state().optimizedPrompt(), text);
    // Every failure must stop the ticking clock and leave the history empty.
    QVERIFY(!f_->clock->isTicking());
    QCOMPARE(f_->historyCount(), 0);
}

// A server that never stops: the run fails at the answer limit with what came up to it, the
// connection is closed and nothing is stored.
void TestOptimizationInterruptions::endlessAnswerStopsAtTheLimit()
{
    OptimizationNotifier &notifier = f_->readyNotifier();
    // 2^40 is the flood's bound, far beyond the answer limit, so only the limit can end this run.
    f_->server.enqueue(test::HttpScript()
                           .header("Content-Type", "text/event-stream")
                           .flood(contentEvent("abcdefgh"), qint64(1) << 40));
    QSignalSpy closed(&f_->server, &test::FakeHttpServer::clientDisconnected);

    f_->optimize(QStringLiteral("p"));
    // Two minutes is allowed because 4 MiB of text must stream through before the limit is hit.
    QTRY_COMPARE_WITH_TIMEOUT(notifier.state().status(), OptimizationStatus::Error, 120000);

    QCOMPARE(notifier.state().errorMessage(),
        QStringLiteral("Exception: The answer is longer than 4 MiB of text; the run was stopped"));
    // The text is cut to exactly maxAnswerLength characters, and because it ends in "h" the cut
    // falls at the end of a whole eight-character piece.
    QCOMPARE(notifier.state().optimizedText().size(), maxAnswerLength);
    QVERIFY(notifier.state().optimizedText().view().endsWith(u"abcdefghabcdefgh"));
    // The disconnect may already have been recorded when the status changed; if not, wait for it.
    QVERIFY(closed.count() > 0 || closed.wait());
    QCOMPARE(f_->historyCount(), 0);
}

// A stalled stream is cancelled after two pieces: the text "ab" stays, the state shows the fixed
// cancel message, the clock stops, the connection closes and nothing is stored.
void TestOptimizationInterruptions::cancellingMidStreamKeepsTheText()
{
    OptimizationNotifier &notifier = f_->readyNotifier();
    f_->server.enqueue(test::HttpScript::events({roleEvent, contentEvent("a"), contentEvent("b")}).stall());
    QSignalSpy closed(&f_->server, &test::FakeHttpServer::clientDisconnected);
    StateRecorder recorder(notifier);
    f_->optimize(QStringLiteral("p"));
    QTRY_COMPARE(notifier.state().optimizedPrompt(), QStringLiteral("ab"));

    // The checks that follow do not use QTRY, so the cancelled state must already be in place when
    // awaitTask returns.
    awaitTask(notifier.cancelOptimization());

    QCOMPARE(recorder.statuses(), (QStringList {"loading", "streaming", "cancelled"}));
    QCOMPARE(notifier.state().errorMessage(), QStringLiteral("Optimization cancelled by user"));
    QCOMPARE(notifier.state().optimizedPrompt(), QStringLiteral("ab"));
    QVERIFY(!f_->clock->isTicking());
    QVERIFY(closed.count() > 0 || closed.wait());
    QCOMPARE(f_->historyCount(), 0);
}

// A null prompt means no run at all (idle), a single space ends in the blank-prompt error, and "p"
// runs to success.
void TestOptimizationInterruptions::cancellingWhenNotRunningChangesNothing_data()
{
    QTest::addColumn<QString>("prompt"); // null: no run before
    QTest::newRow("idle") << QString();
    QTest::newRow("error") << QStringLiteral(" ");
    QTest::newRow("success") << QStringLiteral("p");
}

void TestOptimizationInterruptions::cancellingWhenNotRunningChangesNothing()
{
    QFETCH(QString, prompt);
    OptimizationNotifier &notifier = f_->readyNotifier();
    f_->server.enqueue(answer({"done"}));
    if (!prompt.isNull()) {
        f_->optimize(prompt);
        QTRY_VERIFY(!notifier.state().isRunning());
    }
    // The snapshot and the spy together require that cancelling outside a run leaves the state
    // equal and emits no stateChanged.
    const OptimizationState before = notifier.state();
    QSignalSpy changes(&notifier, &OptimizationNotifier::stateChanged);

    awaitTask(notifier.cancelOptimization());

    QCOMPARE(notifier.state(), before);
    QCOMPARE(changes.count(), 0);
}

// The first script stalls after "old" and the second answers "new"; starting the second run while
// the first is streaming must cancel the first.
void TestOptimizationInterruptions::newRunCancelsTheRunningOne()
{
    OptimizationNotifier &notifier = f_->readyNotifier();
    f_->server.enqueue(test::HttpScript::events({roleEvent, contentEvent("old")}).stall());
    f_->server.enqueue(answer({"new"}));
    QSignalSpy closed(&f_->server, &test::FakeHttpServer::clientDisconnected);
    StateRecorder recorder(notifier);
    f_->optimize(QStringLiteral("first"));
    // Waiting for "old" makes sure the first run is streaming before the second optimize call.
    QTRY_COMPARE(notifier.state().optimizedPrompt(), QStringLiteral("old"));

    f_->optimize(QStringLiteral("second"));
    QTRY_COMPARE(notifier.state().status(), OptimizationStatus::Success);

    // The first run ends in cancelled before the second starts loading; only the second run
    // reaches success.
    QCOMPARE(recorder.statuses(),
        (QStringList {"loading", "streaming", "cancelled", "loading", "streaming", "success"}));
    QCOMPARE(notifier.state().optimizedPrompt(), QStringLiteral("new"));
    QCOMPARE(notifier.state().originalPrompt(), QStringLiteral("second"));
    QCOMPARE(f_->server.requests().size(), 2);
    // No wait here: by the time the second run has succeeded, the first connection's close must
    // already have been seen.
    QVERIFY(closed.count() > 0);
    // Only the second run's result is stored; the cancelled run leaves no record.
    const QList<HistoryEntity> records = f_->histories();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().optimizedPrompt(), QStringLiteral("new"));
}

// The notifier comes from a child ProviderContainer over the fixture's container rather than from
// readyNotifier, so its lifetime is bound to that scope.
void TestOptimizationInterruptions::disposingTheScopeClosesTheRequest()
{
    f_->addConfig(QStringLiteral("cfg-1"), true);
    f_->addTemplate(QStringLiteral("usr-1"), userTab);
    f_->server.enqueue(test::HttpScript::events({roleEvent, contentEvent("a")}).stall());
    QSignalSpy closed(&f_->server, &test::FakeHttpServer::clientDisconnected);
    auto scope = std::make_unique<ProviderContainer>(std::vector<ProviderOverride> {}, f_->container.get());
    std::weak_ptr<OptimizationNotifier> weak = scope->read(optimizationProvider);
    // A chosen template shows the notifier has finished restoring its selections, so start has a
    // configuration and a template to use.
    QTRY_VERIFY(weak.lock()->state().selectedTemplateId().has_value());
    weak.lock()->start(QStringLiteral("p"));
    QTRY_COMPARE(weak.lock()->state().optimizedPrompt(), QStringLiteral("a"));

    // Dropping the scope must destroy the notifier, since the weak pointer then expires, and must
    // close the request that is still in flight.
    scope.reset();

    QVERIFY(weak.expired());
    QVERIFY(closed.count() > 0 || closed.wait());
}

QTEST_GUILESS_MAIN(TestOptimizationInterruptions)
#include "tst_optimizationinterruptions.moc"

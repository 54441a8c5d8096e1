// Optimization runs end to end: real HTTP streams from a local server, a real database file and a
// real settings box; only the clock is fake, so no test waits for time to pass.
#include "enginetesting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace quorvel;
using namespace quorvel::testing;
using namespace std::chrono_literals;

// Each test function and data row gets its own EngineFixture, built in init and reset in cleanup.
class TestOptimizationNotifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void checksStopBeforeAnyRequest_data();
    void checksStopBeforeAnyRequest();
    void runStreamsToSuccess_data();
    void runStreamsToSuccess();
    void longAnswerInOneBurst();
    void networkResponseTimeMarksTheFirstContent();
    void elapsedTimeTicksEvery100Ms();
    void quickRunEndsWithItsRealTotal_data();
    void quickRunEndsWithItsRealTotal();
    void editingTheResultAfterSuccess();

private:
    std::unique_ptr<EngineFixture> f_;
};

void TestOptimizationNotifier::init()
{
    f_ = std::make_unique<EngineFixture>();
}

void TestOptimizationNotifier::cleanup()
{
    f_.reset();
}

// Each row fails one of the checks that run before any clock or network work; the message column
// is the only change expected in the state.
void TestOptimizationNotifier::checksStopBeforeAnyRequest_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("message");

    // Spaces, a tab and a newline together still count as blank.
    QTest::newRow("blank prompt") << Setup::Ready << " \t\n "
                                  << "Prompt is empty";
    QTest::newRow("no configuration") << Setup::NoEnabledConfig << "p"
                                      << "No API config selected";
    QTest::newRow("tab without template") << Setup::SystemTabWithoutTemplate << "p"
                                          << "No template selected";
}

// The setup alters a notifier that is already ready, and the snapshot is taken after that change.
void TestOptimizationNotifier::checksStopBeforeAnyRequest()
{
    QFETCH(Setup, setup);
    QFETCH(QString, prompt);
    QFETCH(QString, message);
    f_->readyNotifier();
    f_->prepare(setup);
    OptimizationNotifier &notifier = *f_->notifier;
    const OptimizationState before = notifier.state();

    f_->optimize(prompt);

    // copyWith on the earlier state requires a failed check to change only the status and the
    // message, keeping the prompt, selections and times.
    QCOMPARE(
        notifier.state(), before.copyWith({.status = OptimizationStatus::Error, .errorMessage = message}));
    // No clock start and no request show that the checks run before both.
    QCOMPARE(f_->clock->starts(), 0);
    QCOMPARE(f_->server.requests().size(), 0);
}

// Pieces are the content strings of the stream's events, and "\\n" is a JSON escape that arrives
// as a newline. Answers that are only white space, or empty, still end in success but are not
// saved.
void TestOptimizationNotifier::runStreamsToSuccess_data()
{
    QTest::addColumn<QList<QByteArray>>("pieces");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("saved");

    // A multi-byte UTF-8 piece checks that the text is decoded correctly across pieces.
    QTest::newRow("text") << QList<QByteArray> {"Be", QString::fromUtf8(" 清晰").toUtf8(), "."}
                          << QString::fromUtf8("Be 清晰.") << true;
    QTest::newRow("white space only") << QList<QByteArray> {" ", "\\n"} << " \n" << false;
    QTest::newRow("no content") << QList<QByteArray> {} << "" << false;
}

void TestOptimizationNotifier::runStreamsToSuccess()
{
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(QString, text);
    QFETCH(bool, saved);
    OptimizationNotifier &notifier = f_->readyNotifier();
    f_->optimize(QStringLiteral(" ")); // an earlier failure whose message the run clears
    f_->server.enqueue(answer(pieces));
    StateRecorder recorder(notifier);
    std::optional<QFuture<int>> countAtSuccess;
    // Only the first Success state takes the count; later stateChanged signals leave it alone.
    connect(&notifier, &OptimizationNotifier::stateChanged, this, [&] {
        if (notifier.state().status() == OptimizationStatus::Success && !countAtSuccess)
            countAtSuccess = f_->historyCountFuture(); // queued behind any write issued so far
    });
    const QString prompt = QStringLiteral("  Make it better ");
    const qint64 before = QDateTime::currentMSecsSinceEpoch();

    // notifier.optimize is called directly so the returned task can be checked for readiness.
    const QCoro::Task<void> started = notifier.optimize(prompt);

    QVERIFY(started.isReady()); // nothing to cancel: the run starts within the call
    QCOMPARE(recorder.states.size(), 2); // loading, then streaming
    QCOMPARE(recorder.states[1].status(), OptimizationStatus::Streaming);
    // The loading and streaming states differ only in their status.
    QCOMPARE(recorder.states[0], recorder.states[1].copyWith({.status = OptimizationStatus::Loading}));
    const OptimizationState &loading = recorder.states.first();
    QCOMPARE(loading.originalPrompt(), prompt);
    QCOMPARE(loading.optimizedPrompt(), QString());
    QCOMPARE(loading.errorMessage(), QString());
    // The start time is the fake clock's current time, and the elapsed duration starts at zero.
    QCOMPARE(loading.startTime(), std::optional(f_->clock->now()));
    QCOMPARE(loading.networkResponseTime(), std::optional<QDateTime>());
    QCOMPARE(loading.currentDuration(), 0ms);
    // The recorder counts one replacement of the shown result, made when the run starts.
    QCOMPARE(recorder.replaced, 1);
    QVERIFY(f_->clock->isTicking());
    QCOMPARE(f_->clock->interval(), 100ms);

    QTRY_COMPARE(notifier.state().status(), OptimizationStatus::Success);
    QCOMPARE(recorder.statuses(), (QStringList {"loading", "streaming", "success"}));
    QCOMPARE(notifier.state().optimizedPrompt(), text);
    // The appended pieces add up to the final text, so nothing was held back or repeated.
    QCOMPARE(recorder.appended, text);
    // The "no content" row has no result; the white-space row has one but is still not saved.
    QCOMPARE(notifier.state().hasResult(), !text.isEmpty());
    QCOMPARE(notifier.state().errorMessage(), QString());
    QVERIFY(!f_->clock->isTicking());

    // The request: the configuration's endpoint, model and decrypted key, the template's messages.
    QCOMPARE(f_->server.requests().size(), 1);
    const test::RecordedRequest &request = f_->server.requests().first();
    QCOMPARE(request.path, "/v1/chat/completions");
    QCOMPARE(request.header("Authorization"), "Bearer " + plainKey.toUtf8());
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    QCOMPARE(body.value("model").toString(), QStringLiteral("model-x"));
    // The last message is "Improve: " followed by the prompt exactly as entered, with its
    // surrounding spaces kept.
    QCOMPARE(body.value("messages").toArray().last().toObject().value("content").toString(),
        QStringLiteral("Improve: ") + prompt);

    // success was visible before the record was written.
    QVERIFY(countAtSuccess.has_value());
    // A count of zero taken at success shows that the record was written after success became
    // visible.
    QCOMPARE(await(*countAtSuccess), 0);
    const QList<HistoryEntity> records = f_->histories();
    QCOMPARE(records.size(), saved ? 1 : 0);
    if (!saved)
        return;
    const HistoryEntity &record = records.first();
    QCOMPARE(record.originalPrompt(), prompt);
    QCOMPARE(record.optimizedPrompt(), text);
    QCOMPARE(record.type(), userTab);
    QCOMPARE(record.modelKey(), QStringLiteral("cfg-1"));
    QCOMPARE(record.templateId(), QStringLiteral("usr-1"));
    QCOMPARE(record.metadata(), QStringLiteral("{}"));
    // The id is 36 characters, lower case, and a random (version 4) UUID.
    QCOMPARE(record.id().size(), 36);
    QCOMPARE(record.id(), record.id().toLower());
    QCOMPARE(QUuid::fromString(record.id()).version(), QUuid::Random);
    // The timestamp comes from the wall clock, not the fake clock, so it is bounded by real times
    // taken around the run.
    QVERIFY(record.timestamp() >= before && record.timestamp() <= QDateTime::currentMSecsSinceEpoch());
}

void TestOptimizationNotifier::longAnswerInOneBurst()
{
    // Tens of thousands of pieces in one network chunk are handed over without returning to the
    // event loop; they must neither exhaust the stack nor be lost.
    constexpr int pieces = 50000;
    OptimizationNotifier &notifier = f_->readyNotifier();
    // The role event, all 50,000 content events and the done event go into one network chunk.
    QByteArray burst = roleEvent;
    for (int i = 0; i < pieces; ++i)
        burst += "data:{\"choices\":[{\"delta\":{\"content\":\"" + QByteArray::number(i % 10) + "\"}}]}\n";
    test::HttpScript script;
    script.header("Content-Type", "text/event-stream");
    script.chunk(burst + doneEvent);
    f_->server.enqueue(script);
    qsizetype appended = 0;
    connect(&notifier, &OptimizationNotifier::pieceAppended, this,
        [&](const QString &piece) { appended += piece.size(); });

    f_->optimize(QStringLiteral("p"));
    // A longer timeout gives the 50,000 pieces time to pass through.
    QTRY_COMPARE_WITH_TIMEOUT(notifier.state().status(), OptimizationStatus::Success, 60000);

    // Each piece is one digit, so there are 50,000 characters. The digits cycle from 0 to 9, so
    // the head "012345678901" and the tail "789" (pieces 49997 to 49999, taken modulo 10) show the
    // order was kept.
    QCOMPARE(appended, pieces);
    const QString text = notifier.state().optimizedPrompt();
    QCOMPARE(text.size(), pieces);
    QCOMPARE(text.first(12), QStringLiteral("012345678901"));
    QCOMPARE(text.last(3), QStringLiteral("789"));
    QCOMPARE(f_->histories().first().optimizedPrompt(), text);
}

void TestOptimizationNotifier::networkResponseTimeMarksTheFirstContent()
{
    OptimizationNotifier &notifier = f_->readyNotifier();
    test::HttpScript script;
    script.header("Content-Type", "text/event-stream");
    // The keep-alive comment and the role event carry no content, and the pauses make each chunk
    // arrive on its own.
    script.chunk(roleEvent + ": keep-alive\n\n").pause(50).chunk(contentEvent("A")).pause(50);
    script.chunk(contentEvent("B") + doneEvent);
    f_->server.enqueue(script);
    // Time moves on whenever something arrives: the head, then each body chunk.
    std::optional<QDateTime> headAt;
    // The hooks move the fake clock forward 1000 ms each time data arrives, so the head and the
    // first content land at different times.
    f_->network->onHead = [&] {
        f_->clock->advance(1000ms);
        headAt = f_->clock->now();
    };
    f_->network->onBytes = [&] { f_->clock->advance(1000ms); };
    StateRecorder recorder(notifier);

    f_->optimize(QStringLiteral("p"));
    QTRY_COMPARE(notifier.state().status(), OptimizationStatus::Success);

    QVERIFY(headAt.has_value());
    std::optional<QDateTime> firstContentAt;
    // States before any content have no response time; the first state with content sets it.
    for (const OptimizationState &state : recorder.states) {
        if (!state.hasResult()) {
            QCOMPARE(state.networkResponseTime(), std::optional<QDateTime>());
        } else if (!firstContentAt) {
            firstContentAt = state.networkResponseTime();
            QVERIFY(firstContentAt.has_value());
        }
    }
    // Being later than the head shows the response time marks the first content, not the arrival
    // of the headers.
    QVERIFY(*firstContentAt > *headAt);
    QCOMPARE(notifier.state().networkResponseTime(), firstContentAt); // later pieces leave it
    QVERIFY(f_->clock->now() > *firstContentAt);
}

void TestOptimizationNotifier::elapsedTimeTicksEvery100Ms()
{
    OptimizationNotifier &notifier = f_->readyNotifier();
    f_->server.enqueue(test::HttpScript::events({roleEvent, contentEvent("a")}).stall());
    f_->optimize(QStringLiteral("p"));
    // Waiting for the first piece makes the run stream before the recorder is attached, so the
    // recorder sees only tick states.
    QTRY_COMPARE(notifier.state().optimizedPrompt(), QStringLiteral("a"));
    StateRecorder recorder(notifier);

    // Advancing 250 ms fires ticks at 100 and 200 ms, and each tick shows a whole multiple of 100
    // ms rather than the clock's exact time.
    f_->clock->advance(250ms);
    QCOMPARE(recorder.states.size(), 2); // a tick at 100 ms and at 200 ms
    QCOMPARE(recorder.states[0].currentDuration(), 100ms);
    QCOMPARE(notifier.state().currentDuration(), 200ms);
    // The total reaches 305 ms, which passes the 300 ms tick; the shown duration stays at that
    // tick.
    f_->clock->advance(55ms);
    QCOMPARE(notifier.state().currentDuration(), 300ms);

    awaitTask(notifier.cancelOptimization());
    QCOMPARE(notifier.state().currentDuration(), 305ms); // the end takes the exact total once
    f_->clock->advance(1000ms); // no more ticks
    QCOMPARE(notifier.state().currentDuration(), 305ms);
    QCOMPARE(notifier.state().status(), OptimizationStatus::Cancelled);
}

// Success and error end at the 60 ms arrival, while cancel waits 20 ms more and ends at 80 ms.
// Every total is below the first 100 ms tick, so it must come from the exact total taken at the
// end.
void TestOptimizationNotifier::quickRunEndsWithItsRealTotal_data()
{
    QTest::addColumn<test::HttpScript>("script");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("totalMs");

    const QList<QByteArray> startOfAnswer {roleEvent, contentEvent("a")};
    QTest::newRow("success") << answer({"a"}) << "success" << 60;
    QTest::newRow("error") << test::HttpScript::events(startOfAnswer).abort() << "error" << 60;
    QTest::newRow("cancel") << test::HttpScript::events(startOfAnswer).stall() << "cancelled" << 80;
}

void TestOptimizationNotifier::quickRunEndsWithItsRealTotal()
{
    QFETCH(test::HttpScript, script);
    QFETCH(QString, ending);
    QFETCH(int, totalMs);
    OptimizationNotifier &notifier = f_->readyNotifier();
    f_->server.enqueue(script);
    // The answer arrives 60 ms after the start, before the first 100 ms tick.
    bool arrived = false;
    // std::exchange makes only the first arrival move the clock.
    f_->network->onBytes = [&] {
        if (!std::exchange(arrived, true))
            f_->clock->advance(60ms);
    };

    f_->optimize(QStringLiteral("p"));
    if (ending == QLatin1String("cancelled")) {
        QTRY_COMPARE(notifier.state().optimizedPrompt(), QStringLiteral("a"));
        f_->clock->advance(20ms);
        awaitTask(notifier.cancelOptimization());
    }
    // The status is compared by name because the ending column holds a string.
    QTRY_COMPARE(optimizationStatusName(notifier.state().status()), ending);

    const OptimizationState &state = notifier.state();
    QCOMPARE(state.currentDuration(), std::chrono::milliseconds(totalMs));
    // The response time is set at the first content, 60 ms after the start, which is never beyond
    // the total.
    QCOMPARE(state.startTime()->msecsTo(*state.networkResponseTime()), 60); // never above the total
}

void TestOptimizationNotifier::editingTheResultAfterSuccess()
{
    OptimizationNotifier &notifier = f_->readyNotifier();
    f_->server.enqueue(answer({"abc"}));
    f_->optimize(QStringLiteral("p"));
    QTRY_COMPARE(notifier.state().status(), OptimizationStatus::Success);
    const OptimizationState finished = notifier.state();
    QSignalSpy replaced(&notifier, &OptimizationNotifier::optimizedPromptReplaced);

    // Editing replaces the shown result and emits one replaced signal, but the stored record keeps
    // the streamed "abc".
    notifier.updateOptimizedPrompt(QStringLiteral("edited"));

    QCOMPARE(notifier.state(), finished.copyWith({.optimizedPrompt = QStringLiteral("edited")}));
    QCOMPARE(replaced.count(), 1);
    const QList<HistoryEntity> records = f_->histories();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first().optimizedPrompt(), QStringLiteral("abc"));
}

QTEST_GUILESS_MAIN(TestOptimizationNotifier)
#include "tst_optimizationnotifier.moc"

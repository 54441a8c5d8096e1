/*
 * Tests ToastController as the container builds it, with its ToastTimer replaced by a
 * FakeToastTimer. This lets each test set the clock to exact milliseconds. Tests show notices,
 * move the fake clock, and read the current notice and the queue from state(). They check the
 * durations of the shortcuts, one-at-a-time queueing with a full span per notice, and notices that
 * stay until dismissed. They also check dismissal by id, progress updates, request equality, and
 * the properties QML reads. The last two tests build controllers directly: one checks that
 * destruction stops the timer, the other runs a real QtToastTimer on the event loop.
 */
#include "faketoasttimer.h"
#include "toastproviders.h"

#include <QSignalSpy>
#include <QtTest>

using namespace quorvel;
using namespace std::chrono_literals;

namespace {

/// A controller from the container, on a clock the test moves.
struct Fixture {
    // Members are initialised in declaration order. The timer has to exist before scope overrides
    // the provider with it, and scope has to exist before toasts is read from it. The test and the
    // controller then share one clock.
    std::shared_ptr<FakeToastTimer> timer = std::make_shared<FakeToastTimer>();
    ProviderContainer scope {{overrideWithValue<ToastTimer>(toastTimerProvider, timer)}};
    std::shared_ptr<ToastController> toasts = scope.read(toastProvider);

    [[nodiscard]] QString current() const
    {
        return toasts->state().current ? toasts->state().current->message : QStringLiteral("<none>");
    }
};

ToastRequest withId(const QString &id, const QString &message)
{
    // Fields not named keep their defaults, including duration, position and action.
    return {.id = id, .type = ToastType::Info, .message = message};
}

QStringList queuedMessages(const ToastController &toasts)
{
    QStringList messages;
    for (const auto &request : toasts.state().queue)
        messages << request.message;
    return messages;
}

/// What QML reads from a request.
QVariant readProperty(const ToastRequest &request, const char *name)
{
    const QMetaObject &meta = ToastRequest::staticMetaObject;
    // Reads through the gadget's meta-object, as QML does, so the test depends on the Q_PROPERTY
    // names. A misspelled name gives an invalid QVariant, and the compare that follows fails.
    return meta.property(meta.indexOfProperty(name)).readOnGadget(&request);
}

} // namespace

class TestToastController : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shortcutsBuildTheirRequests_data()
    {
        QTest::addColumn<int>("shortcut");
        QTest::addColumn<ToastType::Value>("type");
        QTest::addColumn<int>("durationMs");

        // The first column picks a case of the switch below. Error is the only shortcut with 4000
        // ms; the others use 2500 ms.
        QTest::newRow("success") << 0 << ToastType::Success << 2500;
        QTest::newRow("info") << 1 << ToastType::Info << 2500;
        QTest::newRow("warning") << 2 << ToastType::Warning << 2500;
        QTest::newRow("error stays 4 s") << 3 << ToastType::Error << 4000;
    }

    void shortcutsBuildTheirRequests()
    {
        QFETCH(int, shortcut);
        QFETCH(ToastType::Value, type);
        QFETCH(int, durationMs);
        Fixture f;
        const QString message = QStringLiteral("Saved");
        switch (shortcut) {
        case 0:
            f.toasts->showSuccess(message);
            break;
        case 1:
            f.toasts->showInfo(message);
            break;
        case 2:
            f.toasts->showWarning(message);
            break;
        // Index 3 falls through to default and calls showError.
        default:
            f.toasts->showError(message);
            break;
        }
        // Dereferencing current is valid because a shortcut on an idle controller shows its notice
        // at once, not into the queue.
        const auto &request = *f.toasts->state().current;
        QCOMPARE(request.type, type);
        QCOMPARE(request.position, ToastPosition::top);
        // Shortcuts set neither an id nor a primary action.
        QVERIFY(!request.id && !request.primaryAction);

        // Checks the boundary: for info, the notice is still shown at 2499 ms and gone at exactly
        // 2500 ms.
        f.timer->advance(std::chrono::milliseconds(durationMs - 1));
        QCOMPARE(f.current(), message);
        f.timer->advance(1ms);
        QCOMPARE(f.current(), QStringLiteral("<none>"));
        // With nothing queued, the end of the last notice also stops the timer.
        QVERIFY(!f.timer->isActive());
    }

    void queuedNoticesEachGetTheirFullTime()
    {
        Fixture f;
        QSignalSpy changes(f.toasts.get(), &ToastController::stateChanged);
        f.toasts->showSuccess(QStringLiteral("Copied"));
        f.toasts->showError(QStringLiteral("Failed"));
        f.toasts->showSuccess(QStringLiteral("Copied")); // the same text again is shown again
        // Every show emits stateChanged, queued ones included, and the repeated "Copied" is not
        // merged with the first.
        QCOMPARE(changes.size(), 3);
        QCOMPARE(queuedMessages(*f.toasts), QStringList({"Failed", "Copied"}));

        // Each span counts from the moment its notice becomes current: 2500, then 4000, then 2500.
        const std::pair<std::chrono::milliseconds, QString> timeline[] = {
            {2499ms, "Copied"},
            {2500ms, "Failed"},
            {6499ms, "Failed"},
            {6500ms, "Copied"},
            {8999ms, "Copied"},
            {9000ms, "<none>"},
        };
        for (const auto &[at, message] : timeline) {
            // The timeline holds absolute times, so each step advances by the difference from the
            // clock. The spans trace as follows: Copied runs 0 to 2500, Failed runs 2500 + 4000 =
            // 6500, and Copied runs to 6500 + 2500 = 9000.
            f.timer->advance(at - f.timer->now());
            QCOMPARE(f.current(), message);
        }
        QVERIFY(f.toasts->state().queue.isEmpty());
        // Six changes: three shows plus three moves to the next notice or to none.
        QCOMPARE(changes.size(), 6);
    }

    void zeroDurationStaysUntilDismissed()
    {
        Fixture f;
        bool pressed = false;
        // A duration of 0 ms starts no timer, so the queued "Next" waits behind this notice
        // without limit.
        f.toasts->showAction(QStringLiteral("No available model config, please add one"),
            ToastAction(QStringLiteral("Add Now"), [&pressed] { pressed = true; }), ToastType::Normal, 0ms);
        f.toasts->showSuccess(QStringLiteral("Next"));
        QVERIFY(!f.timer->isActive());

        // An hour on the fake clock still leaves the zero-duration notice in place.
        f.timer->advance(1h);
        QCOMPARE(f.current(), QStringLiteral("No available model config, please add one"));
        // Pressing the action runs it without dismissing the notice.
        f.toasts->state().current->pressPrimaryAction();
        QVERIFY(pressed);
        QVERIFY(f.toasts->hasCurrent());

        f.toasts->dismiss();
        QCOMPARE(f.current(), QStringLiteral("Next"));
        // "Next" becomes current at dismissal and gets its whole 2500 ms from that moment.
        QCOMPARE(f.timer->remaining(), std::optional(2500ms));
    }

    void dismissById_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("queue");
        QTest::addColumn<bool>("notified");

        // Shown: A (id "a"); queued: B ("b"), C (no id), D ("b").
        QTest::newRow("current id") << "a"
                                    << "B" << QStringList {"C", "D"} << true;
        // B and D share id "b", and both leave the queue.
        QTest::newRow("queued id removes every match") << "b"
                                                       << "A" << QStringList {"C"} << true;
        QTest::newRow("unknown id") << "x"
                                    << "A" << QStringList {"B", "C", "D"} << false;
    }

    void dismissById()
    {
        QFETCH(QString, id);
        QFETCH(QString, current);
        QFETCH(QStringList, queue);
        QFETCH(bool, notified);
        Fixture f;
        f.toasts->show(withId("a", "A"));
        f.toasts->show(withId("b", "B"));
        f.toasts->showInfo(QStringLiteral("C"));
        f.toasts->show(withId("b", "D"));
        // After 1000 ms, A has 1500 ms left. That tells a kept timer apart from a restarted one.
        f.timer->advance(1000ms);
        QSignalSpy changes(f.toasts.get(), &ToastController::stateChanged);

        f.toasts->dismiss(id);

        QCOMPARE(f.current(), current);
        QCOMPARE(queuedMessages(*f.toasts), queue);
        QCOMPARE(changes.size(), notified ? 1 : 0);
        // A newly current notice gets its full time; a kept one keeps its running timer.
        QCOMPARE(f.timer->remaining(), std::optional(current == "A" ? 1500ms : 2500ms));
    }

    void dismissWithoutCurrentChangesNothing()
    {
        Fixture f;
        QSignalSpy changes(f.toasts.get(), &ToastController::stateChanged);
        f.toasts->dismiss();
        // The QML entry point with a null id also does nothing when no notice is shown.
        f.toasts->dismissToast(QVariant());
        QCOMPARE(changes.size(), 0);
        // The whole state stays equal to a default ToastState.
        QCOMPARE(f.toasts->state(), ToastState {});
    }

    void progressNoticeFollowsItsUpdates()
    {
        Fixture f;
        f.toasts->showSuccess(QStringLiteral("Saved"));
        // The progress entry is created at 0.0 at once, while the notice itself waits behind
        // "Saved".
        f.toasts->showProgress(QStringLiteral("export"), QStringLiteral("Exporting"));
        QCOMPARE(f.toasts->state().progressMap, (QMap<QString, double> {{"export", 0.0}}));

        // Updates reach the request while it is still in the queue.
        f.toasts->updateProgress(QStringLiteral("export"), 0.4); // still queued
        QCOMPARE(f.toasts->state().queue.first().progress, std::optional(0.4));
        f.timer->advance(2500ms);
        const auto &shown = *f.toasts->state().current;
        QCOMPARE(shown.type, ToastType::Progress);
        QCOMPARE(shown.progress, std::optional(0.4));
        // A progress notice has no timer; only dismissal ends it.
        QVERIFY(!f.timer->isActive()); // stays until the work is done

        QSignalSpy changes(f.toasts.get(), &ToastController::stateChanged);
        // 1.7 is clamped to 1.0 in both the map and the shown request, with a single change
        // signal.
        f.toasts->updateProgress(QStringLiteral("export"), 1.7);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(f.toasts->state().progressMap.value("export"), 1.0);
        QCOMPARE(f.toasts->state().current->progress, std::optional(1.0));

        // Dismissing by the progress key removes both the notice and its map entry.
        f.toasts->dismiss(QStringLiteral("export"));
        QVERIFY(!f.toasts->hasCurrent());
        QVERIFY(f.toasts->state().progressMap.isEmpty());
        // A late update after the notice left leaves no entry behind.
        f.toasts->updateProgress(QStringLiteral("export"), 0.5);
        QVERIFY(f.toasts->state().progressMap.isEmpty());
    }

    void requestsCompareByTypeMessageDurationAndAction()
    {
        const ToastAction add(QStringLiteral("Add Now"), [] {});
        const ToastRequest base {
            .type = ToastType::Normal, .message = "m", .duration = 4000ms, .primaryAction = add};
        auto otherId = base;
        otherId.id = QStringLiteral("x");
        otherId.progress = 0.5;
        auto otherDuration = base;
        otherDuration.duration = std::nullopt;
        auto otherAction = base;
        otherAction.primaryAction = ToastAction(QStringLiteral("Add Now"), [] {});

        // Id and progress are left out of equality. Copies of the same ToastAction compare equal.
        QVERIFY(otherId == base);
        QVERIFY(!(otherDuration == base));
        // Two actions built separately with the same label are unequal, so actions compare by more
        // than their label.
        QVERIFY(!(otherAction == base)); // same label, but another action
    }

    void qmlFacingPropertiesFollowTheState()
    {
        Fixture f;
        f.toasts->showAction(QStringLiteral("Offer"), ToastAction(QStringLiteral("Add Now"), [] {}),
            ToastType::Normal, 4000ms);
        // property() goes through the meta-object, so this checks the names QML binds to.
        QVERIFY(f.toasts->property("hasCurrent").toBool());
        const auto request = f.toasts->property("current").value<ToastRequest>();
        QCOMPARE(readProperty(request, "message").toString(), QStringLiteral("Offer"));
        QCOMPARE(readProperty(request, "durationMs").toInt(), 4000);
        QCOMPARE(readProperty(request, "type").toInt(), int(ToastType::Normal));
        QCOMPARE(readProperty(request, "primaryActionLabel").toString(), QStringLiteral("Add Now"));

        // invokeMethod returns false when the method is not invokable with this argument type, so
        // this checks that dismissToast(QVariant) is callable from QML.
        QVERIFY(QMetaObject::invokeMethod(f.toasts.get(), "dismissToast", Q_ARG(QVariant, QVariant())));
        QVERIFY(!f.toasts->property("hasCurrent").toBool());
    }

    void disposalCancelsThePendingTimer()
    {
        auto timer = std::make_shared<FakeToastTimer>();
        {
            ToastController toasts(timer);
            toasts.showSuccess(QStringLiteral("Saved"));
            QVERIFY(timer->isActive());
        }
        // Destroying the controller stops its pending timer.
        QVERIFY(!timer->isActive());
        timer->advance(10s); // nothing left to call into the destroyed controller
    }

    void qtTimerEndsNoticesOnTheEventLoop()
    {
        // The real timer fires only while the event loop runs, and QTRY_VERIFY spins that loop.
        ToastController toasts(std::make_shared<QtToastTimer>());
        QSignalSpy changes(&toasts, &ToastController::stateChanged);
        toasts.showAction(QStringLiteral("First"), ToastAction(), ToastType::Info, 20ms);
        toasts.showAction(QStringLiteral("Second"), ToastAction(), ToastType::Info, 20ms);
        QTRY_VERIFY(!toasts.hasCurrent());
        // Four changes: two shows, then the end of each notice after its 20 ms.
        QCOMPARE(changes.size(), 4);
    }
};

QTEST_GUILESS_MAIN(TestToastController)
#include "tst_toastcontroller.moc"

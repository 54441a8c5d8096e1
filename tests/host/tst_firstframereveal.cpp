#include "firstframereveal.h"

#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

using namespace quorvel::host;
using namespace std::chrono_literals;

namespace {

// Records what the veil sees, so a test can tell when the window was covered and uncovered.
struct VeilLog {
    int covers = 0;
    int uncovers = 0;
    bool visibleWhenCovered = true;
    int framesBeforeUncover = -1;
};

} // namespace

class TestFirstFrameReveal : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void coversBeforeShowingAndUncoversOnceAfterTheFirstFrame()
    {
        QQuickView view;
        view.resize(64, 48);
        QSignalSpy frames(&view, &QQuickWindow::frameSwapped);
        VeilLog log;
        WindowVeil veil {[&log](QWindow &window) {
                             ++log.covers;
                             log.visibleWhenCovered = window.isVisible();
                         },
            [&log, &frames](QWindow &) {
                ++log.uncovers;
                log.framesBeforeUncover = int(frames.count());
            }};
        // A long fallback: only a frame may lift the veil here.
        FirstFrameReveal reveal(view, veil, 1h);
        QSignalSpy revealed(&reveal, &FirstFrameReveal::revealed);

        reveal.show();
        QCOMPARE(log.covers, 1);
        QVERIFY(!log.visibleWhenCovered);
        QVERIFY(view.isVisible()); // shown, or it would never render
        QVERIFY(!reveal.isRevealed());

        QVERIFY(revealed.wait(5000));
        QVERIFY(log.framesBeforeUncover >= 1);

        // Later frames (each queued from the render thread) must not uncover again.
        for (int i = 0; i < 3; ++i) {
            const auto before = frames.count();
            view.update();
            QTRY_VERIFY(frames.count() > before);
        }
        QCoreApplication::processEvents();
        QCOMPARE(log.uncovers, 1);
        QCOMPARE(revealed.count(), 1);
    }

    void opacityVeilHidesUntilRevealed()
    {
        QQuickView view;
        view.resize(64, 48);
        FirstFrameReveal reveal(view, WindowVeil::byOpacity(), 1h);
        reveal.show();
        QCOMPARE(view.opacity(), 0.0);
        QTRY_VERIFY(reveal.isRevealed());
        QCOMPARE(view.opacity(), 1.0);
    }

    void fallbackRevealsAWindowThatDrawsNoFrame()
    {
        // No frame can come: the window is never shown to the render loop. The fallback must
        // still lift the veil, once.
        QQuickView view;
        QSignalSpy frames(&view, &QQuickWindow::frameSwapped);
        int uncovers = 0;
        FirstFrameReveal reveal(view, {[](QWindow &) {}, [&uncovers](QWindow &) { ++uncovers; }}, 50ms);
        QSignalSpy revealed(&reveal, &FirstFrameReveal::revealed);
        reveal.show();
        view.hide();
        QVERIFY(revealed.wait(5000));
        QCOMPARE(frames.count(), 0);
        QCOMPARE(uncovers, 1);
    }
};

QTEST_MAIN(TestFirstFrameReveal)
#include "tst_firstframereveal.moc"

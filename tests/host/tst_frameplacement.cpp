/*
 * Checks the frame-placement arithmetic through a table of cases. Each row gives a DPI, the
 * window's frame margins and the monitor's work area, and expects the outer frame rectangle plus
 * the client rectangle inside it. The `_data` slot fills the rows, and the test slot runs
 * `placeFrame` on each row through `QFETCH`. The `toString` specialisation lets `QCOMPARE` print
 * both rectangles when they differ.
 */
#include "frameplacement.h"

#include <QtTest>

using namespace quorvel::host;

// The row values are stored in `QVariant`s, so `QTest::addColumn` and `QFETCH` need these types
// registered.
Q_DECLARE_METATYPE(PixelRect)
Q_DECLARE_METATYPE(FrameMargins)

namespace QTest {
// QTest takes the returned buffer and frees it with `delete[]`, which matches the allocation made
// by `qstrdup`. The output has the form "x,y widthxheight".
template <> char *toString(const PixelRect &rect)
{
    return qstrdup(QByteArray::number(rect.x) + ',' + QByteArray::number(rect.y) + ' '
        + QByteArray::number(rect.width) + 'x' + QByteArray::number(rect.height));
}
} // namespace QTest

class TestFramePlacement : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void placesTheOuterFrame_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<FrameMargins>("margins");
        QTest::addColumn<PixelRect>("workArea");
        QTest::addColumn<PixelRect>("frame");
        QTest::addColumn<PixelRect>("client");

        // Margins as Windows 10 reports them for an overlapped window: resize border on three
        // sides, border and caption on top.
        const FrameMargins at100 {8, 31, 8, 8};
        const FrameMargins at150 {11, 45, 11, 11};
        const FrameMargins at200 {16, 61, 16, 16};
        const PixelRect fullHd {0, 0, 1920, 1040};

        // Worked case: the client is the frame minus the margins. x = 10+8 = 18, y = 10+31 = 41,
        // width = 1280-8-8 = 1264, height = 720-31-8 = 681.
        QTest::newRow("100 %") << 96 << at100 << fullHd << PixelRect {10, 10, 1280, 720}
                               << PixelRect {18, 41, 1264, 681};
        // At 144 DPI the frame scales by 1.5, from (10,10) 1280x720 to (15,15) 1920x1080. The
        // client is 15+11 = 26, 15+45 = 60, 1920-22 = 1898 and 1080-56 = 1024.
        QTest::newRow("150 %") << 144 << at150 << PixelRect {0, 0, 2880, 1560}
                               << PixelRect {15, 15, 1920, 1080} << PixelRect {26, 60, 1898, 1024};
        QTest::newRow("200 %") << 192 << at200 << PixelRect {0, 0, 3840, 2080}
                               << PixelRect {20, 20, 2560, 1440} << PixelRect {36, 81, 2528, 1363};
        // 12.5 and 1600 x 900: products are cut, not rounded.
        QTest::newRow("125 % cuts to integers")
            << 120 << FrameMargins {9, 38, 9, 9} << fullHd << PixelRect {12, 12, 1600, 900}
            << PixelRect {21, 50, 1582, 853};
        // A top task bar makes the work area start at y 40. The frame lands at y 40 rather than
        // 10+40, so the work area's edge wins over the scaled offset.
        QTest::newRow("task bar on top moves the frame down")
            << 96 << at100 << PixelRect {0, 40, 1920, 1040} << PixelRect {10, 40, 1280, 720}
            << PixelRect {18, 71, 1264, 681};
        QTest::newRow("tall task bar on top at 150 %")
            << 144 << at150 << PixelRect {0, 72, 2880, 1488} << PixelRect {15, 72, 1920, 1080}
            << PixelRect {26, 117, 1898, 1024};
        // The left edge behaves the same way: the frame's x becomes 62, while y keeps the unscaled
        // offset of 10.
        QTest::newRow("task bar on the left moves the frame right")
            << 96 << at100 << PixelRect {62, 0, 1858, 1080} << PixelRect {62, 10, 1280, 720}
            << PixelRect {70, 41, 1264, 681};
        QTest::newRow("task bar at the bottom changes nothing")
            << 96 << at100 << PixelRect {0, 0, 1920, 1000} << PixelRect {10, 10, 1280, 720}
            << PixelRect {18, 41, 1264, 681};
        // The margins need 1400 horizontally and 800 vertically, more than 1280x720. Both client
        // sizes clamp to 0, yet the origin still moves to 10+700 and 10+400.
        QTest::newRow("margins wider than the frame leave an empty client")
            << 96 << FrameMargins {700, 400, 700, 400} << fullHd << PixelRect {10, 10, 1280, 720}
            << PixelRect {710, 410, 0, 0};
    }

    void placesTheOuterFrame()
    {
        QFETCH(int, dpi);
        QFETCH(FrameMargins, margins);
        QFETCH(PixelRect, workArea);
        QFETCH(PixelRect, frame);
        QFETCH(PixelRect, client);

        const FramePlacement placement = placeFrame(dpi, margins, workArea);
        QCOMPARE(placement.frame, frame);
        QCOMPARE(placement.client, client);
    }
};

// No application object is created, so the placement must not depend on one.
QTEST_APPLESS_MAIN(TestFramePlacement)
#include "tst_frameplacement.moc"

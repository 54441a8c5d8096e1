#include "glowfield.h"

#include <QTest>

using namespace quorvel;

/// @brief The page background's picture: the base colour, and each glow strongest at its
/// alignment point and gone at its radius.
class TestGlowField : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void paintsGlowsWhereTheyLie_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("point"); // logical pixels
        QTest::addColumn<qreal>("glowShare"); // of the glow's colour over the base

        // 200 x 100, one glow at (0, -1): the top edge's middle, radius 0.5 x 100 = 50.
        for (const qreal scale : {1.0, 2.0}) {
            const QByteArray at = QByteArray::number(scale) + "x ";
            QTest::newRow(at + "centre") << scale << QPointF(100, 0) << 0.5;
            QTest::newRow(at + "half the radius") << scale << QPointF(100, 25) << 0.25;
            QTest::newRow(at + "beyond the radius") << scale << QPointF(100, 60) << 0.0;
            QTest::newRow(at + "far corner") << scale << QPointF(0, 99) << 0.0;
        }
    }

    void paintsGlowsWhereTheyLie()
    {
        QFETCH(qreal, scale);
        QFETCH(QPointF, point);
        QFETCH(qreal, glowShare);
        const QColor base(0xF5, 0xF7, 0xFA);
        const QColor glow(0x20, 0x40, 0xE0);
        GlowField field;
        field.setColor(base);
        field.setGlows({QVariantMap {{QStringLiteral("color"), glow}, {QStringLiteral("strength"), 0.5},
            {QStringLiteral("radius"), 0.5}, {QStringLiteral("alignX"), 0.0},
            {QStringLiteral("alignY"), -1.0}}});

        const QImage image = field.paint(QSize(qRound(200 * scale), qRound(100 * scale)), scale);
        QVERIFY(!image.hasAlphaChannel());
        const QColor seen = image.pixelColor((point * scale).toPoint());
        const auto expected = [&](int b, int g) { return b + (g - b) * glowShare; };
        QVERIFY2(qAbs(seen.red() - expected(base.red(), glow.red())) <= 3, qPrintable(seen.name()));
        QVERIFY2(qAbs(seen.green() - expected(base.green(), glow.green())) <= 3, qPrintable(seen.name()));
        QVERIFY2(qAbs(seen.blue() - expected(base.blue(), glow.blue())) <= 3, qPrintable(seen.name()));
    }
};

QTEST_GUILESS_MAIN(TestGlowField)
#include "tst_glowfield.moc"

#include "streamingtextmodel.h"

#include <QSignalSpy>
#include <QtTest>

using quorvel::StreamingTextModel;

namespace {

// Emits pieces like the engine does.
class PieceSource : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void pieceAppended(const QString &piece);
};

QStringList rowsOf(const StreamingTextModel &model)
{
    QStringList rows;
    for (int i = 0; i < model.rowCount(); ++i)
        rows.append(model.data(model.index(i), StreamingTextModel::LineRole).toString());
    return rows;
}

} // namespace

class TestStreamingTextModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rowsFollowParagraphsAndLength_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one paragraph over pieces") << QStringList {"Hel", "lo"} << QStringList {"Hello"};
        QTest::newRow("break inside a piece") << QStringList {"ab\ncd", "e"} << QStringList {"ab", "cde"};
        QTest::newRow("break at a piece's end")
            << QStringList {"ab\n", "\n", "c"} << QStringList {"ab", "", "c"};
        QTest::newRow("trailing break opens a row") << QStringList {"ab\n"} << QStringList {"ab", ""};
        // Rows are cut at 8 characters here.
        QTest::newRow("long paragraph cut")
            << QStringList {"0123456789", "abcdefg"} << QStringList {"01234567", "89abcdef", "g"};
    }

    void rowsFollowParagraphsAndLength()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QStringList, rows);
        PieceSource source;
        StreamingTextModel model;
        model.setProperty("rowLength", 8);
        model.setSource(&source);
        model.setFollowing(true);
        for (const QString &piece : pieces)
            Q_EMIT source.pieceAppended(piece);
        model.flush();
        QCOMPARE(rowsOf(model), rows);
        QCOMPARE(model.characterCount(), pieces.join(QString()).size());
    }

    void piecesWaitForTheDrawnFrame()
    {
        PieceSource source;
        StreamingTextModel model;
        model.setProperty("minimumInterval", 0);
        model.setSource(&source);
        model.setFollowing(true);
        QSignalSpy flushed(&model, &StreamingTextModel::flushed);
        Q_EMIT source.pieceAppended("a");
        QVERIFY(flushed.wait(1000));
        // Until the frame showing "a" is drawn, more pieces gather.
        Q_EMIT source.pieceAppended("b");
        Q_EMIT source.pieceAppended("c");
        QTest::qWait(30);
        QCOMPARE(flushed.size(), 1);
        model.frameDrawn();
        QVERIFY(flushed.wait(1000));
        QCOMPARE(flushed.size(), 2);
        QCOMPARE(rowsOf(model), QStringList {"abc"});
        // Without a frame the pieces still arrive, a little later.
        Q_EMIT source.pieceAppended("d");
        QVERIFY(flushed.wait(1000));
        QCOMPARE(rowsOf(model), QStringList {"abcd"});
    }

    void notFollowingIgnoresPiecesAndResetReplaces()
    {
        PieceSource source;
        StreamingTextModel model;
        model.setSource(&source);
        Q_EMIT source.pieceAppended("ignored");
        model.flush();
        QCOMPARE(model.rowCount(), 0);
        model.setFollowing(true);
        Q_EMIT source.pieceAppended("pending");
        model.reset("fresh\ntext");
        model.flush();
        QCOMPARE(rowsOf(model), (QStringList {"fresh", "text"}));
    }
};

QTEST_MAIN(TestStreamingTextModel)
#include "tst_streamingtextmodel.moc"

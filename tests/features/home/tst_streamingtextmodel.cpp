/*
 * Drives StreamingTextModel with fake sources that emit text through a pieceAppended signal, and
 * checks the rows it builds. A source is attached with setSource and its pieces count only after
 * setFollowing(true). Pieces then wait until flush is called, a frame is drawn, or some time
 * passes. After that, rowCount and data with LineRole give the rows. One fake source also
 * implements GrowingText, so the model can read text back from it through textSlice instead of
 * keeping a copy.
 */
#include "growingtext.h"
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

// Keeps the text and lends it, like the engine.
class LendingSource : public PieceSource, public quorvel::GrowingText {
    Q_OBJECT
public:
    QString text;
    void append(const QString &piece)
    {
        text += piece;
        Q_EMIT pieceAppended(piece);
    }
    // The model asks for slices by offset; mid clips a slice that runs past the end instead of
    // failing.
    [[nodiscard]] QString textSlice(qsizetype from, qsizetype length) const override
    {
        return text.mid(from, length);
    }
};

// The model follows `source` with rows cut at `rowLength`.
void follow(StreamingTextModel &model, QObject &source, int rowLength)
{
    // Set by name through the Qt property system, before any piece can arrive.
    model.setProperty("rowLength", rowLength);
    model.setSource(&source);
    model.setFollowing(true);
}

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
    // Rows are cut at `rowLength` characters and end with a paragraph once they hold a quarter
    // of that (2 characters at 8).
    void rowsFollowParagraphsAndLength_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<int>("rowLength");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("one paragraph over pieces") << QStringList {"Hel", "lo"} << 8 << QStringList {"Hello"};
        QTest::newRow("break inside a piece")
            << QStringList {"ab\ncd", "e"} << 8 << QStringList {"ab", "cde"};
        // The first break ends row "ab"; the second break, arriving as a piece of its own, opens
        // the next row, which then gets "c".
        QTest::newRow("break at a piece's end")
            << QStringList {"ab\n", "\n", "c"} << 8 << QStringList {"ab", "\nc"};
        QTest::newRow("trailing break opens a row") << QStringList {"ab\n"} << 8 << QStringList {"ab", ""};
        // 17 characters at 8 per row give rows of 8, 8 and 1, wherever one piece ended.
        QTest::newRow("long paragraph cut")
            << QStringList {"0123456789", "abcdefg"} << 8 << QStringList {"01234567", "89abcdef", "g"};
        // At 16 the first break stays inside the row and the second ends it, giving "a\nb" and
        // "cd\ne".
        QTest::newRow("short paragraphs share a row")
            << QStringList {"a\nb\ncd", "\ne"} << 16 << QStringList {"a\nb", "cd\ne"};
    }

    void rowsFollowParagraphsAndLength()
    {
        QFETCH(QStringList, pieces);
        QFETCH(int, rowLength);
        QFETCH(QStringList, rows);
        PieceSource source;
        StreamingTextModel model;
        follow(model, source, rowLength);
        for (const QString &piece : pieces)
            Q_EMIT source.pieceAppended(piece);
        model.flush();
        QCOMPARE(rowsOf(model), rows);
        // Counts every character received, including breaks that end a row and so appear in no row
        // text: "ab\ncd" plus "e" counts 6.
        QCOMPARE(model.characterCount(), pieces.join(QString()).size());
    }

    // A source that lends its text is read where the rows lie: the model keeps none of it.
    void lentTextIsReadWhereTheRowsLie()
    {
        LendingSource source;
        StreamingTextModel model;
        follow(model, source, 8);
        source.append("one\ntw");
        source.append("o");
        model.flush();
        QCOMPARE(rowsOf(model), (QStringList {"one", "two"}));
        // The text changes with no new piece, yet data returns the change, so rows are read
        // through textSlice on each call.
        source.text.replace(u'o', u'0');
        QCOMPARE(rowsOf(model), (QStringList {"0ne", "tw0"}));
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
        // The event loop runs for 30 ms without frameDrawn, and the spy must still hold only the
        // first flush.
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
        // Not following yet, so this piece is dropped, not kept for later.
        Q_EMIT source.pieceAppended("ignored");
        model.flush();
        QCOMPARE(model.rowCount(), 0);
        model.setFollowing(true);
        Q_EMIT source.pieceAppended("pending");
        // reset replaces "pending", which was received but never flushed, so only the reset text
        // shows.
        model.reset("fresh\ntext");
        model.flush();
        QCOMPARE(rowsOf(model), QStringList {"fresh\ntext"});
    }
};

QTEST_MAIN(TestStreamingTextModel)
#include "tst_streamingtextmodel.moc"

/*
 * Checks two presentation helpers against table rows. HistoryDiff::segments splits an original and
 * an optimized prompt into runs of kept, deleted and inserted text. HistoryListModel::highlighted
 * turns a record's text into escaped rich text with the matched terms marked. Segments are
 * compared as whole lists, so both the run boundaries and the run order are checked.
 */
#include "presentation/historydiff.h"
#include "presentation/historylistmodel.h"

#include <QTest>

using namespace quorvel;

using Segments = QList<HistoryDiff::Segment>;
// Registers the segment list as a metatype so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Segments)

namespace {

constexpr auto same = HistoryDiff::Kind::Same;
constexpr auto deleted = HistoryDiff::Kind::Deleted;
constexpr auto inserted = HistoryDiff::Kind::Inserted;

} // namespace

namespace quorvel {
// QCOMPARE prints failing values through a toString found in the value's namespace. Each segment
// prints as its kind sign and text, such as -[quick]. qstrdup returns a heap copy because QTest
// frees the returned string with delete[].
char *toString(const HistoryDiff::Segment &segment)
{
    const char *kind = segment.kind == same ? "=" : segment.kind == deleted ? "-" : "+";
    return qstrdup(QStringLiteral("%1[%2]").arg(QLatin1String(kind), segment.text).toUtf8().constData());
}
} // namespace quorvel

class TestHistoryDiff : public QObject {
    Q_OBJECT

private slots:
    void segments_data();
    void segments();
    void highlightsTermsAsEscapedText_data();
    void highlightsTermsAsEscapedText();
};

void TestHistoryDiff::segments_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("optimized");
    QTest::addColumn<Segments>("expected");

    QTest::newRow("identical") << QStringLiteral("写一首诗 about spring")
                               << QStringLiteral("写一首诗 about spring")
                               << Segments {{same, QStringLiteral("写一首诗 about spring")}};
    QTest::newRow("completely different: one deletion, one insertion")
        << QStringLiteral("你好") << QStringLiteral("再见")
        << Segments {{deleted, QStringLiteral("你好")}, {inserted, QStringLiteral("再见")}};
    // Latin text differs by whole words: quick and quiet share "qui" but come out as one deleted
    // and one inserted word.
    QTest::newRow("Latin text changes by whole words")
        << QStringLiteral("the quick fox") << QStringLiteral("the quiet fox")
        << Segments {{same, QStringLiteral("the ")}, {deleted, QStringLiteral("quick")},
               {inserted, QStringLiteral("quiet")}, {same, QStringLiteral(" fox")}};
    // Chinese text is compared per character, so only the added 很 is an insertion, between two
    // kept runs.
    QTest::newRow("Chinese text changes by characters")
        << QStringLiteral("今天天气好") << QStringLiteral("今天天气很好")
        << Segments {{same, QStringLiteral("今天天气")}, {inserted, QStringLiteral("很")},
               {same, QStringLiteral("好")}};
    QTest::newRow("an empty original is all inserted")
        << QString() << QStringLiteral("new text") << Segments {{inserted, QStringLiteral("new text")}};
}

void TestHistoryDiff::segments()
{
    QFETCH(QString, original);
    QFETCH(QString, optimized);
    QFETCH(Segments, expected);

    QCOMPARE(HistoryDiff::segments(original, optimized), expected);
}

void TestHistoryDiff::highlightsTermsAsEscapedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("expected");

    // Matching ignores case but keeps the text's own spelling inside each mark, and it marks every
    // occurrence.
    QTest::newRow("any case, every occurrence")
        << QStringLiteral("Copy the copy") << QStringList {"COPY"}
        << QStringLiteral(
               "<b><font color=\"#ff0000\">Copy</font></b> the <b><font color=\"#ff0000\">copy</font></b>");
    QTest::newRow("markup in the prompt stays text")
        << QStringLiteral("<b>文案</b>") << QStringList {"文案"}
        << QStringLiteral("&lt;b&gt;<b><font color=\"#ff0000\">文案</font></b>&lt;/b&gt;");
    // 营销文 covers the first three characters and 文案 the last two. The spans overlap on 文, so they
    // merge into one marked run.
    QTest::newRow("overlapping terms mark one run")
        << QStringLiteral("营销文案") << QStringList {"营销文", "文案"}
        << QStringLiteral("<b><font color=\"#ff0000\">营销文案</font></b>");
    // With no terms, the text is only HTML-escaped.
    QTest::newRow("no terms") << QStringLiteral("a & b") << QStringList {} << QStringLiteral("a &amp; b");
}

void TestHistoryDiff::highlightsTermsAsEscapedText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, terms);
    QFETCH(QString, expected);

    QCOMPARE(HistoryListModel::highlighted(text, terms, QColor(Qt::red)), expected);
}

QTEST_GUILESS_MAIN(TestHistoryDiff)
#include "tst_historydiff.moc"

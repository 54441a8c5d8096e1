// The engine's state value: copies that share the growing answer must still behave as immutable values.
#include "optimizationstate.h"

#include <QTest>

// Registers OptimizedText with Qt's meta-type system so that QTest::addColumn and QFETCH can carry
// it in the rows of textEquality.
Q_DECLARE_METATYPE(quorvel::OptimizedText)

using namespace quorvel;
using namespace std::chrono_literals;

// Treats OptimizedText and OptimizationState as values: appended and copyWith return new objects
// and leave their source as it was, even when later values grow from an older one.
class TestOptimizationState : public QObject {
    Q_OBJECT

private slots:
    // Builds a chain of appends from an empty value, reads one value midway, then appends twice to
    // that same "Hello" value, and checks that every value still reads its own text.
    void olderTextsKeepTheirPrefix()
    {
        const OptimizedText empty;
        // Two appends in a row: empty gives "Hel", which gives "Hello"; each call returns a new
        // value, and empty stays empty.
        const OptimizedText hello = empty.appended(u"Hel").appended(u"lo");
        // Read before any later append, then compared below with "Hello", to show that a read
        // followed by more appends disturbs neither the read string nor the value.
        const QString materialised = hello.toString();
        const OptimizedText world = hello.appended(u", world");
        // Appending to an older value must neither change the newer one nor the older one.
        const OptimizedText branch = hello.appended(u"!");

        QCOMPARE(empty.toString(), QString());
        QCOMPARE(materialised, QStringLiteral("Hello"));
        QCOMPARE(hello.toString(), QStringLiteral("Hello"));
        QCOMPARE(world.toString(), QStringLiteral("Hello, world"));
        QCOMPARE(branch.toString(), QStringLiteral("Hello!"));
        // Appending "." to world yields a new value; the next check confirms that world itself
        // still reads "Hello, world".
        QCOMPARE(world.appended(u".").toString(), QStringLiteral("Hello, world."));
        QCOMPARE(world.toString(), QStringLiteral("Hello, world"));
    }

    // The rows pair values built in different ways, so equality must depend on the text alone and
    // not on how the value was built.
    void textEquality_data()
    {
        QTest::addColumn<OptimizedText>("a");
        QTest::addColumn<OptimizedText>("b");
        QTest::addColumn<bool>("equal");

        const OptimizedText ab = OptimizedText().appended(u"a").appended(u"b");
        // Two appends, "a" then "b", against one constructor call with "ab": the text is the same,
        // so the values are equal.
        QTest::newRow("separately built") << ab << OptimizedText(QStringLiteral("ab")) << true;
        // ab against ab with "c" appended: the second begins with the first's text but is one
        // character longer, so they differ.
        QTest::newRow("prefix of one buffer") << ab << ab.appended(u"c") << false;
        QTest::newRow("same length, other text") << ab << OptimizedText(QStringLiteral("ax")) << false;
        // A default-constructed value and one built from a null QString must compare equal.
        QTest::newRow("both empty") << OptimizedText() << OptimizedText(QString()) << true;
    }

    // Both a == b and b == a are checked, so a comparison that holds in one direction only fails
    // the row.
    void textEquality()
    {
        QFETCH(OptimizedText, a);
        QFETCH(OptimizedText, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
    }

    // Empty and whitespace-only texts count as blank; any other character makes the text
    // non-blank, even when spaces surround it.
    void isBlank_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("white space") << QStringLiteral(" \n\t ") << true;
        QTest::newRow("text inside white space") << QStringLiteral(" x ") << false;
    }

    void isBlank()
    {
        QFETCH(QString, text);
        QFETCH(bool, blank);
        // The text goes in through appended on an empty value rather than through the constructor,
        // so isBlank is checked on a value built by appending.
        QCOMPARE(OptimizedText().appended(text).isBlank(), blank);
    }

    void copyWithKeepsWhatIsNotGiven()
    {
        const QDateTime start = QDateTime::fromMSecsSinceEpoch(1000);
        // Sets every field once; under C++20 designated initialisers must follow the declaration
        // order of the argument type's fields, so this list keeps that order.
        const OptimizationState full = OptimizationState().copyWith({
            .status = OptimizationStatus::Streaming,
            .originalPrompt = QStringLiteral("p"),
            .optimizedPrompt = QStringLiteral("o"),
            .errorMessage = QStringLiteral("e"),
            .currentTab = QStringLiteral("systemOptimize"),
            .selectedApiConfigId = QStringLiteral("c"),
            .selectedTemplateId = QStringLiteral("t"),
            .startTime = start,
            .networkResponseTime = start.addMSecs(5),
            .currentDuration = 300ms,
        });

        // An empty argument gives no field, so the copy must equal full.
        QCOMPARE(full.copyWith({}), full);
        // Changing only currentDuration from 300 ms to 400 ms must make the states differ, so
        // equality takes the duration into account.
        QVERIFY(full.copyWith({.currentDuration = 400ms}) != full);
        // Setting the duration back to 300 ms gives a state equal to full again.
        QCOMPARE(full.copyWith({.currentDuration = 400ms}).copyWith({.currentDuration = 300ms}), full);
        // full, with optimized prompt "o", reports a result; a default state does not.
        QVERIFY(full.hasResult());
        QVERIFY(!OptimizationState().hasResult());
        // A default state starts on the "userOptimize" tab with status Idle.
        QCOMPARE(OptimizationState().currentTab(), QStringLiteral("userOptimize"));
        QCOMPARE(OptimizationState().status(), OptimizationStatus::Idle);
    }

    // A clear flag empties its field even when the same copyWith call also gives a value for it; a
    // field without a clear flag keeps its earlier value.
    void clearFlagsWinOverGivenValues()
    {
        const OptimizationState full = OptimizationState().copyWith({
            .errorMessage = QStringLiteral("e"),
            .selectedApiConfigId = QStringLiteral("c"),
            .selectedTemplateId = QStringLiteral("t"),
            .networkResponseTime = QDateTime::fromMSecsSinceEpoch(1),
        });

        // Each clear flag comes with a competing value ("kept?" or time 2) to show that the flag
        // takes priority.
        const OptimizationState cleared = full.copyWith({
            .errorMessage = QStringLiteral("kept?"),
            .selectedTemplateId = QStringLiteral("kept?"),
            .networkResponseTime = QDateTime::fromMSecsSinceEpoch(2),
            .clearError = true,
            .clearTemplateId = true,
            .clearNetworkResponseTime = true,
        });

        // The error message is a plain QString and clears to an empty string, while the template
        // id and the response time clear to empty values.
        QCOMPARE(cleared.errorMessage(), QString());
        QVERIFY(!cleared.selectedTemplateId());
        QVERIFY(!cleared.networkResponseTime());
        // No clear flag and no new value were given for the API config id, so "c" from full
        // survives.
        QCOMPARE(cleared.selectedApiConfigId(), std::optional<QString>(QStringLiteral("c")));
    }
};

QTEST_GUILESS_MAIN(TestOptimizationState)
#include "tst_optimizationstate.moc"

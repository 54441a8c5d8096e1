/*
 * Checks the template content codec. parse turns JSON text into an ordered list of role and
 * content items, or into an empty list if anything in it is malformed. fromTexts writes trimmed
 * system and user texts as compact JSON that parses back to the same texts. buildMessages replaces
 * the placeholder with the prompt literally. The entity's contentItems and buildMessages are
 * checked against the same expectations, and a seeded mutation run feeds parse broken text and
 * checks that everything it accepts survives encode and parse unchanged.
 */
#include "data/templatecontent.h"
#include "data/templateentity.h"

#include <QTest>

#include <random>

using namespace quorvel;

using Items = QList<TemplateContentItem>;
// Registered so that lists of items can be used as QTest data columns.
Q_DECLARE_METATYPE(TemplateContentItem)

namespace {

TemplateEntity withContent(const QString &content)
{
    // Only the content varies; every other field is fixed, so the entity's results depend on the
    // content alone.
    return TemplateEntity(QStringLiteral("t"), QStringLiteral("T"), content, QStringLiteral("userOptimize"),
        {}, QStringLiteral("User"), QStringLiteral("1.0.0"), false, 1, 1);
}

TemplateContentItem item(const char *role, const char *content)
{
    // Built from UTF-8 so that CJK literals compare as the same text that parse produces.
    return {QString::fromUtf8(role), QString::fromUtf8(content)};
}

} // namespace

class TestTemplateContent : public QObject {
    Q_OBJECT

private slots:
    void parseIsAllOrNothing_data();
    void parseIsAllOrNothing();
    void fromTextsWritesTrimmedCompactMessages_data();
    void fromTextsWritesTrimmedCompactMessages();
    void buildMessagesReplacesThePlaceholderLiterally_data();
    void buildMessagesReplacesThePlaceholderLiterally();
    void parseSurvivesArbitraryText();
};

void TestTemplateContent::parseIsAllOrNothing_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<Items>("expected");

    QTest::newRow("system and user") << QStringLiteral(
        R"([{"role":"system","content":"s"},{"role":"user","content":"u"}])")
                                     << Items {item("system", "s"), item("user", "u")};
    QTest::newRow("empty list") << QStringLiteral("[]") << Items {};
    // Any structural fault gives an empty list: text that is not JSON, an object where a list
    // belongs, a wrong-typed member, or a single bad element among good ones.
    QTest::newRow("not JSON") << QStringLiteral("role: system") << Items {};
    QTest::newRow("empty text") << QString() << Items {};
    QTest::newRow("truncated") << QStringLiteral(R"([{"role":"system","content":"s"})") << Items {};
    QTest::newRow("object, not list") << QStringLiteral(R"({"role":"user","content":"u"})") << Items {};
    QTest::newRow("numeric content") << QStringLiteral(R"([{"role":"user","content":5}])") << Items {};
    QTest::newRow("one bad element drops all")
        << QStringLiteral(R"([{"role":"system","content":"s"},{"role":"user","content":7}])") << Items {};
    QTest::newRow("element not an object")
        << QStringLiteral(R"([{"role":"user","content":"u"},"text"])") << Items {};
    QTest::newRow("role is a list") << QStringLiteral(R"([{"role":["user"],"content":"u"}])") << Items {};
    // A missing or null member is read as an empty string and does not reject the element, unlike
    // a member of the wrong type.
    QTest::newRow("role missing") << QStringLiteral(R"([{"content":"u"}])") << Items {item("", "u")};
    QTest::newRow("members null") << QStringLiteral(R"([{"role":null,"content":null}])")
                                  << Items {item("", "")};
    QTest::newRow("other role and extra member kept as is")
        << QStringLiteral(R"([{"role":"assistant","content":"a","weight":2}])")
        << Items {item("assistant", "a")};
    QTest::newRow("escapes and CJK") << QString::fromUtf8(
        R"([{"role":"user","content":"中文\r\n\u00e9\"x\""}])")
                                     << Items {item("user", "中文\r\né\"x\"")};
    QTest::newRow("white space around")
        << QStringLiteral(" \n[ {\"role\" : \"user\" , \"content\":\"u\"} ]\t") << Items {item("user", "u")};
}

void TestTemplateContent::parseIsAllOrNothing()
{
    QFETCH(QString, content);
    QFETCH(Items, expected);

    QCOMPARE(TemplateContent::parse(content), expected);
    // The entity's contentItems must agree with parse for every row.
    QCOMPARE(withContent(content).contentItems(), expected);
}

void TestTemplateContent::fromTextsWritesTrimmedCompactMessages_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("expected");

    // Each text is trimmed and dropped if nothing is left, system comes before user, and the JSON
    // has no spaces between tokens.
    QTest::newRow("both")
        << QStringLiteral("  sys  ") << QStringLiteral("\tuser {{originalPrompt}}\n")
        << QStringLiteral(
               R"([{"role":"system","content":"sys"},{"role":"user","content":"user {{originalPrompt}}"}])");
    QTest::newRow("user only") << QStringLiteral(" \r\n ") << QStringLiteral("u")
                               << QStringLiteral(R"([{"role":"user","content":"u"}])");
    QTest::newRow("system only") << QStringLiteral("s") << QString()
                                 << QStringLiteral(R"([{"role":"system","content":"s"}])");
    QTest::newRow("neither") << QString() << QStringLiteral("   ") << QStringLiteral("[]");
    QTest::newRow("inner breaks, quotes and CJK kept")
        << QString::fromUtf8("第一行\r\n\"二\"\\") << QString()
        << QString::fromUtf8(R"([{"role":"system","content":"第一行\r\n\"二\"\\"}])");
}

void TestTemplateContent::fromTextsWritesTrimmedCompactMessages()
{
    QFETCH(QString, system);
    QFETCH(QString, user);
    QFETCH(QString, expected);

    const QString content = TemplateContent::fromTexts(system, user);
    QCOMPARE(content, expected);
    // What is written reads back as the trimmed texts.
    Items items = TemplateContent::parse(content);
    Items trimmed;
    if (!system.trimmed().isEmpty())
        trimmed.append({QStringLiteral("system"), system.trimmed()});
    if (!user.trimmed().isEmpty())
        trimmed.append({QStringLiteral("user"), user.trimmed()});
    QCOMPARE(items, trimmed);
}

void TestTemplateContent::buildMessagesReplacesThePlaceholderLiterally_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<Items>("expected");

    // Every occurrence is replaced once, and placeholder text inside the prompt is not expanded
    // again.
    QTest::newRow("placeholder twice in one message")
        << QStringLiteral(R"([{"role":"user","content":"A {{originalPrompt}} B {{originalPrompt}}"}])")
        << QStringLiteral("p") << Items {item("user", "A p B p")};
    QTest::newRow("prompt holding the placeholder is not expanded again")
        << QStringLiteral(R"([{"role":"user","content":"<{{originalPrompt}}>"}])")
        << QStringLiteral("x {{originalPrompt}} y") << Items {item("user", "<x {{originalPrompt}} y>")};
    QTest::newRow("no placeholder leaves the prompt out")
        << QStringLiteral(
               R"([{"role":"system","content":"fixed"},{"role":"user","content":"{{originalPrompt}}"}])")
        << QStringLiteral("p") << Items {item("system", "fixed"), item("user", "p")};
    // $1, \1 and %1 in the prompt are copied literally, never treated as references.
    QTest::newRow("prompt with pattern characters")
        << QStringLiteral(R"([{"role":"user","content":"[{{originalPrompt}}]"}])")
        << QStringLiteral(R"($1 \1 %1 {{x}})") << Items {item("user", R"([$1 \1 %1 {{x}}])")};
    // Only the exact, case-sensitive "{{originalPrompt}}" is replaced.
    QTest::newRow("near misses untouched")
        << QStringLiteral(
               R"([{"role":"user","content":"{{ originalPrompt }} {{originalprompt}} {originalPrompt}"}])")
        << QStringLiteral("p")
        << Items {item("user", "{{ originalPrompt }} {{originalprompt}} {originalPrompt}")};
    QTest::newRow("roles in stored order, unchanged") << QStringLiteral(
        R"([{"role":"user","content":"1"},{"role":"tool","content":"2"},{"role":"system","content":"3"}])")
                                                      << QStringLiteral("p")
                                                      << Items {item("user", "1"), item("tool", "2"),
                                                             item("system", "3")};
    // Unparseable content gives an empty message list rather than an error.
    QTest::newRow("unparseable content gives no messages")
        << QStringLiteral("[{") << QStringLiteral("p") << Items {};
}

void TestTemplateContent::buildMessagesReplacesThePlaceholderLiterally()
{
    QFETCH(QString, content);
    QFETCH(QString, prompt);
    QFETCH(Items, expected);

    QCOMPARE(withContent(content).buildMessages(prompt), expected);
}

// Mutations of valid contents, random bytes and deep nesting: parse must not crash (a hang ends in
// the test's time-out), and whatever it accepts must be a complete list that writes back the same.
void TestTemplateContent::parseSurvivesArbitraryText()
{
    const QByteArrayList seeds {
        R"([{"role":"system","content":"你好\r\n{{originalPrompt}}"},{"role":"user","content":"u"}])",
        R"([{"role":null,"content":"\u0041\ud83d\ude00"},{"content":""}])",
        R"([[],{},"",0,-1.5e300,true,false,null])",
        R"({"role":"user","content":"u"})",
    };
    // JSON structural and escape characters, so that overwrites tend to produce near-valid text
    // that reaches deeper parser paths.
    const QByteArray alphabet = R"([]{}",:\ u0123456789abcdefnrt-.eE+)";
    // A fixed seed makes every run apply the same mutations, so a failure can be reproduced.
    std::mt19937 random(20240611);
    const auto below = [&random](qsizetype n) {
        // Returns a uniform value in [0, n-1]; each caller passes n of at least 1.
        return static_cast<qsizetype>(std::uniform_int_distribution<qsizetype>(0, n - 1)(random));
    };

    int accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray text = seeds.at(below(seeds.size()));
        const int edits = 1 + static_cast<int>(below(6));
        for (int e = 0; e < edits; ++e) {
            // at may equal the size, so an insert can append. The overwrite only happens for at
            // below the size.
            const qsizetype at = below(text.size() + 1);
            switch (below(5)) {
            case 0: // overwrite with a structural character
                if (at < text.size())
                    text[at] = alphabet.at(below(alphabet.size()));
                break;
            case 1: // any byte, invalid UTF-8 included
                text.insert(at, char(below(256)));
                break;
            case 2:
                text.truncate(at);
                break;
            case 3:
                // Removes up to 7 bytes, and the removal is clipped at the end of the text.
                text.remove(at, below(8));
                break;
            default: // repeat a slice
                // Copies up to 15 bytes from a random position to at, which repeats brackets and
                // members.
                text.insert(at, text.mid(below(text.size() + 1), below(16)));
                break;
            }
        }
        // fromUtf8 turns invalid byte sequences into replacement characters, so parse always
        // receives valid text.
        const Items items = TemplateContent::parse(QString::fromUtf8(text));
        if (!items.isEmpty()) {
            ++accepted;
            // An accepted list must encode and parse back to an equal list.
            QCOMPARE(TemplateContent::parse(TemplateContent::encode(items)), items);
        }
    }
    // Nesting 100000 to 200000 deep must not crash parse. Each case is either unterminated or
    // holds a non-object element, so each must give an empty list.
    for (const QByteArray &deep : {QByteArray(200000, '['), QByteArray(100000, '[') + QByteArray(100000, ']'),
             QByteArray("[") + QByteArray(100000, '{')})
        QVERIFY(TemplateContent::parse(QString::fromLatin1(deep)).isEmpty());

    // Makes sure the mutation loop exercised the accept path at least once.
    QVERIFY2(accepted > 0, "the mutations never produced a valid content");
}

QTEST_GUILESS_MAIN(TestTemplateContent)
#include "tst_templatecontent.moc"

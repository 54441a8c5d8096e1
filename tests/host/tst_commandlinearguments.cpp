/*
 * Table-driven tests of utf16ToUtf8 and entryArguments. The conversion must fail, not substitute,
 * on any unpaired or reversed surrogate. entryArguments skips the first element, converts the rest
 * in order and turns each failed conversion into an empty string. It gives no arguments when
 * nothing was split or the split list is empty.
 */
#include "commandlinearguments.h"

#include <QtTest>

using namespace quorvel::host;

using Split = std::optional<std::vector<std::u16string>>;
using Texts = std::vector<std::string>;

// These types are QTest data columns, so they must be declared metatypes.
Q_DECLARE_METATYPE(Split)
Q_DECLARE_METATYPE(Texts)
Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::optional<std::string>)

class TestCommandLineArguments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void convertsStrictly_data()
    {
        QTest::addColumn<std::u16string>("utf16");
        QTest::addColumn<std::optional<std::string>>("utf8");

        // Empty input converts to an empty string, which is not a failure.
        QTest::newRow("empty") << std::u16string() << std::optional<std::string>("");
        QTest::newRow("ascii") << std::u16string(u"--flag=1") << std::optional<std::string>("--flag=1");
        QTest::newRow("two-byte") << std::u16string(u"\u00e9t\u00e9")
                                  << std::optional<std::string>("\xc3\xa9t\xc3\xa9");
        QTest::newRow("three-byte CJK")
            << std::u16string(u"\u63d0\u793a") << std::optional<std::string>("\xe6\x8f\x90\xe7\xa4\xba");
        // A surrogate pair becomes one four-byte sequence, not two three-byte ones.
        QTest::newRow("surrogate pair")
            << std::u16string(u"a\U0001F600") << std::optional<std::string>("a\xf0\x9f\x98\x80");
        QTest::newRow("highest code point")
            << std::u16string(u"\U0010FFFF") << std::optional<std::string>("\xf4\x8f\xbf\xbf");
        // Each of these four rows holds a surrogate with no valid partner, and each must give
        // nullopt.
        QTest::newRow("lone high surrogate at end")
            << std::u16string(u"ab\xD83D") << std::optional<std::string>();
        QTest::newRow("high surrogate before text")
            << std::u16string(u"\xD83Dx") << std::optional<std::string>();
        QTest::newRow("lone low surrogate") << std::u16string(u"\xDE00") << std::optional<std::string>();
        QTest::newRow("reversed pair") << std::u16string(u"\xDE00\xD83D") << std::optional<std::string>();
    }

    void convertsStrictly()
    {
        QFETCH(std::u16string, utf16);
        QFETCH(std::optional<std::string>, utf8);
        QCOMPARE(utf16ToUtf8(utf16), utf8);
    }

    void buildsEntryArguments_data()
    {
        QTest::addColumn<Split>("split");
        QTest::addColumn<Texts>("arguments");

        // A split that failed and an empty split both give no arguments.
        QTest::newRow("not split") << Split() << Texts {};
        QTest::newRow("nothing at all") << Split(std::vector<std::u16string> {}) << Texts {};
        QTest::newRow("program only") << Split({{u"C:\\Quorvel\\Quorvel.exe"}}) << Texts {};
        QTest::newRow("order kept, program skipped")
            << Split({{u"Quorvel.exe", u"one", u"", u"\u4e09 three"}})
            << Texts {"one", "", "\xe4\xb8\x89 three"};
        // The lone low surrogate empties only its own element, and the elements after it keep
        // their places.
        QTest::newRow("bad element becomes empty, the rest stay")
            << Split({{u"Quorvel.exe", u"ok", u"bad\xDC00", u"last"}}) << Texts {"ok", "", "last"};
    }

    void buildsEntryArguments()
    {
        QFETCH(Split, split);
        QFETCH(Texts, arguments);
        QCOMPARE(entryArguments(split), arguments);
    }

    void usesTheGivenConverter()
    {
        // The Windows build hands in WideCharToMultiByte; a failing converter empties every element.
        const Split split({{u"Quorvel.exe", u"a", u"b"}});
        int calls = 0;
        // Two calls for three elements shows that the program name is never converted.
        const auto failing = [&calls](std::u16string_view) -> std::optional<std::string> {
            ++calls;
            return std::nullopt;
        };
        QCOMPARE(entryArguments(split, failing), (Texts {"", ""}));
        QCOMPARE(calls, 2);
    }
};

QTEST_APPLESS_MAIN(TestCommandLineArguments)
#include "tst_commandlinearguments.moc"

/*
 * Checks how the host reads its command line and what it prints for help and version.
 * `hostRequestFor` turns an argument list into run, help or version. The rows show that the first
 * recognised word decides, that nothing after "--" counts, and that unrelated options such as Qt's
 * own pass through as a run. A separate slot checks the help text's first line and its bytes.
 */
#include "hostoptions.h"

#include <QtTest>

using namespace quorvel::host;

using Arguments = std::vector<std::string>;

Q_DECLARE_METATYPE(Arguments)
Q_DECLARE_METATYPE(HostRequest)

class TestHostOptions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void recognisesTheRequest_data()
    {
        QTest::addColumn<Arguments>("arguments");
        QTest::addColumn<HostRequest>("request");

        QTest::newRow("nothing") << Arguments {} << HostRequest::run;
        QTest::newRow("Qt's own options") << Arguments {"-platform", "offscreen"} << HostRequest::run;
        QTest::newRow("--help") << Arguments {"--help"} << HostRequest::help;
        QTest::newRow("-h") << Arguments {"-h"} << HostRequest::help;
        QTest::newRow("--version") << Arguments {"--version"} << HostRequest::version;
        QTest::newRow("-v") << Arguments {"-v"} << HostRequest::version;
        QTest::newRow("after other arguments")
            << Arguments {"-style", "Basic", "--version"} << HostRequest::version;
        // The first recognised word decides, so a later "--help" cannot override "--version".
        QTest::newRow("the first one wins") << Arguments {"--version", "--help"} << HostRequest::version;
        // "--" ends option parsing, so "--help" after it is an ordinary argument.
        QTest::newRow("nothing counts after --") << Arguments {"--", "--help"} << HostRequest::run;
        // Only exact words match: prefixes, doubled letters and "=value" forms fall back to run.
        QTest::newRow("only whole words")
            << Arguments {"--helpful", "-vv", "--version=1"} << HostRequest::run;
    }

    void recognisesTheRequest()
    {
        QFETCH(Arguments, arguments);
        QFETCH(HostRequest, request);
        QCOMPARE(hostRequestFor(arguments), request);
    }

    void helpStartsWithTheVersionAndIsAscii()
    {
        const std::string help = helpText("9.8.7+65");
        // `rfind` from position 0 can only match at the start, so this is a starts-with test.
        QVERIFY(help.rfind("Quorvel 9.8.7+65\n", 0) == 0);
        QCOMPARE(versionText("9.8.7+65"), std::string("Quorvel 9.8.7+65\n"));
        // Every byte must be below 0x80, so the help text is 7-bit ASCII.
        for (const char c : help)
            QVERIFY2(static_cast<unsigned char>(c) < 0x80, "a Windows console may not show it");
    }
};

QTEST_APPLESS_MAIN(TestHostOptions)
#include "tst_hostoptions.moc"

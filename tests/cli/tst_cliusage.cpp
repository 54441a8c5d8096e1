/*
 * Runs the command-line program against a fresh CliHome for every data row and inspects the exit
 * status, both output streams and the home folder afterwards. The first pair of methods feeds
 * misuse cases, each paired with the error text it must print. The second pair feeds one help
 * request per command and the usage line that must open its output. The checks never look at what
 * a correct command would do. They only pin the exact boundary between rejected input and the help
 * text.
 */
#include "clitesting.h"

using namespace quorvel::testing;

// The command line itself: wrong usage ends with code 2 before any data is opened, and every
// command explains itself with --help.
class TestCliUsage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wrongUsageExitsTwoAndTouchesNoData_data()
    {
        // Every argument list in this table is handed to the run unchanged, with any leading or
        // trailing options kept in place.
        QTest::addColumn<QStringList>("arguments");
        // Bytes passed to the run alongside the arguments; the configs add rows supply "sk-1" so
        // that only the flaw named in the row can trigger the error.
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");

        // Shared prefix for the configs add rows; each row appends just enough to leave exactly
        // one thing wrong.
        const QStringList add {
            "configs", "add", "--name", "Mine", "--base-url", "https://api.example.com/v1"};
        QTest::newRow("no command") << QStringList {} << QByteArray() << "Give a command";
        QTest::newRow("unknown command") << QStringList {"optimise"} << QByteArray() << "Unknown command";
        QTest::newRow("unknown option")
            << QStringList {"optimize", "--fast", "x"} << QByteArray() << "Unknown option";
        QTest::newRow("bad kind") << QStringList {"optimize", "--kind", "robot", "x"} << QByteArray()
                                  << "--kind must be";
        // optimize takes a single prompt, so a second positional word is reported by name instead
        // of being joined to the first.
        QTest::newRow("two prompts") << QStringList {"optimize", "make", "better"} << QByteArray()
                                     << "Unexpected argument \"better\"";
        // --config is the last token, so the parser runs out of arguments while looking for its
        // value.
        QTest::newRow("option without value")
            << QStringList {"optimize", "x", "--config"} << QByteArray() << "Missing value";
        QTest::newRow("list nothing") << QStringList {"list"} << QByteArray() << "Say what to list";
        QTest::newRow("list unknown") << QStringList {"list", "users"} << QByteArray() << "Cannot list";
        QTest::newRow("kind on configs") << QStringList {"list", "configs", "--kind", "user"} << QByteArray()
                                         << "--kind applies to templates only";
        QTest::newRow("configs without action")
            << QStringList {"configs"} << QByteArray() << "Say what to do";
        // The key is present on input here, so the missing --model is the only fault left.
        QTest::newRow("missing model") << add << QByteArray("sk-1") << "--model is required";
        // The extra positional "sk-visible" is rejected, so a key can never be typed onto the
        // command line.
        QTest::newRow("key as argument") << (add + QStringList {"--model", "m", "sk-visible"}) << QByteArray()
                                         << "the key is never an argument";
        // Input holding only a space and a newline must count as no key at all.
        QTest::newRow("empty key") << (add + QStringList {"--model", "m"}) << QByteArray(" \n")
                                   << "API Key is required";
        // A name of a single space must be refused like an empty one.
        QTest::newRow("blank name") << QStringList {"configs", "add", "--name", " ", "--base-url",
            "https://a.b", "--model", "m"}
                                    << QByteArray("sk-1") << "Name is required";
        QTest::newRow("address without scheme")
            << QStringList {"configs", "add", "--name", "n", "--base-url", "api.example.com", "--model", "m"}
            << QByteArray("sk-1") << "Please enter a valid URL";
        // Each address fails for a different reason: a scheme other than http(s), an empty port
        // after the colon, user information before the host, or no host at all.
        for (const char *address :
            {"file:///etc/passwd", "javascript:alert(1)", "data:text/plain,x", "ftp://files.example.com/v1",
                "https://api.example.com:/v1", "https://user:pw@api.example.com", "https:///v1"}) {
            // The address itself is the row name, so a failure report shows which one slipped
            // through.
            QTest::newRow(address) << QStringList {"configs", "add", "--name", "n", "--base-url", address,
                "--model", "m"} << QByteArray("sk-1")
                                   << "Please enter a valid URL";
        }
        QTest::newRow("select nothing") << QStringList {"select"} << QByteArray() << "Give --config ID";
        // --kind is only meaningful together with --template, so select rejects it alone.
        QTest::newRow("kind without template") << QStringList {"select", "--config", "a", "--kind", "user"}
                                               << QByteArray() << "--kind goes with --template";
        QTest::newRow("export nowhere")
            << QStringList {"export"} << QByteArray() << "Give the folder or file";
        QTest::newRow("import nothing") << QStringList {"import"} << QByteArray() << "Give the backup file";
    }

    void wrongUsageExitsTwoAndTouchesNoData()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        const CliHome home;
        // A fresh home for every row keeps one rejected run from leaving files behind for the
        // next.
        const CliRun run = home.run(arguments, input);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(run.exitCode, 2);
        // QVERIFY2 prints the captured error stream on failure, so a wrong message is visible in
        // the test log.
        QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
        // Every usage error must end with the hint about --help, not just the specific message.
        QVERIFY2(run.err.contains("--help\" for usage"), run.err.constData());
        QVERIFY(run.out.isEmpty());
        // An empty home folder proves the argument check finished before anything was created or
        // opened.
        QVERIFY(QDir(home.home()).isEmpty());
    }

    void everyCommandHasHelp_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("usage");
        QTest::newRow("program") << QStringList {"--help"} << "quorvel-cli <command>";
        QTest::newRow("optimize") << QStringList {"optimize", "--help"} << "quorvel-cli optimize";
        // -h is accepted as a short form of --help.
        QTest::newRow("list") << QStringList {"list", "-h"} << "quorvel-cli list";
        QTest::newRow("settings") << QStringList {"settings", "--help"} << "quorvel-cli settings";
        // The configs help opens with the usage line of its add subcommand.
        QTest::newRow("configs") << QStringList {"configs", "--help"} << "quorvel-cli configs add";
        QTest::newRow("configs add") << QStringList {"configs", "add", "--help"} << "quorvel-cli configs add";
        QTest::newRow("select") << QStringList {"select", "--help"} << "quorvel-cli select";
        QTest::newRow("export") << QStringList {"export", "--help"} << "quorvel-cli export";
        QTest::newRow("import") << QStringList {"import", "--help"} << "quorvel-cli import";
    }

    void everyCommandHasHelp()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, usage);
        const CliHome home;
        const CliRun run = home.run(arguments);
        QCOMPARE(run.exitCode, 0);
        // The prefix "Usage: " plus the expected command line must come first, so extra text
        // before the usage line fails the test.
        QVERIFY2(run.out.startsWith("Usage: " + usage.toUtf8()), run.out.constData());
        QVERIFY(run.err.isEmpty());
        // Asking for help must not create any data either.
        QVERIFY(QDir(home.home()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCliUsage)
#include "tst_cliusage.moc"

/*
 * Checks how InstallationSettings is read from JSON and what it falls back to. load reads a file
 * path and fromJsonText reads raw text. Each key in the input overrides only its own default, and
 * missing, malformed or wrongly typed input leaves the defaults in place. defaultPath is checked
 * with and without the environment variable that names the file.
 */
#include "config/installationsettings.h"

#include <QtTest>

using namespace quorvel;

class TestInstallationSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void missingFileGivesDefaultsWithoutSecrets()
    {
        // A path that cannot exist must give defaults, not an error, with both secret fields left
        // empty.
        const auto settings = InstallationSettings::load(QStringLiteral("/nonexistent/installation.json"));
        QVERIFY(settings.aesKeyText.isEmpty());
        QVERIFY(settings.hostedServiceApiKey.isEmpty());
        QCOMPARE(settings.providerHost("openAI"), QStringLiteral("https://api.openai.com"));
        QCOMPARE(settings.providerHost("deepSeek"), QStringLiteral("https://api.deepseek.com"));
        QVERIFY(settings.updateServer.startsWith("https://"));
    }

    void fileOverridesOnlyWhatItNames()
    {
        // Names only some settings, so the ones it leaves out show whether their defaults survive.
        const auto settings = InstallationSettings::fromJsonText(
            "{\"aesKeyText\": \"k\","
            " \"hostedService\": {\"host\": \"http://127.0.0.1:18765\", \"apiKey\": \"secret\"},"
            " \"providerHosts\": {\"openAI\": \"http://127.0.0.1:1\"},"
            " \"updateServer\": \"http://127.0.0.1:2\","
            " \"contact\": {\"email\": \"a@b.c\"}}");
        ;
        QCOMPARE(settings.aesKeyText, QStringLiteral("k"));
        QCOMPARE(settings.hostedServiceApiKey, QStringLiteral("secret"));
        QCOMPARE(settings.providerHost("openAI"), QStringLiteral("http://127.0.0.1:1"));
        // moonshot is not named in the input, so it keeps its default while openAI is replaced.
        QCOMPARE(settings.providerHost("moonshot"), QStringLiteral("https://api.moonshot.cn"));
        // The hosted service is the "zevrin" provider.
        QCOMPARE(settings.providerHost("zevrin"), QStringLiteral("http://127.0.0.1:18765"));
        QCOMPARE(settings.updateServer, QStringLiteral("http://127.0.0.1:2"));
        QCOMPARE(settings.contactEmail, QStringLiteral("a@b.c"));
        // The contact block overrides only the email, so the other contact field keeps its
        // non-empty default.
        QVERIFY(!settings.contactWechatId.isEmpty());
    }

    void malformedInputFallsBackToDefaults_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("not json") << QByteArray("{");
        QTest::newRow("array") << QByteArray("[1]");
        // A number where text is expected and a string where an object is expected must be ignored
        // field by field, without failing the whole load.
        QTest::newRow("wrong types") << QByteArray(
            "{\"aesKeyText\": 5, \"providerHosts\": {\"openAI\": 1}, \"contact\": \"x\"}");
    }

    void malformedInputFallsBackToDefaults()
    {
        QFETCH(QByteArray, text);
        const auto settings = InstallationSettings::fromJsonText(text);
        QVERIFY(settings.aesKeyText.isEmpty());
        QCOMPARE(settings.providerHost("openAI"), QStringLiteral("https://api.openai.com"));
    }

    void environmentNamesTheFile()
    {
        // The variable is unset again right after the check so the default path can be tested and
        // later tests are not affected.
        qputenv("QUORVEL_INSTALLATION_FILE", "/tmp/custom.json");
        QCOMPARE(InstallationSettings::defaultPath(), QStringLiteral("/tmp/custom.json"));
        qunsetenv("QUORVEL_INSTALLATION_FILE");
        QVERIFY(InstallationSettings::defaultPath().endsWith("data/installation.json"));
    }
};

QTEST_GUILESS_MAIN(TestInstallationSettings)
#include "tst_installationsettings.moc"

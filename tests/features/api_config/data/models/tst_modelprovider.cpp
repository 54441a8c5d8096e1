/*
 * Checks how a ModelProvider maps to its API addresses, names and icons, and how matchFromUrl
 * turns free text back into a provider. Addresses come from apiBase, modelsUrl and
 * chatCompletionsUrl given an InstallationSettings, whose providerHosts entries replace a
 * provider's default host. matchFromUrl is driven by a data table of texts and expected providers,
 * and results are compared as text through nameOf.
 */
#include "modelprovider.h"

#include <QTest>

using namespace quorvel;

// Lets the optional provider be a QTest data column in matchFromUrl_data.
Q_DECLARE_METATYPE(std::optional<quorvel::ModelProvider>)

namespace {

// Gives the toString name, or none when empty, so a failing QCOMPARE prints readable values for
// both sides.
QString nameOf(std::optional<ModelProvider> provider)
{
    return provider ? toString(*provider) : QStringLiteral("none");
}

} // namespace

class TestModelProvider : public QObject {
    Q_OBJECT

private slots:
    void addresses()
    {
        const InstallationSettings settings;
        QCOMPARE(apiBase(ModelProvider::openAI, settings), "https://api.openai.com/v1");
        QCOMPARE(apiBase(ModelProvider::zhipu, settings), "https://open.bigmodel.cn/api/paas/v4");
        QCOMPARE(apiBase(ModelProvider::tencent, settings), settings.providerHost("tencent"));
        QCOMPARE(modelsUrl(ModelProvider::dashScope, settings),
            "https://dashscope.aliyuncs.com/compatible-mode/v1/models");
        QCOMPARE(chatCompletionsUrl(ModelProvider::openRouter, settings),
            "https://openrouter.ai/api/v1/chat/completions");
        QCOMPARE(toString(ModelProvider::deepSeek), "ModelProvider.deepSeek");
        // Each provider from allModelProviders needs an https base, a display name and an icon
        // name, so a provider added without them fails here.
        for (const ModelProvider provider : allModelProviders()) {
            QVERIFY(apiBase(provider, settings).startsWith("https://"));
            QVERIFY(!displayName(provider).isEmpty());
            QVERIFY(!iconName(provider).isEmpty());
        }
    }

    void installedHostsReplaceTheDefaults()
    {
        InstallationSettings settings;
        // The trailing slash on this override does not come out doubled in the models URL checked
        // below.
        settings.providerHosts.insert("openAI", "http://127.0.0.1:18765/");

        QCOMPARE(modelsUrl(ModelProvider::openAI, settings), "http://127.0.0.1:18765/v1/models");
        QCOMPARE(nameOf(quorvel::matchFromUrl("http://127.0.0.1:18765/v1/chat/completions", settings)),
            "ModelProvider.openAI");
        // Once the openAI host is overridden, its default address matches no provider at all.
        QCOMPARE(
            nameOf(quorvel::matchFromUrl("https://api.openai.com/v1/chat/completions", settings)), "none");
    }

    void matchFromUrl_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<ModelProvider>>("expected");

        using P = ModelProvider;
        const std::optional<P> none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("chat address")
            << "https://api.openai.com/v1/chat/completions" << std::optional(P::openAI);
        QTest::newRow("same host, other path")
            << "https://api.openai.com/dashboard" << std::optional(P::openAI);
        QTest::newRow("www and letter case") << "  HTTPS://WWW.API.OpenAI.com/x " << std::optional(P::openAI);
        // A bare fragment matches when a base contains it, and dashScope wins because it is the
        // first provider holding it.
        QTest::newRow("single letter in the first base") << "d" << std::optional(P::dashScope);
        QTest::newRow("part of a base matches the first holder") << "/v1" << std::optional(P::dashScope);
        QTest::newRow("no scheme, not part of a base") << "example.com/v1/chat" << none;
        QTest::newRow("unknown host") << "https://example.com/v1" << none;
        QTest::newRow("deeper path") << "https://open.bigmodel.cn/api/paas/v4/chat/completions"
                                     << std::optional(P::zhipu);
        QTest::newRow("base without a path")
            << "https://api.hunyuan.cloud.tencent.com/v1/chat/completions" << std::optional(P::tencent);
        QTest::newRow("host without scheme inside a base")
            << "api.deepseek.com" << std::optional(P::deepSeek);
        // Text that cannot be parsed as a URL yields no provider rather than an error.
        QTest::newRow("unparsable address") << "https://[broken/v1" << none;
    }

    void matchFromUrl()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<ModelProvider>, expected);

        QCOMPARE(nameOf(quorvel::matchFromUrl(text, InstallationSettings())), nameOf(expected));
    }
};

QTEST_GUILESS_MAIN(TestModelProvider)
#include "tst_modelprovider.moc"

/*
 * Tests the default API-configuration rows built from installation settings and an encryption
 * callback. distinctHosts gives each provider its own host, so every endpoint shows which host it
 * took. refuseToEncrypt fails the test if any encryption happens. Data rows check each position's
 * id, name, endpoint, model and flag. Other tests check that only the hosted row receives the
 * encrypted installation key, that default hosts give full HTTPS endpoints, and that the rows
 * insert into a fresh database.
 */
#include "aescryptoservice.h"
#include "config/installationsettings.h"
#include "daos/apiconfigdao.h"
#include "databasetesting.h"
#include "seed/defaultapiconfigs.h"

#include <QSet>
#include <QTest>
#include <QUrl>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Every provider gets a host of its own, so a row that takes the wrong one shows.
InstallationSettings distinctHosts()
{
    InstallationSettings settings;
    settings.hostedServiceHost = QStringLiteral("http://127.0.0.1:18765/");
    for (const char *provider : {"dashScope", "modelScope", "openAI", "deepSeek", "moonshot", "zhipu",
             "baidu", "tencent", "openRouter"})
        settings.providerHosts.insert(QString::fromLatin1(provider),
            QStringLiteral("https://%1.test").arg(QString::fromLatin1(provider).toLower()));
    return settings;
}

// Turns an absent field into a marker, so an absent field never matches the expected text and the
// failure shows the marker.
QString text(const std::optional<QString> &value)
{
    return value.value_or(QStringLiteral("<absent>"));
}

// Used where an encryption callback is required: any call fails the test at once; the empty return
// only satisfies the signature.
QString refuseToEncrypt(const QString &)
{
    QTest::qFail("nothing should be encrypted", __FILE__, __LINE__);
    return {};
}

} // namespace

class TestDefaultApiConfigs : public QObject {
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void onlyTheHostedRowCarriesTheInstallationKey();
    void withoutInstallationKeyEveryKeyIsEmpty();
    void defaultHostsGiveFullEndpoints();
    void rowsInsertIntoAFreshDatabase();
};

void TestDefaultApiConfigs::rows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<QString>("modelId");
    QTest::addColumn<bool>("enabled");

    // i counts rows in the order they are added, so each index matches the row's position in
    // getAll's result.
    int i = 0;
    // enabled defaults to false; only the hosted row passes true.
    const auto add = [&i](const char *id, const QString &name, const char *endpoint, const char *model,
                         bool enabled = false) {
        QTest::newRow(id) << i++ << QString::fromLatin1(id) << name << QString::fromLatin1(endpoint)
                          << QString::fromLatin1(model) << enabled;
    };
    add("builtin-zevrin", QStringLiteral("ZEVRIN（Zevrin）- 限时体验"),
        "http://127.0.0.1:18765/v1/chat/completions", "ZEVRIN-v2", true);
    add("builtin-dashscope", QStringLiteral("DashScope（阿里云百炼）"),
        "https://dashscope.test/compatible-mode/v1/chat/completions", "qwen-plus");
    add("builtin-modelscope", QStringLiteral("ModelScope（魔搭）"),
        "https://modelscope.test/v1/chat/completions", "Qwen/Qwen2.5-72B-Instruct");
    add("builtin-openai", QStringLiteral("OpenAI"), "https://openai.test/v1/chat/completions", "gpt-4o");
    add("builtin-deepseek", QStringLiteral("DeepSeek"), "https://deepseek.test/v1/chat/completions",
        "deepseek-chat");
    add("builtin-moonshot", QStringLiteral("Moonshot AI（月之暗面）"),
        "https://moonshot.test/v1/chat/completions", "moonshot-v1-8k");
    add("builtin-zhipu", QStringLiteral("Zhipu AI（智谱）"),
        "https://zhipu.test/api/paas/v4/chat/completions", "glm-4");
    add("builtin-baidu", QStringLiteral("文心一言"),
        "https://baidu.test/rpc/2.0/ai_custom/v1/wenxinworkshop/chat/completions", "ernie-4.0-8k");
    add("builtin-tencent", QStringLiteral("Tencent（腾讯混元）"), "https://tencent.test/chat/completions",
        "hunyuan-lite");
    add("builtin-openrouter", QStringLiteral("OpenRouter"), "https://openrouter.test/api/v1/chat/completions",
        "meta-llama/llama-3.1-8b-instruct:free");
}

void TestDefaultApiConfigs::rows()
{
    QFETCH(int, index);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, endpoint);
    QFETCH(QString, modelId);
    QFETCH(bool, enabled);

    // distinctHosts sets no hosted key, so every row is built without a call to refuseToEncrypt.
    const std::vector<ApiConfigsCompanion> all = DefaultApiConfigs::getAll(distinctHosts(), refuseToEncrypt);
    QCOMPARE(all.size(), 10u);
    const ApiConfigsCompanion &row = all.at(index);
    QCOMPARE(text(row.id), id);
    QCOMPARE(text(row.name), name);
    QCOMPARE(text(row.baseUrl), endpoint);
    QCOMPARE(text(row.modelId), modelId);
    // value_or(!enabled) makes an absent flag compare unequal to the expected value, so absence
    // always fails.
    QCOMPARE(row.isEnabled.value_or(!enabled), enabled);
    // The key must be present and empty, not absent.
    QVERIFY(row.apiKey && row.apiKey->isEmpty());
    // The insert time is the database's to set.
    QVERIFY(!row.createdAt);
}

void TestDefaultApiConfigs::onlyTheHostedRowCarriesTheInstallationKey()
{
    // A real AES service with the test key, so the stored value can be decrypted and checked.
    const AesCryptoService crypto(testKeyText);
    InstallationSettings settings = distinctHosts();
    settings.hostedServiceApiKey = QStringLiteral("hosted-test-access-key");
    int encryptions = 0;

    const std::vector<ApiConfigsCompanion> all
        = DefaultApiConfigs::getAll(settings, [&](const QString &plain) {
              ++encryptions;
              return crypto.encryptText(plain);
          });

    // Only the hosted row triggers encryption, once.
    QCOMPARE(encryptions, 1);
    // The hosted row is first in the list.
    const QString hostedKey = all.front().apiKey.value_or(QString());
    // Compared as booleans so that a failure prints no key.
    QVERIFY(!hostedKey.isEmpty());
    // The stored key must differ from the plain key yet decrypt back to it.
    QVERIFY(hostedKey != settings.hostedServiceApiKey);
    QVERIFY(crypto.decryptText(hostedKey) == settings.hostedServiceApiKey);
    // Every later row has a present but empty key.
    for (std::size_t i = 1; i < all.size(); ++i)
        QVERIFY(all[i].apiKey && all[i].apiKey->isEmpty());
}

void TestDefaultApiConfigs::withoutInstallationKeyEveryKeyIsEmpty()
{
    InstallationSettings settings = distinctHosts();
    // With the key cleared, no row encrypts anything and the hosted row also gets an empty key.
    settings.hostedServiceApiKey.clear();

    for (const ApiConfigsCompanion &row : DefaultApiConfigs::getAll(settings, refuseToEncrypt))
        QVERIFY(row.apiKey && row.apiKey->isEmpty());
}

void TestDefaultApiConfigs::defaultHostsGiveFullEndpoints()
{
    // Uses the default hosts from InstallationSettings. Every endpoint must parse in strict mode,
    // use https with a host, end in /chat/completions, and contain no doubled slash from joining
    // host and path.
    for (const ApiConfigsCompanion &row :
        DefaultApiConfigs::getAll(InstallationSettings(), refuseToEncrypt)) {
        const QUrl url(row.baseUrl.value_or(QString()), QUrl::StrictMode);
        // QVERIFY2 prints the offending URL when a check fails.
        QVERIFY2(url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty(),
            qPrintable(*row.baseUrl));
        QVERIFY2(url.path().endsWith(QLatin1String("/chat/completions")), qPrintable(*row.baseUrl));
        QVERIFY2(!url.path().contains(QLatin1String("//")), qPrintable(*row.baseUrl));
    }
}

void TestDefaultApiConfigs::rowsInsertIntoAFreshDatabase()
{
    TemporaryDatabase db;
    // Pins the clock that fills the absent createdAt of each default row.
    db.now = 42;
    ApiConfigDao &dao = db.database->apiConfigDao();
    const std::vector<ApiConfigsCompanion> defaults
        = DefaultApiConfigs::getAll(distinctHosts(), refuseToEncrypt);
    for (const ApiConfigsCompanion &row : defaults)
        (void)await(dao.insertApiConfig(row));

    const std::vector<ApiConfig> rows = await(dao.getAllApiConfigs());
    QCOMPARE(rows.size(), defaults.size());
    QSet<QString> enabled;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Rows read back in the same order as the default list, each with the pinned time 42.
        QCOMPARE(rows[i].id, *defaults[i].id);
        QCOMPARE(rows[i].createdAt, qint64(42));
        if (rows[i].isEnabled)
            enabled.insert(rows[i].id);
    }
    // A set is compared, so exactly one id may be enabled and it must be the hosted row.
    QCOMPARE(enabled, QSet<QString> {QStringLiteral("builtin-zevrin")});
}

QTEST_GUILESS_MAIN(TestDefaultApiConfigs)
#include "tst_defaultapiconfigs.moc"

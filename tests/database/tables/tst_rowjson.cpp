/*
 * Checks the JSON form of the four row types against the sample rows. The exact dump text pins key
 * order, the non-ASCII text and the escaping of JSON held inside string fields. Passing a row
 * through toJson and then fromJson must give back an equal row. fromJson must refuse a malformed
 * object with an InvalidDataError whose message quotes the offending key; the data function builds
 * each such object from the sample AI app row, and the test function parses it back.
 */
#include "error/appexception.h"
#include "samplerows.h"

#include <QTest>

#include <nlohmann/json.hpp>

using namespace quorvel;
using namespace quorvel::test;

class TestRowJson : public QObject {
    Q_OBJECT

private slots:
    void keysFollowColumnOrder();
    void roundTrip();
    void fromJsonNamesTheBadKey_data();
    void fromJsonNamesTheBadKey();
};

// Whole dumps are compared rather than single fields, so a reordered, missing or extra key fails.
// The keys are listed in column order, not alphabetically, so toJson must keep the order in which
// it writes them.
void TestRowJson::keysFollowColumnOrder()
{
    QCOMPARE(apiConfig().toJson().dump(),
        R"({"id":"c1","name":"通义","apiKey":"enc:k","baseUrl":"https://example.test/v1",)"
        R"("modelId":"qwen-max","isEnabled":true,"createdAt":1700000000000})");
    // content and metadata are plain strings that happen to hold JSON, so their inner quotes come
    // out escaped, not as nested objects.
    QCOMPARE(promptTemplate().toJson().dump(),
        R"({"id":"t1","name":"Clear","content":"{\"messages\":[]}","templateType":"systemOptimize",)"
        R"("description":"desc","author":"Me","version":"2.0.0","isBuiltin":true,"lastModified":20,)"
        R"("createdAt":10})");
    QCOMPARE(history().toJson().dump(),
        R"({"id":"h1","originalPrompt":"原文","optimizedPrompt":"optimized","type":"userOptimize",)"
        R"("modelKey":"dashscope","templateId":"t1","timestamp":30,"metadata":"{\"k\":1}"})");
    QCOMPARE(aiApp().toJson().dump(),
        R"({"id":"a1","name":"Kimi","scheme":"kimi://","iconPath":"assets/kimi.png","isEnabled":false,)"
        R"("position":3,"isBuiltin":true,"createdAt":40})");
}

// Each comparison needs the row type's equality to cover every field, including the booleans and
// the 64-bit times.
void TestRowJson::roundTrip()
{
    QCOMPARE(ApiConfig::fromJson(apiConfig().toJson()), apiConfig());
    QCOMPARE(PromptTemplate::fromJson(promptTemplate().toJson()), promptTemplate());
    QCOMPARE(OptimizationHistory::fromJson(history().toJson()), history());
    // Through text, as a backup file carries it.
    QCOMPARE(AIAppConfig::fromJson(nlohmann::json::parse(aiApp().toJson().dump())), aiApp());
}

// Each data row is a serialized object and the key its error must quote. without drops one key
// from the sample AI app row; with overwrites one key with a value of the wrong JSON type.
void TestRowJson::fromJsonNamesTheBadKey_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("key");
    const auto without = [](const char *key) {
        nlohmann::ordered_json json = aiApp().toJson();
        json.erase(key);
        return QByteArray::fromStdString(json.dump());
    };
    const auto with = [](const char *key, nlohmann::ordered_json value) {
        nlohmann::ordered_json json = aiApp().toJson();
        json[key] = std::move(value);
        return QByteArray::fromStdString(json.dump());
    };
    QTest::newRow("missing text") << without("iconPath") << "iconPath";
    QTest::newRow("missing integer") << without("createdAt") << "createdAt";
    QTest::newRow("number for text") << with("scheme", 5) << "scheme";
    QTest::newRow("number for boolean") << with("isEnabled", 1) << "isEnabled";
    QTest::newRow("text for integer") << with("position", "3") << "position";
    // 1.5 is a JSON number, yet an integer field must still refuse it, so a number alone does not
    // pass.
    QTest::newRow("fraction for integer") << with("position", 1.5) << "position";
    QTest::newRow("null for text") << with("name", nullptr) << "name";
}

void TestRowJson::fromJsonNamesTheBadKey()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, key);
    // QFAIL is reached only when fromJson returns. Any exception other than InvalidDataError
    // leaves the test function and fails it.
    try {
        (void)AIAppConfig::fromJson(nlohmann::json::parse(json.toStdString()));
        QFAIL("accepted");
    } catch (const InvalidDataError &error) {
        // The key is wrapped in double quotes so that it must appear as a whole quoted name, not
        // as part of another word in the message.
        QVERIFY2(QString::fromUtf8(error.what()).contains(QLatin1Char('"') + key + QLatin1Char('"')),
            error.what());
    }
}

// Only JSON and string work happens here, so no application object is created.
QTEST_APPLESS_MAIN(TestRowJson)
#include "tst_rowjson.moc"

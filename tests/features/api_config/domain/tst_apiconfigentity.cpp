/*
 * Tests ApiConfigEntity as a value built from Fields: shortening of the base URL for display,
 * conversion from an ApiConfig table row, copyWith with a Patch, and equality by identity.
 * describe flattens all seven fields into one string, so a single QCOMPARE checks every field and
 * prints them all when it fails. The copyWith rows build their expected text by editing a copy of
 * sample through the with helper.
 */
#include "apiconfigentity.h"
#include "tables/apiconfig.h"

#include <QTest>

using namespace quorvel;

// Registers Patch as a QTest data column type for copyWith_data.
Q_DECLARE_METATYPE(ApiConfigEntity::Patch)

namespace {

const ApiConfigEntity::Fields sample {
    .id = QStringLiteral("5f0c4a52-8a4e-4d55-9a5e-0d7f2c1b9e31"),
    .name = QStringLiteral("Sample"),
    .apiKey = QStringLiteral("c3WpxbShWDhevZ83SKq5"),
    .baseUrl = QStringLiteral("https://sample.test/v1/chat/completions"),
    .modelId = QStringLiteral("sample-1"),
    .isEnabled = true,
    .createdAt = 1'700'000'000'123,
};

// Joins every field with |, writing isEnabled as on or off and createdAt as decimal text.
QString describe(const ApiConfigEntity::Fields &f)
{
    return QStringList {f.id, f.name, f.apiKey, f.baseUrl, f.modelId, f.isEnabled ? "on" : "off",
        QString::number(f.createdAt)}
        .join(QLatin1Char('|'));
}

} // namespace

class TestApiConfigEntity : public QObject {
    Q_OBJECT

private slots:
    void truncatedBaseUrl_data();
    void truncatedBaseUrl();
    void fromRowTakesEveryColumn();
    void copyWith_data();
    void copyWith();
    void entitiesAreEqualOnlyToThemselves();
};

void TestApiConfigEntity::truncatedBaseUrl_data()
{
    QTest::addColumn<QString>("baseUrl");
    QTest::addColumn<QString>("shown");

    // Exactly 30 characters, the longest base URL shown uncut; the QCOMPARE guards the rows built
    // from this string.
    const QString thirty = QStringLiteral("https://api.example.test/v1/ab");
    QCOMPARE(thirty.size(), 30);
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("29 characters") << thirty.left(29) << thirty.left(29);
    QTest::newRow("30 characters") << thirty << thirty;
    // Past 30 characters the first 30 are kept and ... is appended, so 31 characters become 33.
    QTest::newRow("31 characters") << thirty + QLatin1Char('c') << thirty + QStringLiteral("...");
    QTest::newRow("long") << thirty + QStringLiteral("/chat/completions") << thirty + QStringLiteral("...");
    // Length is counted in QString characters, so 31 non-ASCII characters are cut just like ASCII
    // ones.
    QTest::newRow("31 non-ASCII characters")
        << QString(31, QChar(0x7AEF)) << QString(30, QChar(0x7AEF)) + "...";
}

void TestApiConfigEntity::truncatedBaseUrl()
{
    QFETCH(QString, baseUrl);
    QFETCH(QString, shown);

    QCOMPARE(ApiConfigEntity({.baseUrl = baseUrl}).truncatedBaseUrl(), shown);
}

void TestApiConfigEntity::fromRowTakesEveryColumn()
{
    const ApiConfig row {sample.id, sample.name, sample.apiKey, sample.baseUrl, sample.modelId,
        sample.isEnabled, sample.createdAt};

    QCOMPARE(describe(ApiConfigEntity::fromRow(row).fields()), describe(sample));
}

void TestApiConfigEntity::copyWith_data()
{
    QTest::addColumn<ApiConfigEntity::Patch>("patch");
    QTest::addColumn<QString>("expected");

    // Applies one edit to a copy of sample and returns its description, which is the expected
    // result of the matching patch.
    const auto with = [](auto change) {
        ApiConfigEntity::Fields fields = sample;
        change(fields);
        return describe(fields);
    };
    QTest::newRow("nothing") << ApiConfigEntity::Patch {} << describe(sample);
    QTest::newRow("name") << ApiConfigEntity::Patch {.name = QStringLiteral("Renamed")}
                          << with([](auto &f) { f.name = QStringLiteral("Renamed"); });
    QTest::newRow("disabled") << ApiConfigEntity::Patch {.isEnabled = false}
                              << with([](auto &f) { f.isEnabled = false; });
    QTest::newRow("address and model")
        << ApiConfigEntity::Patch {.baseUrl = QStringLiteral("https://other.test/chat/completions"),
               .modelId = QStringLiteral("other-2")}
        << with([](auto &f) {
               f.baseUrl = QStringLiteral("https://other.test/chat/completions");
               f.modelId = QStringLiteral("other-2");
           });
    // A patch field set to an empty QString overwrites the value; only fields left unset in the
    // patch keep the original.
    QTest::newRow("empty texts are values")
        << ApiConfigEntity::Patch {.name = QString(), .modelId = QString()} << with([](auto &f) {
               f.name.clear();
               f.modelId.clear();
           });
}

void TestApiConfigEntity::copyWith()
{
    QFETCH(ApiConfigEntity::Patch, patch);
    QFETCH(QString, expected);
    const ApiConfigEntity original(sample);

    const ApiConfigEntity copy = original.copyWith(patch);

    QCOMPARE(describe(copy.fields()), expected);
    // copyWith leaves the original entity untouched.
    QCOMPARE(describe(original.fields()), describe(sample));
}

void TestApiConfigEntity::entitiesAreEqualOnlyToThemselves()
{
    const ApiConfigEntity entity(sample);
    const ApiConfigEntity sameObject = entity;

    QVERIFY(entity == sameObject);
    // Equality is by identity, so an entity built from the same fields, or produced by an empty
    // copyWith, is a different object.
    QVERIFY(!(entity == ApiConfigEntity(sample)));
    QVERIFY(!(entity == entity.copyWith({})));
    // Through QVariant (as QML sees it) the entity stays the same object.
    QVERIFY(QVariant::fromValue(entity).value<ApiConfigEntity>() == entity);
}

QTEST_GUILESS_MAIN(TestApiConfigEntity)
#include "tst_apiconfigentity.moc"

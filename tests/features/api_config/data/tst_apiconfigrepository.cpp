/*
 * Tests ApiConfigRepository over a TemporaryDatabase. API keys are written to the row encrypted by
 * AesCryptoService, reads hand back that encrypted text, and only getDecryptedApiKey returns plain
 * text. init builds a fresh database, crypto service and repository for each test function, and
 * cleanup drops the repository before the database. repositoryWith makes a second repository on
 * the same DAO with another key text, which shows which key text can decrypt the stored keys.
 * Database failures and decryption failures are expected to reach the caller as SQLite::Exception
 * or ApiKeyNeededError.
 */
#include "aescryptoservice.h"
#include "apiconfigrepository.h"
#include "daos/apiconfigdao.h"
#include "databasetesting.h"

#include <SQLiteCpp/Exception.h>

#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

// Lets an optional new key be a data column in update_data.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Name, base URL and model id are all derived from id, so rows differ by id alone; the key is
// passed in plain text.
ApiConfigEntity config(const QString &id, const QString &plainKey, qint64 createdAt = 1000)
{
    return ApiConfigEntity({
        .id = id,
        .name = QStringLiteral("Config ") + id,
        .apiKey = plainKey,
        .baseUrl = QStringLiteral("https://%1.test/v1/chat/completions").arg(id),
        .modelId = QStringLiteral("model-") + id,
        .isEnabled = true,
        .createdAt = createdAt,
    });
}

} // namespace

class TestApiConfigRepository : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void createStoresTheKeyEncrypted_data();
    void createStoresTheKeyEncrypted();
    void sameKeyIsStoredDifferentlyEachTime();
    void readsKeepKeysEncrypted();
    void update_data();
    void update();
    void toggleEnabled();
    void toggleAndDeleteOfMissingIdChangeNothing();
    void deleteRemovesOnlyThatRow();
    void decryptedKeyOfMissingRowFails();
    void keyTextDecidesWhoCanDecrypt();
    void failuresPassThroughUnchanged();

private:
    [[nodiscard]] ApiConfigRepository repositoryWith(const QString &keyText) const;

    std::unique_ptr<TemporaryDatabase> db_;
    std::shared_ptr<const AesCryptoService> crypto_;
    std::unique_ptr<ApiConfigRepository> repository_;
};

ApiConfigRepository TestApiConfigRepository::repositoryWith(const QString &keyText) const
{
    // An aliasing shared_ptr: it shares ownership of the database but points at its DAO, so the
    // database lives as long as the repository holds the DAO.
    const std::shared_ptr<ApiConfigDao> dao(db_->database, &db_->database->apiConfigDao());
    return ApiConfigRepository(dao, std::make_shared<const AesCryptoService>(keyText));
}

void TestApiConfigRepository::init()
{
    db_ = std::make_unique<TemporaryDatabase>();
    // Kept as a member of its own so tests can decrypt stored text directly and compare it with
    // the plain key.
    crypto_ = std::make_shared<const AesCryptoService>(testKeyText);
    const std::shared_ptr<ApiConfigDao> dao(db_->database, &db_->database->apiConfigDao());
    repository_ = std::make_unique<ApiConfigRepository>(dao, crypto_);
}

void TestApiConfigRepository::cleanup()
{
    // The repository is released first, so it no longer holds the database when the temporary
    // database goes away.
    repository_.reset();
    db_.reset();
}

void TestApiConfigRepository::createStoresTheKeyEncrypted_data()
{
    QTest::addColumn<QString>("plainKey");
    QTest::addColumn<int>("storedLength");

    // Stored: Base64 of a 16-byte vector and the padded ciphertext (a whole block of padding at 16 bytes).
    QTest::newRow("one byte") << QStringLiteral("k") << 44;
    // With the 16-byte vector in front, one byte pads to one block, giving 32 bytes and 44 Base64
    // characters; 16 bytes pad to two blocks, giving 48 bytes and 64 characters.
    QTest::newRow("16 bytes") << QStringLiteral("sk-0123456789abc") << 64;
    QTest::newRow("typical") << QStringLiteral("sk-test-4f9c2e7a1b3d5f60") << 64;
    QTest::newRow("non-ASCII") << QStringLiteral("密钥-ключ-🔑") << 64;
    // An empty key is stored as empty text, not as an encrypted empty string.
    QTest::newRow("empty") << QString() << 0;
}

void TestApiConfigRepository::createStoresTheKeyEncrypted()
{
    QFETCH(QString, plainKey);
    QFETCH(int, storedLength);

    awaitTask(repository_->create(config(QStringLiteral("a"), plainKey)));

    const QString stored = storedApiKey(*db_, QStringLiteral("a"));
    QCOMPARE(stored.size(), storedLength);
    // Secrets are compared as booleans so that a failure prints none of them.
    QVERIFY(plainKey.isEmpty() || stored != plainKey);
    QVERIFY(crypto_->decryptText(stored) == plainKey);
    QVERIFY(awaitTask(repository_->getDecryptedApiKey(QStringLiteral("a"))) == plainKey);
}

void TestApiConfigRepository::sameKeyIsStoredDifferentlyEachTime()
{
    const QString plainKey = QStringLiteral("sk-test-same-key");
    awaitTask(repository_->create(config(QStringLiteral("a"), plainKey)));
    awaitTask(repository_->create(config(QStringLiteral("b"), plainKey)));

    // Encryption is not deterministic: equal plain keys are stored as different text, yet both
    // decrypt to the same key.
    QVERIFY(storedApiKey(*db_, QStringLiteral("a")) != storedApiKey(*db_, QStringLiteral("b")));
    QVERIFY(awaitTask(repository_->getDecryptedApiKey(QStringLiteral("a"))) == plainKey);
    QVERIFY(awaitTask(repository_->getDecryptedApiKey(QStringLiteral("b"))) == plainKey);
}

void TestApiConfigRepository::readsKeepKeysEncrypted()
{
    const ApiConfigEntity created = config(QStringLiteral("a"), QStringLiteral("sk-test-read"), 777);
    awaitTask(repository_->create(created));
    const QString stored = storedApiKey(*db_, QStringLiteral("a"));

    const std::optional<ApiConfigEntity> byId = awaitTask(repository_->getById(QStringLiteral("a")));
    QVERIFY(byId);
    // getById returns the stored ciphertext, not the plain key.
    QVERIFY(byId->apiKey() == stored);
    QCOMPARE(byId->name(), created.name());
    QCOMPARE(byId->baseUrl(), created.baseUrl());
    QCOMPARE(byId->modelId(), created.modelId());
    QCOMPARE(byId->isEnabled(), created.isEnabled());
    QCOMPARE(byId->createdAt(), qint64(777));

    const QList<ApiConfigEntity> all = awaitTask(repository_->getAll());
    QCOMPARE(all.size(), 1);
    QVERIFY(all.front().apiKey() == stored);
    // A missing id gives an empty optional, not an exception.
    QVERIFY(!awaitTask(repository_->getById(QStringLiteral("missing"))));
}

void TestApiConfigRepository::update_data()
{
    QTest::addColumn<std::optional<QString>>("newKey");
    QTest::addColumn<bool>("keyReplaced");

    // An absent new key and an empty new key both leave the stored ciphertext exactly as it was.
    QTest::newRow("no new key keeps it") << std::optional<QString>() << false;
    QTest::newRow("empty new key keeps it") << std::optional<QString>(QString()) << false;
    QTest::newRow("new key replaces it") << std::optional<QString>(QStringLiteral("sk-test-new")) << true;
}

void TestApiConfigRepository::update()
{
    QFETCH(std::optional<QString>, newKey);
    QFETCH(bool, keyReplaced);
    const QString oldKey = QStringLiteral("sk-test-old");
    awaitTask(repository_->create(config(QStringLiteral("a"), oldKey, 1000)));
    // Row b is there to show that update changes only the row with the entity's id.
    awaitTask(repository_->create(config(QStringLiteral("b"), QStringLiteral("sk-test-b"), 2000)));
    const QString storedBefore = storedApiKey(*db_, QStringLiteral("a"));

    // The entity's own key and time must not reach the row.
    const ApiConfigEntity edited = ApiConfigEntity(
        {.id = QStringLiteral("a"), .apiKey = QStringLiteral("entity-key-is-ignored"), .createdAt = 9999})
                                       .copyWith({.name = QStringLiteral("Edited"),
                                           .baseUrl = QStringLiteral("https://edited.test/chat/completions"),
                                           .modelId = QStringLiteral("edited-1"),
                                           .isEnabled = false});
    awaitTask(repository_->update(edited, newKey));

    const std::optional<ApiConfigEntity> row = awaitTask(repository_->getById(QStringLiteral("a")));
    QVERIFY(row);
    QCOMPARE(row->name(), QStringLiteral("Edited"));
    QCOMPARE(row->baseUrl(), QStringLiteral("https://edited.test/chat/completions"));
    QCOMPARE(row->modelId(), QStringLiteral("edited-1"));
    QCOMPARE(row->isEnabled(), false);
    QCOMPARE(row->createdAt(), qint64(1000));
    const QString plainAfter = awaitTask(repository_->getDecryptedApiKey(QStringLiteral("a")));
    QVERIFY(plainAfter == (keyReplaced ? *newKey : oldKey));
    // The stored text changes exactly when a new key is given, because encrypting again produces
    // different text.
    QCOMPARE(storedApiKey(*db_, QStringLiteral("a")) == storedBefore, !keyReplaced);
    // In every case the row never holds the plain key.
    QVERIFY(!storedApiKey(*db_, QStringLiteral("a")).contains(QLatin1String("sk-test")));

    const std::optional<ApiConfigEntity> untouched = awaitTask(repository_->getById(QStringLiteral("b")));
    QCOMPARE(untouched->name(), QStringLiteral("Config b"));
}

void TestApiConfigRepository::toggleEnabled()
{
    awaitTask(repository_->create(config(QStringLiteral("a"), QString())));
    // Reads the flag back through getById each time, so it reflects what was written to the
    // database.
    const auto enabled = [this] { return awaitTask(repository_->getById(QStringLiteral("a")))->isEnabled(); };

    awaitTask(repository_->toggleEnabled(QStringLiteral("a")));
    QCOMPARE(enabled(), false);
    awaitTask(repository_->toggleEnabled(QStringLiteral("a")));
    QCOMPARE(enabled(), true);
}

void TestApiConfigRepository::toggleAndDeleteOfMissingIdChangeNothing()
{
    awaitTask(repository_->create(config(QStringLiteral("a"), QStringLiteral("sk-test-a"))));
    // Rows are read straight from the DAO, so the comparison covers every stored column.
    const std::vector<ApiConfig> before = await(db_->database->apiConfigDao().getAllApiConfigs());

    awaitTask(repository_->toggleEnabled(QStringLiteral("missing")));
    awaitTask(repository_->remove(QStringLiteral("missing")));

    // Toggling or removing an id that does not exist does nothing and raises no error.
    QVERIFY(await(db_->database->apiConfigDao().getAllApiConfigs()) == before);
}

void TestApiConfigRepository::deleteRemovesOnlyThatRow()
{
    awaitTask(repository_->create(config(QStringLiteral("a"), QString())));
    awaitTask(repository_->create(config(QStringLiteral("b"), QString())));

    awaitTask(repository_->remove(QStringLiteral("a")));

    const QList<ApiConfigEntity> all = awaitTask(repository_->getAll());
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.front().id(), QStringLiteral("b"));
}

void TestApiConfigRepository::decryptedKeyOfMissingRowFails()
{
    const ApiConfigRepository &configs = *repository_;
    try {
        (void)awaitTask(configs.getDecryptedApiKey(QStringLiteral("nope")));
        QFAIL("a missing row must fail");
    } catch (const AppException &error) {
        // message() holds the bare text, while errorText adds the Exception: prefix.
        QCOMPARE(error.message(), QStringLiteral("API config not found: nope"));
        QCOMPARE(errorText(error), QStringLiteral("Exception: API config not found: nope"));
    }
}

void TestApiConfigRepository::keyTextDecidesWhoCanDecrypt()
{
    QStringList ids;
    // Several keys raise the chance that a wrong key text passes the padding check for at least
    // one of them, and that case must still fail.
    for (int i = 0; i < 8; ++i) {
        ids << QStringLiteral("c%1").arg(i);
        awaitTask(repository_->create(config(ids.back(), QStringLiteral("sk-test-key-%1").arg(i))));
    }
    // Built from the same key text as crypto_, so a separate service instance decrypts in the same
    // way.
    const ApiConfigRepository sameKeyText = repositoryWith(testKeyText);
    const ApiConfigRepository otherKey = repositoryWith(otherKeyText);

    for (int i = 0; i < ids.size(); ++i) {
        const QString plain = QStringLiteral("sk-test-key-%1").arg(i);
        QVERIFY(awaitTask(sameKeyText.getDecryptedApiKey(ids[i])) == plain);
        // Never a wrong key sent to the server (a wrong key passes the padding check now and then).
        try {
            (void)awaitTask(otherKey.getDecryptedApiKey(ids[i]));
            QFAIL("a key encrypted with another key text was read");
        } catch (const ApiKeyNeededError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Please enter the API key again"));
        }
    }
    // The list and the form say which configurations need their key again.
    for (const ApiConfigEntity &entity : awaitTask(otherKey.getAll()))
        QVERIFY2(entity.needsApiKey(), qPrintable(entity.id()));
    for (const ApiConfigEntity &entity : awaitTask(sameKeyText.getAll()))
        QVERIFY2(!entity.needsApiKey(), qPrintable(entity.id()));
    // getById marks the entity the same way getAll does.
    QVERIFY(awaitTask(otherKey.getById(ids.constFirst()))->needsApiKey());
}

void TestApiConfigRepository::failuresPassThroughUnchanged()
{
    const ApiConfigRepository &configs = *repository_;
    awaitTask(configs.create(config(QStringLiteral("a"), QStringLiteral("sk-test-a"))));

    // A second create with the same id fails in the database, and the error comes through
    // unchanged as SQLite::Exception.
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, awaitTask(configs.create(config(QStringLiteral("a"), {}))));

    // Stored text that is not Base64 counts as a key that must be entered again, not as a database
    // error.
    db_->run(
        [](SQLite::Database &sql) { sql.exec("UPDATE api_configs SET api_key = 'not Base64 at all!'"); });
    QVERIFY_THROWS_EXCEPTION(
        ApiKeyNeededError, (void)awaitTask(configs.getDecryptedApiKey(QStringLiteral("a"))));

    // Once the table is gone, both reads and writes raise the raw SQLite error.
    db_->run([](SQLite::Database &sql) { sql.exec("DROP TABLE api_configs"); });
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, (void)awaitTask(configs.getAll()));
    QVERIFY_THROWS_EXCEPTION(SQLite::Exception, awaitTask(configs.toggleEnabled(QStringLiteral("a"))));
}

QTEST_GUILESS_MAIN(TestApiConfigRepository)
#include "tst_apiconfigrepository.moc"

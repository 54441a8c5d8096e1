/*
 * Tests how the per-user AES key text is found, made and kept, and how the crypto service provider
 * picks it up. A first scope writes a key file with mode 0600 under the user's support directory,
 * and later scopes reuse it. A key text from the installation settings takes precedence, and then
 * no file is written. An existing file is adopted and its mode is narrowed. An empty or damaged
 * file is moved to a ".set-aside" copy and replaced. With no support directory the lookup fails.
 * Each test builds fresh ProviderContainer scopes, so nothing cached carries over between the
 * simulated runs.
 */
#include "aescryptoproviders.h"
#include "aeskeytextstore.h"
#include "error/appexception.h"
#include "fakeplatformservices.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace quorvel;

namespace {

/// A fresh scope as one application run sees it: the installation's settings and the user's
/// directories below `root`.
std::unique_ptr<ProviderContainer> runScope(const QString &root, const QString &installedKeyText = {})
{
    // The two overrides replace the real settings and directory providers, so every read in this
    // scope sees only these values.
    auto settings = std::make_shared<InstallationSettings>();
    settings->aesKeyText = installedKeyText;
    return std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride> {overrideWithValue(installationSettingsProvider, settings),
            overrideWithValue<StandardDirectories>(
                standardDirectoriesProvider, std::make_shared<FakeStandardDirectories>(root))});
}

// The tests expect the store's directory to be root + "/support", where FakeStandardDirectories
// puts the support directory.
QString keyFile(const QString &root)
{
    return root + QStringLiteral("/support/") + QLatin1String(AesKeyTextStore::fileName);
}

unsigned modeBits(const QString &path)
{
    struct stat info { };
    // Only the permission bits are kept, e.g. 0644 for rw-r--r--. A failed stat gives 0, so a
    // missing file never compares equal to 0600.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Reports no directory of any kind, which drives resolveAesKeyText into its failure path.
class NoDirectories final : public StandardDirectories {
public:
    [[nodiscard]] std::optional<QString> applicationSupport() const override { return std::nullopt; }
    [[nodiscard]] std::optional<QString> documents() const override { return std::nullopt; }
    [[nodiscard]] std::optional<QString> temporary() const override { return std::nullopt; }
};

const QString apiKey = QStringLiteral("sk-test-api-key");

} // namespace

class TestAesKeyTextStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void generatedOnceForTheUserAndReusedByLaterRuns()
    {
        QTemporaryDir dir;
        // Encrypting through the provider is what makes the store create the key file, as a side
        // effect.
        const QString stored = runScope(dir.path())->read(aesCryptoServiceProvider)->encryptText(apiKey);

        QVERIFY(QFile::exists(keyFile(dir.path())));
        QCOMPARE(modeBits(keyFile(dir.path())), 0600u);
        QCOMPARE(QDir(dir.path() + "/support").entryList(QDir::Files).size(), 1); // no temporary left

        // Reading through the store directly returns the text the first scope used.
        const QString keyText = AesKeyTextStore(dir.path() + "/support").loadOrCreate();
        QCOMPARE(keyText.size(), 32);
        // 32 characters, all from letters, digits, '_' and '-'.
        QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z0-9_-]{32}$")).match(keyText).hasMatch());

        // A later run reads the same file and so decrypts what the first run stored.
        QVERIFY(runScope(dir.path())->read(aesCryptoServiceProvider)->decryptText(stored) == apiKey);

        // Another user (another directory) gets a key of their own.
        QTemporaryDir otherUser;
        // A fresh directory makes the store generate a new key, and the two texts must differ.
        QVERIFY(AesKeyTextStore(otherUser.path()).loadOrCreate() != keyText);
    }

    void installationKeyTextWins()
    {
        QTemporaryDir dir;
        const QString installed = QStringLiteral("installation-key-text");
        const QString stored
            = runScope(dir.path(), installed)->read(aesCryptoServiceProvider)->encryptText(apiKey);

        // Decrypting with a service built directly from the installed text proves that text was
        // the key, and the absent file shows the store was never asked.
        QVERIFY(AesCryptoService(installed).decryptText(stored) == apiKey);
        QVERIFY(!QFile::exists(keyFile(dir.path())));
    }

    void existingKeyFileIsUsedAndTightened()
    {
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/support"));
        QFile file(keyFile(dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written with a trailing newline; the decryption below with "copied-key-text" shows that
        // the newline is not part of the key.
        file.write("copied-key-text\n");
        file.close();
        // Mode 0644, readable by group and others. After use the test expects the mode to be
        // narrowed to 0600.
        QVERIFY(
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));

        const QString stored = runScope(dir.path())->read(aesCryptoServiceProvider)->encryptText(apiKey);

        QVERIFY(AesCryptoService(QStringLiteral("copied-key-text")).decryptText(stored) == apiKey);
        QCOMPARE(modeBits(keyFile(dir.path())), 0600u);
    }

    void emptyOrDamagedKeyFileIsKeptAsideAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("blank") << QByteArray(" \n");
        QTest::newRow("empty") << QByteArray();
        // The explicit length of 10 keeps the leading zero byte, which a plain char* constructor
        // would stop at.
        QTest::newRow("not text") << QByteArray("\x00\xff\x13garbage", 10);
    }

    // Keys stored with the old file cannot be read any more; the file is never overwritten unseen.
    void emptyOrDamagedKeyFileIsKeptAsideAndReplaced()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.path() + "/support"));
        QFile file(keyFile(dir.path()));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        // Declares the warning as expected; QtTest fails the test if an ignored message is never
        // emitted.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("key file .* was empty or damaged; it was kept as"));
        const QString keyText = AesKeyTextStore(dir.path() + "/support").loadOrCreate();
        QCOMPARE(keyText.size(), 32);
        // A second store on the same directory returns the same text, so the replacement file was
        // written and reads back as valid.
        QVERIFY(AesKeyTextStore(dir.path() + "/support").loadOrCreate() == keyText);
        QCOMPARE(modeBits(keyFile(dir.path())), 0600u);
        QFile kept(keyFile(dir.path()) + ".set-aside");
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The set-aside copy holds the original bytes unchanged, including the empty case.
        QCOMPARE(kept.readAll(), content);
    }

    void missingSupportDirectoryFails()
    {
        InstallationSettings settings;
        // Default settings plus no support directory leave nowhere for a key, so resolving must
        // throw AppException rather than return a text.
        QVERIFY_THROWS_EXCEPTION(AppException, (void)resolveAesKeyText(settings, NoDirectories()));
    }
};

QTEST_GUILESS_MAIN(TestAesKeyTextStore)
#include "tst_aeskeytextstore.moc"

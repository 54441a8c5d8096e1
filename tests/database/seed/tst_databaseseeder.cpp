/*
 * Tests the seeder that fills a database with default templates and API configurations. Fixture
 * extends the temporary database with a seed helper. The helper builds a DatabaseSeeder over both
 * DAOs, settings holding a hosted key, and an encryption callback that counts its calls. A raw-SQL
 * count helper checks the tables. The cases cover a new database, seeding after the user has
 * emptied a table, and seeding twice.
 */
#include "daos/apiconfigdao.h"
#include "daos/templatedao.h"
#include "databasetesting.h"
#include "seed/databaseseeder.h"

#include <QtTest>

#include <SQLiteCpp/Database.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

struct Fixture : TemporaryDatabase {
    // Counts calls to the encryption callback across every seed() on this fixture.
    int encryptions = 0;

    void seed()
    {
        InstallationSettings settings;
        settings.hostedServiceApiKey = QStringLiteral("hosted-key");
        // The callback returns "enc:" plus the key length, so "hosted-key" (10 characters) becomes
        // "enc:10".
        DatabaseSeeder seeder(
            database->templateDao(), database->apiConfigDao(), settings, [this](const QString &key) {
                ++encryptions;
                return QStringLiteral("enc:") + QString::number(key.size());
            });
        // Blocks until seedAll has finished writing both tables.
        awaitTask(seeder.seedAll());
    }

    // Formats the table name directly into the SQL, so callers pass fixed table names.
    int count(const char *table)
    {
        return run([table](SQLite::Database &db) {
            return db
                .execAndGet(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)).toStdString())
                .getInt();
        });
    }
};

} // namespace

class TestDatabaseSeeder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void newDatabaseGetsTheDefaults()
    {
        Fixture f;
        f.seed();
        const auto templates = await(f.database->templateDao().getAllTemplates());
        // Six templates, of which four are of the user type counted below.
        QCOMPARE(templates.size(), 6);
        int user = 0;
        for (const auto &row : templates) {
            user += row.templateType == QStringLiteral("userOptimize");
            // Every template shares the first row's creation time, and its last-modified time
            // equals that same value.
            QCOMPARE(row.createdAt, templates.first().createdAt);
            QCOMPARE(row.lastModified, templates.first().createdAt);
        }
        QCOMPARE(user, 4);

        const auto configs = await(f.database->apiConfigDao().getAllApiConfigs());
        QCOMPARE(configs.size(), std::size_t(10));
        QStringList enabled;
        for (const auto &row : configs) {
            if (row.isEnabled)
                enabled << row.id;
        }
        // Exactly one of the ten configurations is enabled.
        QCOMPARE(enabled, QStringList {"builtin-zevrin"});
        QCOMPARE(f.encryptions, 1); // only the hosted key, never stored in the clear
    }

    void eachTableIsCheckedOnItsOwn()
    {
        Fixture f;
        f.seed();
        // The user deleted every template but kept one configuration of their own.
        await(f.database->run([](SQLite::Database &db) {
            // Empties the template table entirely, while the configuration table keeps a single
            // row.
            db.exec("DELETE FROM prompt_templates");
            db.exec("DELETE FROM api_configs WHERE id != 'builtin-openai'");
        }));
        // Reseeding refills the empty template table to six, while the configuration table, which
        // still has a row, stays at one.
        f.seed();
        QCOMPARE(f.count("prompt_templates"), 6);
        QCOMPARE(f.count("api_configs"), 1);
    }

    void seedingTwiceAddsNothing()
    {
        Fixture f;
        f.seed();
        // The second seed finds both tables filled and adds no rows.
        f.seed();
        QCOMPARE(f.count("prompt_templates"), 6);
        QCOMPARE(f.count("api_configs"), 10);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseSeeder)
#include "tst_databaseseeder.moc"

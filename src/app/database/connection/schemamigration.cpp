#include "schemamigration.h"

#include "databaseclock.h"
#include "databaseconnection.h"
#include "tables/schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <string>

namespace quorvel {

namespace {

int storedVersion(SQLite::Database &db)
{
    return db.execAndGet("PRAGMA user_version").getInt();
}

void createAllTables(SQLite::Database &db)
{
    for (const schema::TableDefinition &table : schema::tables)
        db.exec(table.createSql);
}

void upgrade(SQLite::Database &db, int from)
{
    if (from < 2) {
        // ALTER TABLE only takes a constant default; rows already there get the upgrade time.
        db.exec(R"(ALTER TABLE "api_configs" ADD COLUMN "created_at" INTEGER NOT NULL DEFAULT 0)");
        SQLite::Statement setTime(db, R"(UPDATE "api_configs" SET "created_at" = ?)");
        setTime.bind(1, static_cast<int64_t>(currentTimeMs()));
        setTime.exec();
    }
    if (from < 3)
        db.exec("ALTER TABLE api_configs DROP COLUMN is_default");
    if (from < 4)
        db.exec(schema::createAIAppConfigs);
}

} // namespace

void migrateSchema(SQLite::Database &db)
{
    if (storedVersion(db) >= schema::currentVersion)
        return;

    TransactionScope transaction(db);
    // Another process may have migrated the file while this one waited for the write lock.
    const int from = storedVersion(db);
    if (from >= schema::currentVersion)
        return;
    if (from == 0)
        createAllTables(db);
    else
        upgrade(db, from);
    db.exec("PRAGMA user_version = " + std::to_string(schema::currentVersion));
    transaction.commit();
}

} // namespace quorvel

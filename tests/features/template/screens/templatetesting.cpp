/*
 * Implements the TemplateTest QML singleton, which replaces, reads and breaks the prompt_templates
 * rows of the application's database through the container's appDatabaseProvider. Each method
 * first takes the container from the shared services. Without one it warns or returns empty. Each
 * method blocks until its database work is done, so QML sees the result on return. setTemplates
 * also waits for the template list to reload before returning.
 */
#include "templatetesting.h"

#include "appdatabase.h"
#include "databaseproviders.h"
#include "di/providercontainer.h"
#include "presentation/providers/templateproviders.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QtDebug>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quorvel {

namespace {

// The column indexes must match the order in selectColumns. Keys use the names QML sees, not the
// table's column names.
QVariantMap rowOf(SQLite::Statement &query)
{
    return {
        {QStringLiteral("id"), QString::fromStdString(query.getColumn(0).getString())},
        {QStringLiteral("name"), QString::fromStdString(query.getColumn(1).getString())},
        {QStringLiteral("content"), QString::fromStdString(query.getColumn(2).getString())},
        {QStringLiteral("templateType"), QString::fromStdString(query.getColumn(3).getString())},
        {QStringLiteral("description"), QString::fromStdString(query.getColumn(4).getString())},
        {QStringLiteral("author"), QString::fromStdString(query.getColumn(5).getString())},
        {QStringLiteral("version"), QString::fromStdString(query.getColumn(6).getString())},
        {QStringLiteral("isBuiltin"), query.getColumn(7).getInt() != 0},
        // As numbers QML compares exactly (milliseconds fit a double).
        {QStringLiteral("lastModified"), static_cast<double>(query.getColumn(8).getInt64())},
        {QStringLiteral("createdAt"), static_cast<double>(query.getColumn(9).getInt64())},
    };
}

// rowOf depends on this column order, and stored appends a WHERE clause to it.
constexpr const char *selectColumns
    = "SELECT id, name, content, template_type, description, author, version, "
      "is_builtin, last_modified, created_at FROM prompt_templates";

} // namespace

TemplateTestHelper::TemplateTestHelper(AppTestServices &services, QObject *parent)
    : QObject(parent)
    , services_(services)
{ }

void TemplateTestHelper::setTemplates(const QVariantList &rows)
{
    ProviderContainer *container = services_.container();
    // Before start-up there is no database to write, so the call does nothing beyond the warning.
    if (!container) {
        qWarning() << "setTemplates before the start-up finished";
        return;
    }
    auto database = container->read(appDatabaseProvider);
    // The DELETE and the inserts run in one runInTransaction call, so the table holds exactly the
    // given rows afterwards.
    QFuture<void> write = database->runInTransaction([rows](SQLite::Database &db) {
        db.exec("DELETE FROM prompt_templates");
        SQLite::Statement insert(db,
            "INSERT INTO prompt_templates (id, name, content, template_type, description, author, version, "
            "is_builtin, last_modified, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const QVariant &value : rows) {
            const QVariantMap row = value.toMap();
            // A missing key takes the fallback. For example, a row without templateType is stored
            // as "userOptimize", and a missing id or name becomes an empty string.
            const auto text = [&row](const char *key, const char *fallback = "") {
                return row.value(QLatin1String(key), QString::fromUtf8(fallback)).toString().toStdString();
            };
            insert.bind(1, text("id"));
            insert.bind(2, text("name"));
            insert.bind(3, text("content", "[]"));
            insert.bind(4, text("templateType", "userOptimize"));
            insert.bind(5, text("description"));
            insert.bind(6, text("author", "User"));
            insert.bind(7, text("version", "1.0.0"));
            // A missing isBuiltin reads as false, and missing timestamps read as 0.
            insert.bind(8, row.value(QStringLiteral("isBuiltin")).toBool() ? 1 : 0);
            insert.bind(9, static_cast<int64_t>(row.value(QStringLiteral("lastModified")).toLongLong()));
            insert.bind(10, static_cast<int64_t>(row.value(QStringLiteral("createdAt")).toLongLong()));
            insert.exec();
            // Reset lets the same prepared statement run again for the next row.
            insert.reset();
        }
    });
    write.waitForFinished();
    // Reloading after the write finishes makes the list show the new rows before QML continues.
    QCoro::waitFor(container->read(templateListProvider)->load());
}

QVariantMap TemplateTestHelper::stored(const QString &id)
{
    ProviderContainer *container = services_.container();
    if (!container)
        return {};
    QFuture<QVariantMap> read = container->read(appDatabaseProvider)->run([id](SQLite::Database &db) {
        SQLite::Statement query(db, std::string(selectColumns) + " WHERE id = ?");
        query.bind(1, id.toStdString());
        // An id with no stored row gives an empty map.
        return query.executeStep() ? rowOf(query) : QVariantMap();
    });
    // result() blocks until the worker has run the query.
    return read.result();
}

QVariantList TemplateTestHelper::storedAll()
{
    ProviderContainer *container = services_.container();
    if (!container)
        return {};
    QFuture<QVariantList> read = container->read(appDatabaseProvider)->run([](SQLite::Database &db) {
        SQLite::Statement query(db, selectColumns);
        QVariantList rows;
        while (query.executeStep())
            rows.append(rowOf(query));
        return rows;
    });
    return read.result();
}

void TemplateTestHelper::failWrites(bool on, const QString &message)
{
    ProviderContainer *container = services_.container();
    if (!container)
        return;
    QFuture<void> change = container->read(appDatabaseProvider)->run([on, message](SQLite::Database &db) {
        // Each write kind gets its own trigger. Dropping it first means switching on twice does
        // not collide with an existing trigger, and switching off only drops.
        for (const char *event : {"INSERT", "UPDATE", "DELETE"}) {
            const std::string name = std::string("test_fail_") + event;
            db.exec("DROP TRIGGER IF EXISTS " + name);
            if (!on)
                continue;
            std::string quoted = message.toStdString();
            // Doubles each single quote for the SQL literal. Stepping two past the match skips
            // both quotes, so "it's" becomes "it''s" and the loop ends.
            for (size_t at = quoted.find('\''); at != std::string::npos; at = quoted.find('\'', at + 2))
                quoted.insert(at, 1, '\'');
            // A TEMP trigger lasts only for this connection. RAISE(ABORT) makes the triggering
            // statement fail with the message.
            db.exec("CREATE TEMP TRIGGER " + name + " BEFORE " + event
                + " ON prompt_templates BEGIN SELECT RAISE(ABORT, '" + quoted + "'); END");
        }
    });
    change.waitForFinished();
}

QString TemplateTestHelper::shotFolder() const
{
    // Empty when the variable is unset.
    return qEnvironmentVariable("QUORVEL_TEMPLATE_SHOTS");
}

void TemplateTestSetup::registerExtras(QQmlEngine &, AppTestServices &services)
{
    // Parented to the setup, so the helper lives as long as the setup does.
    auto *helper = new TemplateTestHelper(services, this);
    qmlRegisterSingletonInstance("Quorvel.TemplateTesting", 1, 0, "TemplateTest", helper);
}

} // namespace quorvel

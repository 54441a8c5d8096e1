/*
 * Implements the list and settings commands of the console tool. runList picks a repository from
 * the provider scope by subject, awaits its whole list, and passes it to a printer that renders
 * either a JSON array or tab-separated rows under a header. showSettings reads the settings
 * repository without awaiting and prints in the same two formats. Each command returns
 * ExitCode::success once it has printed; exceptions from the repositories are not caught here and
 * leave the task.
 */
#include "listcommands.h"

#include "apiconfigproviders.h"
#include "box.h"
#include "console.h"
#include "presentation/providers/historyproviders.h"
#include "presentation/providers/templateproviders.h"
#include "settingsproviders.h"

#include <nlohmann/json.hpp>
#include <QDateTime>

#include <algorithm>

namespace quorvel::cli {

namespace {

using Json = nlohmann::ordered_json;

// Converts to a UTF-8 std::string, the form the JSON values are built from.
std::string text(const QString &value)
{
    return value.toStdString();
}

// An absent value becomes JSON null rather than an empty string, so a script can tell "nothing
// selected" from an empty id.
Json optionalText(const std::optional<QString> &value)
{
    return value ? Json(text(*value)) : Json(nullptr);
}

// Indents by two spaces, and ensure_ascii false keeps non-ASCII characters as they are instead of
// escaping them; a line break ends the output.
void printJson(const Json &value)
{
    // Texts from files and models may hold broken UTF-8; they are printed, not refused.
    console::out(QString::fromStdString(value.dump(2, ' ', false, Json::error_handler_t::replace)) + u'\n');
}

// One record per line: a tab or line break inside a value would split it.
QString cell(QString value)
{
    // Works on the copy taken by value, so the caller's text is untouched; for example "a\tb"
    // prints as "a b".
    for (QChar &c : value) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return value;
}

// Header cells are joined as given, but each row cell goes through cell(). The whole table is
// built first and written with one console::out call. Rows are not padded or checked against the
// header's length.
void printTable(const QStringList &header, const QList<QStringList> &rows)
{
    QString out = header.join(u'\t') + u'\n';
    for (const QStringList &row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString &value : row)
            cells.append(cell(value));
        out += cells.join(u'\t') + u'\n';
    }
    console::out(out);
}

// Uses the process's local time zone and drops the seconds.
QString localTime(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

// Reports only whether a key exists; printConfigs never outputs the key itself in either format.
QString keyState(const ApiConfigEntity &config)
{
    return config.apiKey().isEmpty() ? QStringLiteral("not set") : QStringLiteral("set");
}

// Takes the list by value so it can be sorted in place. The descending createdAt order puts the
// newest first, and stable_sort keeps the repository's order for equal timestamps.
void printConfigs(QList<ApiConfigEntity> configs, bool json)
{
    std::stable_sort(configs.begin(), configs.end(),
        [](const ApiConfigEntity &a, const ApiConfigEntity &b) { return a.createdAt() > b.createdAt(); });
    // JSON keeps createdAt as the raw millisecond number; the table shows it through localTime().
    if (json) {
        Json list = Json::array();
        for (const ApiConfigEntity &config : configs)
            list.push_back({{"id", text(config.id())}, {"name", text(config.name())},
                {"baseUrl", text(config.baseUrl())}, {"modelId", text(config.modelId())},
                {"isEnabled", config.isEnabled()}, {"createdAt", config.createdAt()},
                {"apiKeySet", !config.apiKey().isEmpty()}});
        printJson(list);
        return;
    }
    QList<QStringList> rows;
    for (const ApiConfigEntity &config : configs)
        rows.append(
            {config.id(), config.name(), config.isEnabled() ? QStringLiteral("yes") : QStringLiteral("no"),
                config.modelId(), config.baseUrl(), keyState(config), localTime(config.createdAt())});
    printTable(
        {QStringLiteral("ID"), QStringLiteral("NAME"), QStringLiteral("ENABLED"), QStringLiteral("MODEL"),
            QStringLiteral("BASE URL"), QStringLiteral("API KEY"), QStringLiteral("CREATED")},
        rows);
}

// Sorted like the configurations, here by lastModified, descending and stable.
void printTemplates(QList<TemplateEntity> templates, bool json)
{
    std::stable_sort(templates.begin(), templates.end(),
        [](const TemplateEntity &a, const TemplateEntity &b) { return a.lastModified() > b.lastModified(); });
    // JSON carries every field, including the full content; the table leaves out description,
    // author, version and content.
    if (json) {
        Json list = Json::array();
        for (const TemplateEntity &entity : templates)
            list.push_back({{"id", text(entity.id())}, {"name", text(entity.name())},
                {"templateType", text(entity.templateType())}, {"description", text(entity.description())},
                {"author", text(entity.author())}, {"version", text(entity.version())},
                {"isBuiltin", entity.isBuiltin()}, {"lastModified", entity.lastModified()},
                {"createdAt", entity.createdAt()}, {"content", text(entity.content())}});
        printJson(list);
        return;
    }
    QList<QStringList> rows;
    for (const TemplateEntity &entity : templates)
        rows.append({entity.id(), entity.templateType(), entity.name(),
            entity.isBuiltin() ? QStringLiteral("yes") : QStringLiteral("no"),
            localTime(entity.lastModified())});
    printTable({QStringLiteral("ID"), QStringLiteral("KIND"), QStringLiteral("NAME"),
                   QStringLiteral("BUILT-IN"), QStringLiteral("MODIFIED")},
        rows);
}

// No sort here: records are printed in the order getAll returns them.
void printHistory(const QList<HistoryEntity> &records, bool json)
{
    if (json) {
        Json list = Json::array();
        for (const HistoryEntity &record : records)
            list.push_back({{"id", text(record.id())}, {"originalPrompt", text(record.originalPrompt())},
                {"optimizedPrompt", text(record.optimizedPrompt())}, {"type", text(record.type())},
                {"modelKey", text(record.modelKey())}, {"templateId", text(record.templateId())},
                {"timestamp", record.timestamp()}, {"metadata", text(record.metadata())}});
        printJson(list);
        return;
    }
    // The table takes the entity's own formatted time and prompt summary, while JSON has the raw
    // timestamp and both full prompts.
    QList<QStringList> rows;
    for (const HistoryEntity &record : records)
        rows.append({record.id(), record.formattedTime(), record.type(), record.modelKey(),
            record.templateId(), record.promptSummary()});
    printTable({QStringLiteral("ID"), QStringLiteral("TIME"), QStringLiteral("KIND"),
                   QStringLiteral("CONFIG"), QStringLiteral("TEMPLATE"), QStringLiteral("PROMPT")},
        rows);
}

// The repository pointer is a coroutine parameter, so it lives in the coroutine frame and keeps
// the repository alive across the suspension.
QCoro::Task<int> listConfigs(std::shared_ptr<ApiConfigRepository> repository, bool json)
{
    QCoro::Task<QList<ApiConfigEntity>> loading = repository->getAll();
    QList<ApiConfigEntity> configs = co_await loading;
    printConfigs(std::move(configs), json);
    co_return ExitCode::success;
}

QCoro::Task<int> listTemplates(
    std::shared_ptr<TemplateRepository> repository, std::optional<QString> kind, bool json)
{
    // With a kind given, only templates of that type are fetched; otherwise all of them.
    QCoro::Task<QList<TemplateEntity>> loading = kind ? repository->getByType(*kind) : repository->getAll();
    QList<TemplateEntity> templates = co_await loading;
    printTemplates(std::move(templates), json);
    co_return ExitCode::success;
}

QCoro::Task<int> listHistory(std::shared_ptr<HistoryRepository> repository, bool json)
{
    QCoro::Task<QList<HistoryEntity>> loading = repository->getAll();
    const QList<HistoryEntity> records = co_await loading;
    printHistory(records, json);
    co_return ExitCode::success;
}

} // namespace

// The history case breaks out of the switch, so the return after it also covers any value matched
// by no case.
QCoro::Task<int> runList(
    ProviderContainer &scope, ListSubject subject, std::optional<QString> kind, bool json)
{
    switch (subject) {
    case ListSubject::configs:
        return listConfigs(scope.read(apiConfigRepositoryProvider), json);
    case ListSubject::templates:
        return listTemplates(scope.read(templateRepositoryProvider), std::move(kind), json);
    case ListSubject::history:
        break;
    }
    return listHistory(scope.read(historyRepositoryProvider), json);
}

// Runs synchronously, unlike runList. The two template selections are read for the fixed kinds
// "userOptimize" and "systemOptimize".
int showSettings(ProviderContainer &scope, bool json)
{
    const std::shared_ptr<SettingsRepository> settings = scope.read(settingsRepositoryProvider);
    const AppSettings app = settings->getSettings();
    const std::optional<QString> configId = settings->getSelectedApiConfigId();
    const std::optional<QString> userTemplateId
        = settings->getSelectedTemplateId(QStringLiteral("userOptimize"));
    const std::optional<QString> systemTemplateId
        = settings->getSelectedTemplateId(QStringLiteral("systemOptimize"));
    if (json) {
        printJson({{"themeMode", text(themeModeName(app.themeMode))}, {"locale", text(app.locale)},
            {"selectedApiConfigId", optionalText(configId)},
            {"selectedUserTemplateId", optionalText(userTemplateId)},
            {"selectedSystemTemplateId", optionalText(systemTemplateId)}});
        return ExitCode::success;
    }
    // An unset selection prints as an empty cell here, where JSON shows null.
    printTable({QStringLiteral("SETTING"), QStringLiteral("VALUE")},
        {{QStringLiteral("themeMode"), themeModeName(app.themeMode)}, {QStringLiteral("locale"), app.locale},
            {QStringLiteral("selectedApiConfigId"), configId.value_or(QString())},
            {QStringLiteral("selectedUserTemplateId"), userTemplateId.value_or(QString())},
            {QStringLiteral("selectedSystemTemplateId"), systemTemplateId.value_or(QString())}});
    return ExitCode::success;
}

} // namespace quorvel::cli

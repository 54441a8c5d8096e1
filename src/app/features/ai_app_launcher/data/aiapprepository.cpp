/*
 * Joins the built-in catalogue, whose enabled states and positions live in two boxes, with the
 * custom app rows of the database. Every asynchronous operation reports failure under its own
 * prefix. Public operations choose a coroutine by whether the id carries the built-in prefix, then
 * wrap it in reportingAs. The coroutines take the database and boxes by shared pointer and reach
 * the repository only through a QPointer. AIAppListWatch re-merges the latest table rows whenever
 * the table changes or the repository signals a built-in change.
 */
#include "aiapprepository.h"

#include "appdatabase.h"
#include "box.h"
#include "daos/aiappconfigdao.h"
#include "error/appexception.h"

#include <QCoroFuture>

#include <algorithm>
#include <exception>
#include <utility>

namespace quorvel {

namespace {

// The watch's failures reuse the list prefix, so they read like a failed getAllApps.
const QString listPrefix = QStringLiteral("获取应用列表失败: ");
const QString detailPrefix = QStringLiteral("获取应用详情失败: ");
const QString togglePrefix = QStringLiteral("切换应用状态失败: ");
const QString positionsPrefix = QStringLiteral("批量更新应用位置失败: ");
const QString addPrefix = QStringLiteral("添加自定义应用失败: ");
const QString noSuchApp = QStringLiteral("应用不存在");

// The text comes from errorText, so even an AppException raised inside an operation, such as the
// missing-app one, ends up behind the prefix. For example, an unknown built-in id fails with the
// detail prefix followed by the missing-app text.
AppException prefixed(const QString &prefix, const std::exception_ptr &failure)
{
    return AppException(prefix + errorText(failure));
}

// Runs `task` and reports its failure as an AppException with `prefix` before the failure's text.
template <class T> QCoro::Task<T> reportingAs(QString prefix, QCoro::Task<T> task)
{
    // Both arguments are taken by value, so the coroutine frame owns the prefix and the inner task
    // while it waits. The exception is only captured in the handler and thrown after it ends, so
    // callers see the prefixed AppException and never the original exception type.
    std::exception_ptr failure;
    try {
        // A void task has no value to pass on, hence the separate branch.
        if constexpr (std::is_void_v<T>) {
            co_await task;
            co_return;
        } else {
            T value = co_await task;
            co_return value;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    throw prefixed(prefix, failure);
}

QCoro::Task<std::optional<AIAppConfigModel>> awaitRow(QFuture<std::optional<AIAppConfig>> row)
{
    std::optional<AIAppConfig> loaded = co_await row;
    // An id with no row yields an empty optional, not a failure.
    if (!loaded)
        co_return std::nullopt;
    co_return AIAppConfigModel::fromRow(*loaded);
}

QCoro::Task<void> awaitWrite(QFuture<void> write)
{
    co_await write;
}

QList<AIAppConfigModel> builtinAppsIn(const Box &enabledStates, const Box *launcherState)
{
    QList<AIAppConfigModel> apps;
    const QList<AIAppCatalogueEntry> &catalogue = builtinAIApps();
    apps.reserve(catalogue.size());
    for (qsizetype i = 0; i < catalogue.size(); ++i) {
        // A name with no entry in the enabled-states box counts as enabled.
        const bool enabled = enabledStates.getBool(catalogue[i].name, true);
        // Without the launcher-state box, or without an entry for the name, the position is the
        // catalogue index. For example, the fifth entry gets 4.
        const qint64 position = launcherState ? launcherState->getInt(catalogue[i].name, i) : i;
        apps.append(AIAppConfigModel::fromBuiltin(catalogue[i], enabled, position));
    }
    return apps;
}

// Reads the box inside the coroutine, so that a failure to read it reaches the caller through the task.
QCoro::Task<std::optional<AIAppConfigModel>> findBuiltin(
    std::shared_ptr<Box> enabledStates, std::shared_ptr<Box> launcherState, QString id)
{
    const QList<AIAppConfigModel> builtins = builtinAppsIn(*enabledStates, launcherState.get());
    for (const AIAppConfigModel &app : builtins) {
        // Matching by id works because builtinIdFor gives the same name the same id within the
        // run.
        if (app.id == id)
            co_return app;
    }
    // Unlike a table lookup, an unknown built-in id fails rather than returning an empty optional.
    throw AppException(noSuchApp);
}

QList<AIAppConfigModel> mergedWith(
    const Box &enabledStates, const Box *launcherState, const QList<AIAppConfig> &rows)
{
    // Built-in apps always come first, and custom rows follow in the order the database returned
    // them.
    QList<AIAppConfigModel> apps = builtinAppsIn(enabledStates, launcherState);
    for (const AIAppConfig &row : rows)
        apps.append(AIAppConfigModel::fromRow(row));
    return apps;
}

// The coroutines below hold the database and the box themselves, never the repository.

QCoro::Task<QList<AIAppConfigModel>> loadAll(std::shared_ptr<AppDatabase> database,
    std::shared_ptr<Box> enabledStates, std::shared_ptr<Box> launcherState)
{
    QFuture<QList<AIAppConfig>> rows = database->aIAppConfigDao().getAllApps();
    QList<AIAppConfig> loaded = co_await rows;
    co_return mergedWith(*enabledStates, launcherState.get(), loaded);
}

QCoro::Task<void> toggleCustom(std::shared_ptr<AppDatabase> database, QString id)
{
    QFuture<std::optional<AIAppConfig>> lookup = database->aIAppConfigDao().getAppById(id);
    std::optional<AIAppConfig> row = co_await lookup;
    if (!row)
        throw AppException(noSuchApp);
    // The new state is the opposite of what the row held when it was read.
    QFuture<bool> write = database->aIAppConfigDao().toggleAppEnabled(id, !row->isEnabled);
    co_await write;
}

QCoro::Task<void> addCustom(std::shared_ptr<AppDatabase> database, QString id, QString name, QString scheme)
{
    QFuture<QList<AIAppConfig>> all = database->aIAppConfigDao().getAllApps();
    QList<AIAppConfig> rows = co_await all;
    // Only custom rows count. Rows at positions 3 and 7 put the new app at 8, and an empty table
    // puts it at 1, whatever the built-in positions are.
    qint64 position = 1;
    if (!rows.isEmpty()) {
        const auto last = std::max_element(rows.cbegin(), rows.cend(),
            [](const AIAppConfig &a, const AIAppConfig &b) { return a.position < b.position; });
        position = last->position + 1;
    }
    // created_at is left to the database, which writes the current time.
    const AIAppConfigsCompanion record = AIAppConfigsCompanion::insert(
        id, name, scheme, QString::fromLatin1(AIAppConfigModel::placeholderIconPath), true, position, false);
    QFuture<qint64> insert = database->aIAppConfigDao().insertApp(record);
    co_await insert;
}

} // namespace

AIAppListWatch::AIAppListWatch(
    AIAppRepository &repository, std::unique_ptr<AIAppConfigWatch> rows, QObject *parent)
    : QObject(parent)
    , repository_(&repository)
    , rows_(std::move(rows))
{
    // The rows are kept so that a later built-in change can re-merge without querying the table
    // again.
    connect(rows_.get(), &AIAppConfigWatch::rowsChanged, this, [this](const QList<AIAppConfig> &rows) {
        latestRows_ = rows;
        emitMerged();
    });
    connect(rows_.get(), &AIAppConfigWatch::failed, this,
        [this](const QString &message) { Q_EMIT failed(AppException(listPrefix + message).toString()); });
    // Before the first rows arrive there is nothing to merge with; the first emission reads the box anyway.
    connect(&repository, &AIAppRepository::builtinStatesChanged, this, [this] {
        if (latestRows_)
            emitMerged();
    });
}

AIAppListWatch::~AIAppListWatch() = default;

void AIAppListWatch::emitMerged()
{
    // Once the repository is destroyed, the watch stays silent instead of failing.
    if (!repository_)
        return;
    QList<AIAppConfigModel> apps;
    try {
        // merge reads the boxes, which can throw. That failure goes out through failed with the
        // list prefix instead of escaping the slot.
        apps = repository_->merge(*latestRows_);
    } catch (...) {
        Q_EMIT failed(prefixed(listPrefix, std::current_exception()).toString());
        return;
    }
    Q_EMIT appsChanged(apps);
}

// dao_ refers into database_, which is declared before it and is therefore set when dao_ is
// initialised. Holding database_ keeps that reference valid.
AIAppRepository::AIAppRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<Box> enabledStates,
    std::shared_ptr<Box> launcherState)
    : database_(std::move(database))
    , dao_(database_->aIAppConfigDao())
    , enabledStates_(std::move(enabledStates))
    , launcherState_(std::move(launcherState))
{
    // The enabled-states box is required, while the launcher-state box may be absent.
    if (!enabledStates_)
        throw UnimplementedError(QStringLiteral("the box ai_app_enabled_states is not open"));
}

AIAppRepository::~AIAppRepository() = default;

QList<AIAppConfigModel> AIAppRepository::builtinApps() const
{
    return builtinAppsIn(*enabledStates_, launcherState_.get());
}

QList<AIAppConfigModel> AIAppRepository::merge(const QList<AIAppConfig> &rows) const
{
    return mergedWith(*enabledStates_, launcherState_.get(), rows);
}

QCoro::Task<QList<AIAppConfigModel>> AIAppRepository::getAllApps()
{
    return reportingAs(listPrefix, loadAll(database_, enabledStates_, launcherState_));
}

std::unique_ptr<AIAppListWatch> AIAppRepository::watchAllApps(QObject *parent)
{
    // The watch holds the repository only through a QPointer, so it may outlive it. The table
    // watch it owns ends with it.
    return std::make_unique<AIAppListWatch>(*this, dao_.watchAllApps(), parent);
}

QCoro::Task<std::optional<AIAppConfigModel>> AIAppRepository::getAppById(QString id)
{
    // Any id without the built-in prefix goes to the table. The DAO query starts here, before the
    // returned task is awaited.
    if (!AIAppConfigModel::isBuiltinId(id))
        return reportingAs(detailPrefix, awaitRow(dao_.getAppById(id)));
    // Built-in apps never live in the table, so the catalogue answers alone.
    return reportingAs(detailPrefix, findBuiltin(enabledStates_, launcherState_, std::move(id)));
}

QCoro::Task<void> AIAppRepository::toggleAppEnabled(QString id)
{
    if (AIAppConfigModel::isBuiltinId(id))
        return reportingAs(
            togglePrefix, toggleBuiltin(QPointer(this), enabledStates_, launcherState_, std::move(id)));
    return reportingAs(togglePrefix, toggleCustom(database_, std::move(id)));
}

QCoro::Task<void> AIAppRepository::toggleBuiltin(QPointer<AIAppRepository> self,
    std::shared_ptr<Box> enabledStates, std::shared_ptr<Box> launcherState, QString id)
{
    const QList<AIAppConfigModel> builtins = builtinAppsIn(*enabledStates, launcherState.get());
    const auto found = std::find_if(
        builtins.cbegin(), builtins.cend(), [&id](const AIAppConfigModel &app) { return app.id == id; });
    if (found == builtins.cend())
        throw AppException(noSuchApp);
    // The state is stored under the app's name, not its id, and is the opposite of the state just
    // read from the box.
    QCoro::Task<void> write
        = enabledStates->put(found->name, BoxValue {std::in_place_type<bool>, !found->isEnabled});
    co_await write;
    // The signal follows the finished write, so watches re-merge with the new state. It is skipped
    // when the repository is gone.
    if (self)
        Q_EMIT self->builtinStatesChanged();
}

QCoro::Task<void> AIAppRepository::updateAppPositions(QMap<QString, qint64> positions)
{
    // Without the launcher-state box only the table is written, so built-in positions in the map
    // have no effect.
    if (!launcherState_)
        return reportingAs(positionsPrefix, awaitWrite(dao_.updateAppPositions(positions)));
    return reportingAs(
        positionsPrefix, storePositions(QPointer(this), database_, launcherState_, std::move(positions)));
}

QCoro::Task<void> AIAppRepository::storePositions(QPointer<AIAppRepository> self,
    std::shared_ptr<AppDatabase> database, std::shared_ptr<Box> launcherState,
    QMap<QString, qint64> positions)
{
    std::vector<std::pair<BoxKey, BoxValue>> builtins;
    for (const AIAppCatalogueEntry &entry : builtinAIApps()) {
        // Built-in entries are found by deriving the id of each catalogue name. Map ids that match
        // no catalogue name are left to the table.
        const auto found = positions.constFind(AIAppConfigModel::builtinIdFor(entry.name));
        if (found != positions.cend())
            builtins.emplace_back(entry.name, BoxValue {std::in_place_type<qint64>, found.value()});
    }
    const bool builtinsMoved = !builtins.empty();
    // The box changes in memory at once, so the table's next emission already carries both.
    QCoro::Task<void> boxWrite = launcherState->putAll(std::move(builtins));
    // The whole map goes to the table, built-in ids included. Both writes are started before
    // either is awaited.
    QFuture<void> rows = database->aIAppConfigDao().updateAppPositions(positions);
    co_await boxWrite;
    co_await rows;
    // Only a moved built-in app needs the signal, because table changes reach the watches through
    // the table watch.
    if (self && builtinsMoved)
        Q_EMIT self->builtinStatesChanged();
}

QCoro::Task<void> AIAppRepository::addCustomApp(QString id, QString name, QString scheme)
{
    return reportingAs(addPrefix, addCustom(database_, std::move(id), std::move(name), std::move(scheme)));
}

} // namespace quorvel

#include "presentation/historylistnotifier.h"

#include "databaseevents.h"
#include "di/qmlscope.h"
#include "presentation/providers/historyproviders.h"

#include <QTimer>

#include <utility>

namespace quorvel {

HistoryListNotifier::HistoryListNotifier(
    std::shared_ptr<HistoryRepository> repository, const DatabaseEvents *events, QObject *parent)
    : RecordList(parent)
    , repository_(std::move(repository))
{
    reloadOn(events, &DatabaseEvents::dataReplaced);
    QTimer::singleShot(0, this, [this] {
        initialLoadPending_ = false;
        load();
    });
}

QCoro::Task<> HistoryListNotifier::load()
{
    const quint64 generation = beginLoad();
    // An empty screen gets the newest records first (queued ahead of the whole list, so they
    // come first); a list on screen stays until the whole new one replaces it.
    if (records().isEmpty())
        showFirstPage(QPointer(this), repository_->getRecent(firstPageSize), generation);
    return finishLoad(generation, repository_->getAll());
}

QCoro::Task<> HistoryListNotifier::showFirstPage(
    QPointer<HistoryListNotifier> self, QCoro::Task<QList<HistoryEntity>> fetch, quint64 generation)
{
    QList<HistoryEntity> page;
    try {
        QList<HistoryEntity> histories = co_await fetch;
        page = std::move(histories);
    } catch (...) {
        co_return; // the whole list's load reports the failure
    }
    if (!self || !self->isLatestLoad(generation) || !self->loading() || !self->records().isEmpty())
        co_return;
    self->setRecords(std::move(page));
}

QCoro::Task<std::optional<QString>> HistoryListNotifier::deleteHistory(QString id)
{
    return reloadAfter(repository_->remove(std::move(id)));
}

QCoro::Task<std::optional<QString>> HistoryListNotifier::clearAll()
{
    return reloadAfter(repository_->deleteAll());
}

void HistoryListNotifier::reload()
{
    // A screen opened before the first load started gets that load; a second one would discard it.
    if (initialLoadPending_)
        return;
    load();
}

void HistoryListNotifier::remove(const QString &id)
{
    deleteHistory(id);
}

void HistoryListNotifier::removeAll()
{
    clearAll();
}

HistoryListNotifier *HistoryListNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, historyListProvider);
}

} // namespace quorvel

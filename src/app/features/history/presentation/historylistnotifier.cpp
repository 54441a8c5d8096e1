#include "presentation/historylistnotifier.h"

#include "di/qmlscope.h"
#include "presentation/providers/historyproviders.h"

#include "error/appexception.h"

#include <QTimer>

#include <utility>

namespace quorvel {

HistoryListNotifier::HistoryListNotifier(std::shared_ptr<HistoryUseCases> useCases, QObject *parent)
    : QObject(parent)
    , useCases_(std::move(useCases))
{
    QTimer::singleShot(0, this, [this] {
        initialLoadPending_ = false;
        loadHistories();
    });
}

void HistoryListNotifier::setState(HistoryListState next)
{
    HistoryListState previous = std::exchange(state_, std::move(next));
    Q_EMIT stateChanged();
    // After the watchers have let go of it too.
    releaseInBackground(std::move(previous.histories));
}

QCoro::Task<void> HistoryListNotifier::loadHistories()
{
    const quint64 generation = ++loadGeneration_;
    setState(state_.copyWith({.isLoading = true, .clearError = true}));
    // An empty screen gets the newest records first (queued ahead of the whole list, so they
    // come first); a list on screen stays until the whole new one replaces it.
    if (state_.histories.isEmpty())
        showFirstPage(QPointer(this), useCases_->getRecent(firstPageSize), generation);
    return finishLoad(QPointer(this), useCases_->getAll(), generation);
}

QCoro::Task<void> HistoryListNotifier::showFirstPage(
    QPointer<HistoryListNotifier> self, QCoro::Task<QList<HistoryEntity>> fetch, quint64 generation)
{
    QList<HistoryEntity> page;
    try {
        QList<HistoryEntity> histories = co_await fetch;
        page = std::move(histories);
    } catch (...) {
        co_return; // the whole list's load reports the failure
    }
    if (!self || generation != self->loadGeneration_ || !self->state_.isLoading
        || !self->state_.histories.isEmpty())
        co_return;
    self->setState(self->state_.copyWith({.histories = std::move(page)}));
}

QCoro::Task<void> HistoryListNotifier::finishLoad(
    QPointer<HistoryListNotifier> self, QCoro::Task<QList<HistoryEntity>> fetch, quint64 generation)
{
    std::optional<QList<HistoryEntity>> loaded;
    QString failure;
    try {
        QList<HistoryEntity> histories = co_await fetch;
        loaded = std::move(histories);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // A load started later owns the list now.
    if (!self || generation != self->loadGeneration_)
        co_return;
    if (loaded)
        self->setState(self->state_.copyWith({.histories = std::move(*loaded), .isLoading = false}));
    else
        self->setState(self->state_.copyWith({.isLoading = false, .errorMessage = failure}));
}

QCoro::Task<void> HistoryListNotifier::reloadAfter(
    QPointer<HistoryListNotifier> self, QCoro::Task<void> operation)
{
    bool succeeded = false;
    try {
        co_await operation;
        succeeded = true;
    } catch (...) {
        if (self)
            self->setState(self->state_.copyWith({.errorMessage = errorText(std::current_exception())}));
    }
    if (!succeeded || !self)
        co_return;
    QCoro::Task<void> reload = self->loadHistories();
    co_await reload;
}

QCoro::Task<void> HistoryListNotifier::deleteHistory(QString id)
{
    return reloadAfter(QPointer(this), useCases_->remove(std::move(id)));
}

QCoro::Task<void> HistoryListNotifier::clearAll()
{
    return reloadAfter(QPointer(this), useCases_->deleteAll());
}

void HistoryListNotifier::reload()
{
    // A screen opened before the first load started gets that load; a second one would discard it.
    if (initialLoadPending_)
        return;
    loadHistories();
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

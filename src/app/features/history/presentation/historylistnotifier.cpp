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
    QTimer::singleShot(0, this, [this] { loadHistories(); });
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
    return finishLoad(QPointer(this), useCases_->getAll(), generation);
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

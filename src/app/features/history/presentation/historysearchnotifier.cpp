/*
 * Runs history searches for QML. setQuery splits the text into terms and, when they change, run
 * bumps a generation counter and asks the DAO for a first page. finish applies that page only if
 * no newer run started meanwhile, then reads the remaining ids and appends them under the same
 * check. A change of the history list's records reruns an active search, and prepare drives the
 * index build one slice at a time. isSearching compares the latest run's generation with the last
 * answered one.
 */
#include "presentation/historysearchnotifier.h"

#include "di/qmlscope.h"
#include "presentation/historylistnotifier.h"
#include "presentation/providers/historyproviders.h"
#include "search/historysearchindex.h"

#include <QCoroFuture>

namespace quorvel {

namespace {

// An absent row list stays absent rather than becoming an empty list, so callers can tell no
// answer from zero records.
std::optional<QList<HistoryEntity>> toEntities(const std::optional<QList<OptimizationHistory>> &rows)
{
    if (!rows)
        return std::nullopt;
    QList<HistoryEntity> entities;
    entities.reserve(rows->size());
    for (const OptimizationHistory &row : *rows)
        entities.append(HistoryEntity::fromRow(row));
    return entities;
}

std::optional<HistorySearchNotifier::FirstAnswer> toFirstAnswer(
    const std::optional<historysearch::SearchPage> &page)
{
    if (!page)
        return std::nullopt;
    return HistorySearchNotifier::FirstAnswer {*toEntities(page->records), page->moreIds};
}

} // namespace

HistorySearchNotifier::HistorySearchNotifier(
    std::shared_ptr<HistorySearchDao> dao, std::shared_ptr<HistoryListNotifier> list, QObject *parent)
    : QObject(parent)
    , dao_(std::move(dao))
    , list_(std::move(list))
{
    // A reload brings a new list: the results follow it. Flag-only changes keep the same list.
    connect(list_.get(), &HistoryListNotifier::stateChanged, this, [this] {
        const QList<HistoryEntity> &histories = list_->records();
        // Comparing data pointer and size spots a new list cheaply: a state change that only flips
        // flags shares the same implicitly shared storage, so no search reruns.
        if (histories.constData() == seenList_.constData() && histories.size() == seenList_.size())
            return;
        seenList_ = histories;
        if (active())
            run();
    });
    // Seeded with the current list, so a later flag-only change of that same list does not trigger
    // a search.
    seenList_ = list_->records();
}

void HistorySearchNotifier::setQuery(const QString &query)
{
    if (query == query_)
        return;
    query_ = query;
    const QStringList terms = historysearch::termsOf(query);
    // Only the terms decide the results: an edit that changes the text but yields the same terms
    // from termsOf emits queryChanged and starts no search.
    const bool termsChanged = terms != terms_;
    terms_ = terms;
    Q_EMIT queryChanged();
    if (!termsChanged)
        return;
    if (terms_.isEmpty()) {
        // Marking a fresh generation as answered ends isSearching and makes any pending finish see
        // a stale generation and drop its answer.
        answered_ = ++generation_;
        releaseInBackground(std::exchange(results_, {}));
        Q_EMIT resultsChanged();
        return;
    }
    run();
}

void HistorySearchNotifier::prepare()
{
    // A second call while a build runs is ignored; building_ clears only once indexSome reports
    // done.
    if (building_)
        return;
    building_ = true;
    buildIndex(QPointer(this));
}

QCoro::Task<void> HistorySearchNotifier::buildIndex(QPointer<HistorySearchNotifier> self)
{
    // The DAO is held by its own shared pointer before the first suspension, and self is rechecked
    // after each slice, so a destroyed notifier ends the loop.
    const std::shared_ptr<HistorySearchDao> dao = self->dao_;
    bool done = false;
    while (!done) {
        done = co_await dao->indexSome();
        if (!self)
            co_return;
    }
    self->building_ = false;
}

void HistorySearchNotifier::run()
{
    const bool wasSearching = isSearching();
    const quint64 generation = ++generation_;
    // resultsChanged is sent only when isSearching turns true; e.g. answered 3, generation 3
    // becomes 4 and views see the change, while a run during an outstanding one adds no signal.
    if (!wasSearching)
        Q_EMIT resultsChanged();
    // The conversion to entities runs synchronously on whichever thread completes the search
    // future.
    finish(QPointer(this), dao_->search(query_).then(QtFuture::Launch::Sync, toFirstAnswer), generation);
}

QCoro::Task<void> HistorySearchNotifier::finish(
    QPointer<HistorySearchNotifier> self, QFuture<std::optional<FirstAnswer>> answer, quint64 generation)
{
    std::optional<FirstAnswer> found;
    try {
        std::optional<FirstAnswer> result = co_await answer;
        found = std::move(result);
    } catch (...) {
        // A failing search shows nothing rather than stale results.
        found = FirstAnswer {};
    }
    // A newer query owns the list; a cancelled one has no answer.
    if (!self || generation != self->generation_ || !found)
        co_return;
    // Setting answered_ here makes isSearching false as soon as the first page is in, while the
    // rest is still being read.
    self->answered_ = generation;
    // The replaced results go to releaseInBackground so a long previous answer is not freed on the
    // UI thread.
    releaseInBackground(std::exchange(self->results_, std::move(found->records)));
    Q_EMIT self->resultsChanged();
    if (found->moreIds.isEmpty())
        co_return;

    // The first page is on screen; the rest follows below it.
    std::optional<QList<HistoryEntity>> rest;
    try {
        QFuture<std::optional<QList<HistoryEntity>>> reading
            = self->dao_->more(std::move(found->moreIds)).then(QtFuture::Launch::Sync, toEntities);
        std::optional<QList<HistoryEntity>> result = co_await reading;
        rest = std::move(result);
    } catch (...) {
        co_return; // the first page stays
    }
    if (!self || generation != self->generation_ || !rest)
        co_return;
    // A new list of first page plus rest is swapped in, so the replaced list goes through
    // releaseInBackground as a whole.
    QList<HistoryEntity> all = self->results_;
    all.append(std::move(*rest));
    releaseInBackground(std::exchange(self->results_, std::move(all)));
    Q_EMIT self->resultsChanged();
}

HistorySearchNotifier *HistorySearchNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, historySearchProvider);
}

} // namespace quorvel

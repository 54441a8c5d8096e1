/*
 * Keeps one shared state per store: the single-thread worker pool, the directory, the open boxes
 * by lower-cased name, and the openings in flight. open returns an already open box at once.
 * Otherwise it joins an opening of that name or starts one that runs BoxFile::open on the worker.
 * completeOpening awaits that opening back on the event loop, and adopt turns the first outcome
 * into a Box, which later sharers of the same opening then receive.
 */
#include "boxstore.h"

#include "boxstorestate.h"
#include "futureawaiter.h"
#include "logging/logcategories.h"

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

namespace quorvel {

namespace detail {

BoxStoreState::BoxStoreState()
    : worker(std::make_shared<QThreadPool>())
{
    worker->setMaxThreadCount(1);
    worker->setExpiryTimeout(-1); // one long-lived thread: file handles are used by the thread that made them
}

} // namespace detail

BoxStore::BoxStore()
    : state_(std::make_shared<detail::BoxStoreState>())
{ }

BoxStore::~BoxStore() = default;

void BoxStore::init(const QString &directory)
{
    QString path = QDir::fromNativeSeparators(directory);
    // Native separators become '/' first, so one trailing backslash on Windows is removed as well;
    // only a single separator is removed.
    if (path.endsWith(u'/'))
        path.chop(1);
    state_->directory = path;
}

QString BoxStore::directory() const
{
    return state_->directory;
}

std::shared_ptr<Box> BoxStore::box(const QString &name) const
{
    return state_->boxes.value(name.toLower());
}

bool BoxStore::isBoxOpen(const QString &name) const
{
    return state_->boxes.contains(name.toLower());
}

QCoro::Task<std::shared_ptr<Box>> BoxStore::openBox(QString name)
{
    return open(state_, name.toLower());
}

namespace {

// Wraps an immediate result in a task, so a failure found before any worker call is rethrown
// inside the coroutine and reaches the caller through the task.
QCoro::Task<std::shared_ptr<Box>> ready(std::shared_ptr<Box> box, std::exception_ptr failure = nullptr)
{
    if (failure)
        std::rethrow_exception(failure);
    co_return box;
}

} // namespace

QCoro::Task<std::shared_ptr<Box>> BoxStore::open(std::shared_ptr<detail::BoxStoreState> state, QString name)
{
    if (auto box = state->boxes.value(name))
        return ready(std::move(box));
    std::shared_ptr<detail::BoxOpening> opening = state->openings.value(name);
    if (!opening) {
        // Names with separators are refused, so a box's files stay directly inside the store
        // directory.
        if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\'))
            return ready(nullptr,
                std::make_exception_ptr(BoxError(QStringLiteral("Invalid box name \"%1\".").arg(name))));
        // A null directory means init() never set one.
        if (state->directory.isNull())
            return ready(nullptr,
                std::make_exception_ptr(
                    BoxError(QStringLiteral("The box store has no directory: call init() first."))));
        opening = std::make_shared<detail::BoxOpening>();
        opening->future
            = QtConcurrent::run(state->worker.get(), &detail::BoxFile::open, state->directory, name);
        // The opening is registered before anyone awaits it, so another openBox of this name in
        // the meantime finds it and shares the same future.
        state->openings.insert(name, opening);
    }
    return completeOpening(std::move(state), std::move(name), std::move(opening));
}

QCoro::Task<std::shared_ptr<Box>> BoxStore::completeOpening(
    std::shared_ptr<detail::BoxStoreState> state, QString name, std::shared_ptr<detail::BoxOpening> opening)
{
    QFuture<std::shared_ptr<detail::OpenOutcome>> future = opening->future;
    const std::shared_ptr<detail::OpenOutcome> outcome
        = co_await detail::resumeFromEventLoop(std::move(future));
    // Every caller sharing this opening resumes here, one after another; the first one builds the box.
    std::shared_ptr<Box> box = adopt(*state, name, *opening, *outcome);
    if (!box) // built by an earlier caller and closed since: open again
        box = co_await open(std::move(state), std::move(name));
    co_return box;
}

std::shared_ptr<Box> BoxStore::adopt(detail::BoxStoreState &state, const QString &name,
    const detail::BoxOpening &opening, detail::OpenOutcome &outcome)
{
    if (auto box = state.boxes.value(name))
        return box;
    // Only the opening that produced this outcome is removed; a newer opening of the same name,
    // started after the box was closed, stays registered.
    if (const auto current = state.openings.value(name); current.get() == &opening)
        state.openings.remove(name);
    // Every caller sharing a failed opening receives the same error, because they all read one
    // outcome.
    if (outcome.lockHeld)
        throw BoxLockedError(outcome.error);
    if (!outcome.error.isEmpty())
        throw BoxError(outcome.error);
    // The first caller moves the file out below, so a null file here means an earlier caller built
    // the box and it has been closed since.
    if (!outcome.file)
        return nullptr;

    if (outcome.restoredCompactedFile)
        qCWarning(lcBox, "Restoring compacted file.");
    if (outcome.recoveredCorruptedBox)
        qCWarning(lcBox, "Recovering corrupted box.");
    auto box = std::make_shared<Box>(Box::ConstructionKey {}, name, std::move(outcome.file), state.worker,
        state.shared_from_this(), std::move(outcome.values));
    state.boxes.insert(name, box);
    return box;
}

} // namespace quorvel

/*
 * Implements Box, whose reads come straight from the in-memory map values_. Every write goes
 * through write(): startWrite changes memory synchronously and hands the encoded frames to the
 * BoxFile on the worker pool, then completeWrite resumes on the event loop and settles the write.
 * Each started write records what its keys held before in a PendingWrite, kept in pending_ in
 * issue order. settle uses that order to undo a failed write without overwriting what later writes
 * did. compact and close use the same split: a synchronous check, then a static coroutine that
 * holds a shared_ptr to the box until the worker's task finishes.
 */
#include "box.h"

#include "boxfile.h"
#include "boxframe.h"
#include "boxstorestate.h"
#include "futureawaiter.h"
#include "logging/logcategories.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>

#include <algorithm>

namespace quorvel {

namespace {

QString typeName(const BoxValue &value)
{
    // The names follow the order of BoxValue's alternatives, because value.index() picks the
    // entry; each alternative needs a name at its index.
    static const char *const names[] = {"null", "integer", "floating-point number", "boolean", "text"};
    return QString::fromLatin1(names[value.index()]);
}

// Shared by the typed getters. An absent key or a stored null (monostate) gives nullptr, so the
// caller falls back to its default. A present value of another type throws; for example getInt on
// a key holding text throws "Expected integer under key …, found text.".
template <class T> const T *typed(const BoxValue *value, const BoxKey &key, const char *expected)
{
    if (!value || std::holds_alternative<std::monostate>(*value))
        return nullptr;
    if (const T *found = std::get_if<T>(value))
        return found;
    throw BoxTypeError(QStringLiteral("Expected %1 under key %2, found %3.")
                           .arg(QLatin1String(expected), boxKeyToString(key), typeName(*value)));
}

/// The value as it reads back from the file (integers make a round trip through a double).
BoxValue stored(BoxValue value)
{
    // Only integers are adjusted, so memory holds what reopening the file would read back; other
    // kinds are returned unchanged.
    if (auto *number = std::get_if<qint64>(&value))
        *number = detail::storedInteger(*number);
    return value;
}

} // namespace

/// @brief A write not yet completed, with what each of its keys held before it.
struct Box::PendingWrite {
    // Holds one entry for each key the write touched; nullopt means the key was absent before.
    // startWrite keeps only the first change of a key within one write, so the map holds the state
    // before the whole write.
    std::unordered_map<BoxKey, std::optional<BoxValue>, BoxKeyHash> previous;
};

Box::Box(ConstructionKey, QString name, std::shared_ptr<detail::BoxFile> file,
    std::shared_ptr<QThreadPool> worker, std::weak_ptr<detail::BoxStoreState> store, BoxValueMap values)
    : name_(std::move(name))
    , file_(std::move(file))
    , worker_(std::move(worker))
    , store_(std::move(store))
    , values_(std::move(values))
{ }

// The lambda takes the file by move, so the box gives up its reference and the worker's task keeps
// the BoxFile alive until close() has run there.
Box::~Box()
{
    // Never closed: release the files on the worker, after the writes queued before.
    if (open_ && file_ && worker_)
        worker_->start([file = std::move(file_)]() { file->close(); });
}

const BoxValue *Box::find(const BoxKey &key) const
{
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::optional<BoxValue> Box::get(const BoxKey &key) const
{
    if (const BoxValue *value = find(key))
        return *value;
    return std::nullopt;
}

QString Box::getString(const BoxKey &key, const QString &defaultValue) const
{
    const QString *value = typed<QString>(find(key), key, "text");
    return value ? *value : defaultValue;
}

bool Box::getBool(const BoxKey &key, bool defaultValue) const
{
    const bool *value = typed<bool>(find(key), key, "boolean");
    return value ? *value : defaultValue;
}

qint64 Box::getInt(const BoxKey &key, qint64 defaultValue) const
{
    const qint64 *value = typed<qint64>(find(key), key, "integer");
    return value ? *value : defaultValue;
}

std::optional<QString> Box::getOptionalString(const BoxKey &key) const
{
    if (const QString *value = typed<QString>(find(key), key, "text"))
        return *value;
    return std::nullopt;
}

std::optional<qint64> Box::getOptionalInt(const BoxKey &key) const
{
    if (const qint64 *value = typed<qint64>(find(key), key, "integer"))
        return *value;
    return std::nullopt;
}

QList<BoxKey> Box::keys() const
{
    QList<BoxKey> result;
    result.reserve(static_cast<qsizetype>(values_.size()));
    for (const auto &entry : values_)
        result.append(entry.first);
    // The unordered map has no order of its own, so the integer-then-text order that keys()
    // returns comes entirely from BoxKey's operator<.
    std::sort(result.begin(), result.end());
    return result;
}

int Box::deadFrameCount() const
{
    // A box without a file reports no dead frames instead of failing.
    return file_ ? file_->deadFrameCount() : 0;
}

QCoro::Task<void> Box::put(BoxKey key, BoxValue value)
{
    std::vector<Change> changes;
    changes.emplace_back(std::move(key), std::move(value));
    return write(std::move(changes));
}

QCoro::Task<void> Box::putAll(std::vector<std::pair<BoxKey, BoxValue>> entries)
{
    std::vector<Change> changes;
    changes.reserve(entries.size());
    for (auto &[key, value] : entries)
        changes.emplace_back(std::move(key), std::move(value));
    return write(std::move(changes));
}

QCoro::Task<void> Box::remove(BoxKey key)
{
    // The shortcut applies only while the box is open; on a closed box the call goes on to
    // write(), so startWrite reports the "already closed" error.
    if (open_ && !values_.contains(key))
        return finished(nullptr); // nothing to delete: no frame
    std::vector<Change> changes;
    changes.emplace_back(std::move(key), std::nullopt);
    return write(std::move(changes));
}

// Because this is a coroutine, the rethrown exception is stored in the task, so the failure
// surfaces through the task like the asynchronous paths.
QCoro::Task<void> Box::finished(std::exception_ptr failure)
{
    if (failure)
        std::rethrow_exception(failure);
    co_return;
}

QCoro::Task<void> Box::write(std::vector<Change> changes)
{
    // The synchronous part stays out of the coroutine: GCC 12 miscompiles some constructs
    // (structured bindings, lambdas inside co_await) in coroutine bodies.
    QFuture<detail::WriteOutcome> future;
    std::shared_ptr<PendingWrite> pending;
    try {
        // Only BoxError becomes a failed task. startWrite throws it for a closed box, and the
        // encoding step throws it for a key the format cannot hold.
        pending = startWrite(std::move(changes), future);
    } catch (const BoxError &) {
        return finished(std::current_exception());
    }
    // A null result means an empty change list: nothing was written, so the task finishes at once.
    if (!pending)
        return finished(nullptr);
    // shared_from_this keeps the box alive while the coroutine waits, even if every other owner
    // lets go.
    return completeWrite(shared_from_this(), std::move(future), std::move(pending));
}

std::shared_ptr<Box::PendingWrite> Box::startWrite(
    std::vector<Change> changes, QFuture<detail::WriteOutcome> &future)
{
    if (!open_)
        throw BoxError(QStringLiteral("Box has already been closed."));
    if (changes.empty())
        return nullptr;

    // Encode first: a key that does not fit the format rejects the whole write before anything changes.
    QByteArray buffer;
    std::vector<detail::FrameOp> ops;
    ops.reserve(changes.size());
    for (const Change &change : changes) {
        // Each frame's offset inside the shared buffer is recorded so the file can index it after
        // the append; for example, frames of 20 and 30 bytes get offsets 0 and 20.
        const auto offset = static_cast<quint32>(buffer.size());
        const quint32 length
            = detail::appendFrame(buffer, change.first, change.second ? &*change.second : nullptr);
        ops.push_back({change.first, offset, length, !change.second.has_value()});
    }

    auto pending = std::make_shared<PendingWrite>();
    for (Change &change : changes) {
        const BoxKey &key = change.first;
        auto it = values_.find(key);
        // Only a key's first occurrence stores its old value: if putAll holds the same key twice,
        // a failure must undo to the value from before the call, not to the first of its own
        // values.
        if (!pending->previous.contains(key))
            pending->previous.emplace(key, it == values_.end() ? std::nullopt : std::optional(it->second));
        if (!change.second) {
            if (it != values_.end())
                values_.erase(it);
        } else if (it != values_.end()) {
            it->second = stored(std::move(*change.second));
        } else {
            values_.emplace(key, stored(std::move(*change.second)));
        }
    }
    // Appended last, so pending_ stays in issue order; settle relies on that order to find later
    // writes of the same key.
    pending_.push_back(pending);

    // The lambda owns the buffer, the ops and a reference to the file, so the worker's task needs
    // nothing from the box itself.
    future = QtConcurrent::run(
        worker_.get(), [file = file_, buffer = std::move(buffer), ops = std::move(ops)]() {
            return file->append(buffer, ops);
        });
    return pending;
}

QCoro::Task<void> Box::completeWrite(
    std::shared_ptr<Box> self, QFuture<detail::WriteOutcome> future, std::shared_ptr<PendingWrite> pending)
{
    const detail::WriteOutcome outcome = co_await detail::resumeFromEventLoop(std::move(future));
    // Settling happens before the outcome is checked, so pending_ shrinks whether or not the write
    // failed. A compaction error is only logged, because the write's frames are already in the
    // file.
    self->settle(pending, !outcome.error.isEmpty());
    if (!outcome.error.isEmpty())
        throw BoxError(outcome.error);
    if (!outcome.compactionError.isEmpty())
        qCWarning(lcBox).noquote() << outcome.compactionError;
}

void Box::settle(const std::shared_ptr<PendingWrite> &write, bool failed)
{
    // A write no longer in pending_ is ignored, so settling it a second time has no effect.
    const auto it = std::find(pending_.begin(), pending_.end(), write);
    if (it == pending_.end())
        return;
    if (failed) {
        for (auto &[key, previous] : write->previous) {
            // A later write of this key still pending now undoes to what this write replaced;
            // without one, memory goes back to it.
            const auto later = std::find_if(std::next(it), pending_.end(),
                [&written = key](const auto &other) { return other->previous.contains(written); });
            // Example: A changes k from 1 to 2, then B changes it from 2 to 3. If A fails while B
            // is still pending, B's stored previous becomes 1: memory keeps 3 if B succeeds, and
            // returns to 1 if B fails.
            if (later != pending_.end())
                (*later)->previous[key] = previous;
            else
                restore(key, previous);
        }
    }
    pending_.erase(it);
}

void Box::restore(const BoxKey &key, const std::optional<BoxValue> &value)
{
    // An empty optional means the key did not exist before the failed write, so it is erased
    // again.
    if (value)
        values_.insert_or_assign(key, *value);
    else
        values_.erase(key);
}

QCoro::Task<void> Box::compact()
{
    // A closed box gives a failed task, not a thrown exception, like the other entry points.
    if (!open_)
        return finished(std::make_exception_ptr(BoxError(QStringLiteral("Box has already been closed."))));
    // The compaction runs on the worker; its error text, if any, becomes a BoxError when the task
    // is awaited.
    QFuture<QString> future = QtConcurrent::run(worker_.get(), [file = file_]() { return file->compact(); });
    return completeCompaction(shared_from_this(), std::move(future));
}

QCoro::Task<void> Box::completeCompaction(std::shared_ptr<Box> self, QFuture<QString> future)
{
    const QString error = co_await detail::resumeFromEventLoop(std::move(future));
    if (!error.isEmpty())
        throw BoxError(error);
}

QCoro::Task<void> Box::close()
{
    if (!open_)
        return finished(nullptr);
    auto self = shared_from_this(); // the store may hold the last other reference
    // open_ is cleared before the store is touched, so any write issued from here on fails with
    // the closed error.
    open_ = false;
    if (const auto store = store_.lock()) {
        const auto it = store->boxes.find(name_);
        // The entry is erased only when it holds this very box; another box registered under the
        // same name is left alone.
        if (it != store->boxes.end() && it->get() == this)
            store->boxes.erase(it);
    }
    // The file is closed on the worker; completeClose holds self so the box outlives that task.
    QFuture<void> future = QtConcurrent::run(worker_.get(), [file = file_]() { file->close(); });
    return completeClose(std::move(self), std::move(future));
}

QCoro::Task<void> Box::completeClose(std::shared_ptr<Box> self, QFuture<void> future)
{
    // Waits only; closing reports no error back to the caller.
    co_await detail::resumeFromEventLoop(std::move(future));
}

} // namespace quorvel

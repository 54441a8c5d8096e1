#pragma once

#include "boxtypes.h"

#include <QCoroTask>
#include <QFuture>
#include <QList>
#include <QString>

#include <deque>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QThreadPool;

namespace quorvel {

class BoxStore;

namespace detail {
class BoxFile;
struct BoxStoreState;
struct WriteOutcome;
} // namespace detail

/// @brief An open box: a persistent map from keys to simple values, held in memory and written
/// through to its append-only log file.
///
/// Reads are served from memory at once. A write changes memory before the call returns and
/// completes when its frame is in the file; writes reach the file in the order they were issued.
/// A failed write leaves the file as before, undoes its change in memory (for keys no later write
/// changed) and throws BoxError. Always held as `std::shared_ptr<Box>`; used on the UI thread only.
class Box : public std::enable_shared_from_this<Box> {
public:
    /// Only the store creates boxes.
    class ConstructionKey {
        friend class BoxStore;
        ConstructionKey() = default;
    };

    Box(ConstructionKey, QString name, std::shared_ptr<detail::BoxFile> file,
        std::shared_ptr<QThreadPool> worker, std::weak_ptr<detail::BoxStoreState> store, BoxValueMap values);
    ~Box();
    Box(const Box &) = delete;
    Box &operator=(const Box &) = delete;

    /// The box's name, lower-cased.
    [[nodiscard]] QString name() const { return name_; }
    [[nodiscard]] bool isOpen() const { return open_; }

    [[nodiscard]] bool containsKey(const BoxKey &key) const { return values_.contains(key); }
    [[nodiscard]] std::optional<BoxValue> get(const BoxKey &key) const;

    // Typed reads: an absent key (or a stored null) gives the default; a value of another type throws
    // BoxTypeError.
    [[nodiscard]] QString getString(const BoxKey &key, const QString &defaultValue) const;
    [[nodiscard]] bool getBool(const BoxKey &key, bool defaultValue) const;
    [[nodiscard]] qint64 getInt(const BoxKey &key, qint64 defaultValue) const;
    [[nodiscard]] std::optional<QString> getOptionalString(const BoxKey &key) const;
    [[nodiscard]] std::optional<qint64> getOptionalInt(const BoxKey &key) const;

    /// Every key, integer keys first in ascending order, then text keys in UTF-16 order.
    [[nodiscard]] QList<BoxKey> keys() const;
    [[nodiscard]] int length() const { return static_cast<int>(values_.size()); }

    QCoro::Task<void> put(BoxKey key, BoxValue value);
    QCoro::Task<void> putAll(std::vector<std::pair<BoxKey, BoxValue>> entries);
    /// Deletes `key` (a deletion frame); nothing is written when the key is absent.
    QCoro::Task<void> remove(BoxKey key);
    /// Rewrites the log with only the latest frame of every live key. Throws BoxError on failure
    /// (for example "Could not compact box: Unexpected EOF."); the log then stays as it was.
    QCoro::Task<void> compact();
    /// Waits for the writes issued before, then releases the lock and the file handles. The box
    /// keeps its values in memory but accepts no more writes; the store forgets it.
    QCoro::Task<void> close();

    /// Dead frames in the log as of the last completed write (for tests and diagnostics).
    [[nodiscard]] int deadFrameCount() const;

private:
    struct PendingWrite;
    using Change = std::pair<BoxKey, std::optional<BoxValue>>; // no value: deletion

    QCoro::Task<void> write(std::vector<Change> changes);
    std::shared_ptr<PendingWrite> startWrite(
        std::vector<Change> changes, QFuture<detail::WriteOutcome> &future);
    static QCoro::Task<void> completeWrite(std::shared_ptr<Box> self, QFuture<detail::WriteOutcome> future,
        std::shared_ptr<PendingWrite> pending);
    static QCoro::Task<void> completeCompaction(std::shared_ptr<Box> self, QFuture<QString> future);
    static QCoro::Task<void> completeClose(std::shared_ptr<Box> self, QFuture<void> future);
    /// A task that has already finished, failed with `failure` when it is set.
    static QCoro::Task<void> finished(std::exception_ptr failure);
    void settle(const std::shared_ptr<PendingWrite> &write, bool failed);
    void restore(const BoxKey &key, const std::optional<BoxValue> &value);
    [[nodiscard]] const BoxValue *find(const BoxKey &key) const;

    QString name_;
    std::shared_ptr<detail::BoxFile> file_;
    std::shared_ptr<QThreadPool> worker_;
    std::weak_ptr<detail::BoxStoreState> store_;
    BoxValueMap values_;
    std::deque<std::shared_ptr<PendingWrite>> pending_;
    bool open_ = true;
};

} // namespace quorvel

#pragma once

#include "boxtypes.h"
#include "filelock.h"

#include <QByteArray>
#include <QFile>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace quorvel::detail {

/// @brief The three files of a box: the log, the compaction file and the lock file.
struct BoxPaths {
    QString log;
    QString compaction;
    QString lock;

    /// `directory` without a trailing separator; `name` already lower-cased.
    static BoxPaths of(const QString &directory, const QString &name);
};

/// @brief One frame of a write: its key, where it sits in the write's buffer, and whether it deletes.
struct FrameOp {
    BoxKey key;
    quint32 offsetInBuffer;
    quint32 length;
    bool deletion;
};

/// @brief The result of one append on the worker. `error` is empty on success.
struct WriteOutcome {
    QString error;
    QString compactionError; ///< a failed automatic compaction; the write itself succeeded
};

class BoxFile;

/// @brief The result of opening a box on the worker. `error` is empty on success.
struct OpenOutcome {
    std::shared_ptr<BoxFile> file;
    BoxValueMap values;
    QString error;
    bool lockHeld = false; // the error is another holder's lock
    bool restoredCompactedFile = false;
    bool recoveredCorruptedBox = false;
};

/// @brief The worker side of an open box: the lock, the two log handles, the append position and the
/// index of the latest frame of every live key.
///
/// Every member function except deadFrameCount() runs on the store's single worker thread, so the
/// writes of a box and the compactions that follow them happen one after another in issue order, and a
/// compaction always sees every frame appended before it.
class BoxFile {
public:
    ~BoxFile();
    BoxFile(const BoxFile &) = delete;
    BoxFile &operator=(const BoxFile &) = delete;

    /// Prepares the files of the box `name` in `directory` and reads its log.
    [[nodiscard]] static std::shared_ptr<OpenOutcome> open(const QString &directory, const QString &name);

    /// Appends `buffer` (the frames `ops`) with one write at the append position; on failure the file
    /// goes back to the previous append position. Then runs the compaction check.
    [[nodiscard]] WriteOutcome append(const QByteArray &buffer, const std::vector<FrameOp> &ops);

    /// Copies the latest frame of every live key into the compaction file and replaces the log with it.
    /// Returns the failure's message, or an empty text.
    QString compact();

    /// Releases the lock and the file handles.
    void close();

    [[nodiscard]] int deadFrameCount() const { return dead_.load(std::memory_order_relaxed); }

private:
    struct FrameRef {
        qint64 offset;
        quint32 length;
    };

    explicit BoxFile(BoxPaths paths);
    void openLog();
    void readLog(OpenOutcome &outcome);
    void record(const BoxKey &key, qint64 offset, quint32 length, bool deletion);
    [[nodiscard]] bool needsCompaction() const;
    QString writeCompactionFile(std::unordered_map<BoxKey, FrameRef, BoxKeyHash> &newIndex);

    BoxPaths paths_;
    FileLock lock_;
    QFile reader_;
    QFile writer_;
    qint64 appendPosition_ = 0;
    std::unordered_map<BoxKey, FrameRef, BoxKeyHash> index_;
    std::atomic<int> dead_ = 0;
    QString brokenReason_; ///< set when the log could not be reopened after a compaction
};

/// Test hook: replaces the write of an append's buffer. It returns the number of bytes written, or -1;
/// returning less than the buffer's size makes the append fail (after the hook may have written a part).
using WriteHook = std::function<qint64(QFileDevice &file, const QByteArray &bytes)>;
void setWriteHookForTesting(WriteHook hook);

} // namespace quorvel::detail

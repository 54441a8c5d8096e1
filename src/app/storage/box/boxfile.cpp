/*
 * Manages a box's files on disk: an append-only log of checksummed frames, a lock file and a
 * temporary compaction file. open takes the lock, settles any leftover compaction file and opens
 * the log through a writer handle and a separate reader handle. It then replays every frame into
 * the values it returns and into index_, which maps each live key to its latest frame; replay
 * stops at the first frame that is short, too long or fails its checksum, and the log is truncated
 * there. append writes a whole batch at appendPosition_, rolls it back on failure and counts
 * replaced frames in dead_. Once enough frames are dead, compaction copies only the indexed frames
 * into the compaction file and moves it over the log.
 */
#include "boxfile.h"

#include "boxframe.h"
#include "platform/privatefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>

namespace quorvel::detail {

namespace {

// Replay reads 1 MiB at a time; ChunkReader::at loads any larger frame whole.
constexpr qint64 kOpenChunk = 1 << 20;
// Used both for the chunks read from the old log and as the limit of the output buffer: the buffer
// is written out when the next piece would take it past this size.
constexpr qint64 kCompactionBuffer = 64000;

// The hook is swapped under a mutex because a test may set it while a worker thread is appending;
// append copies it once for each write.
QMutex hookMutex;
WriteHook writeHook;

WriteHook currentWriteHook()
{
    QMutexLocker locker(&hookMutex);
    return writeHook;
}

/// @brief Sequential reads of a file through one buffer of a fixed size (or of one frame, if larger).
class ChunkReader {
public:
    ChunkReader(QFileDevice &file, qint64 chunk)
        : file_(file)
        , chunk_(chunk)
    { }

    /// The bytes [position, position + count), or nullptr when the file ends before them.
    /// Throws BoxError when the file cannot be read.
    const char *at(qint64 position, qint64 count)
    {
        // On a miss the buffer is reloaded from position with at least one chunk, so the following
        // frames usually come from the same buffer; if fewer than count bytes remain in the file,
        // nullptr tells the caller the data ended.
        if (position < start_ || position + count > start_ + buffer_.size()) {
            load(position, std::max(count, chunk_));
            if (count > buffer_.size())
                return nullptr;
        }
        return buffer_.constData() + (position - start_);
    }

    /// Up to `count` bytes at `position`, at most one buffer; sets `available`, 0 at the end of the file.
    const char *some(qint64 position, qint64 count, qint64 &available)
    {
        if (position < start_ || position >= start_ + buffer_.size())
            load(position, chunk_);
        // Unlike at, some never loads more than one chunk and returns whatever part of the range
        // the buffer holds: a 100000-byte frame read with 64000-byte chunks arrives as 64000 and
        // then 36000 bytes. At the end of the file the buffer is empty and available is 0.
        available = std::min(count, start_ + buffer_.size() - position);
        return buffer_.constData() + (position - start_);
    }

private:
    void load(qint64 position, qint64 size)
    {
        start_ = position;
        buffer_.resize(size);
        if (!file_.seek(position))
            throw BoxError(
                QStringLiteral("Could not read %1: %2").arg(file_.fileName(), file_.errorString()));
        qint64 filled = 0;
        // The loop runs because read may return fewer bytes than asked. A return of 0 means the
        // end of the file, and the buffer is then shrunk to the bytes actually read.
        while (filled < size) {
            const qint64 got = file_.read(buffer_.data() + filled, size - filled);
            if (got < 0)
                throw BoxError(
                    QStringLiteral("Could not read %1: %2").arg(file_.fileName(), file_.errorString()));
            if (got == 0)
                break;
            filled += got;
        }
        buffer_.resize(filled);
    }

    QFileDevice &file_;
    qint64 chunk_;
    qint64 start_ = 0;
    QByteArray buffer_;
};

} // namespace

void setWriteHookForTesting(WriteHook hook)
{
    QMutexLocker locker(&hookMutex);
    writeHook = std::move(hook);
}

BoxPaths BoxPaths::of(const QString &directory, const QString &name)
{
    // For directory /d and name notes this gives /d/notes.tessil (log), /d/notes.tessilc
    // (compaction) and /d/notes.lock.
    const QString base = directory + u'/' + name;
    return {
        base + QStringLiteral(".tessil"), base + QStringLiteral(".tessilc"), base + QStringLiteral(".lock")};
}

BoxFile::BoxFile(BoxPaths paths)
    : paths_(std::move(paths))
{ }

BoxFile::~BoxFile()
{
    // Closes both handles and releases the lock.
    close();
}

std::shared_ptr<OpenOutcome> BoxFile::open(const QString &directory, const QString &name)
{
    // Failures are returned in the outcome, not thrown. On failure the file and any partly
    // replayed values are dropped, and lockHeld tells a lock held elsewhere apart from other
    // errors.
    auto outcome = std::make_shared<OpenOutcome>();
    try {
        if (!privatefiles::makeFolder(directory))
            throw BoxError(QStringLiteral("Could not create the box directory %1.").arg(directory));
        std::shared_ptr<BoxFile> file(new BoxFile(BoxPaths::of(directory, name)));
        const BoxPaths &paths = file->paths_;

        // The lock comes first, so no file of a box that another process holds is touched.
        QString error;
        bool held = false;
        if (!file->lock_.acquire(paths.lock, &error, &held)) {
            if (held)
                throw BoxLockedError(error);
            throw BoxError(error);
        }

        const bool haveLog = QFileInfo::exists(paths.log);
        if (QFileInfo::exists(paths.compaction)) {
            // A compaction file next to a log means the rename never happened, so the log is kept.
            // Without a log, the compaction file is the only copy and is moved into place.
            if (haveLog) {
                QFile::remove(paths.compaction); // an interrupted compaction; the log is complete
            } else {
                if (!replaceFile(paths.compaction, paths.log, &error))
                    throw BoxError(QStringLiteral("Could not restore %1: %2").arg(paths.compaction, error));
                outcome->restoredCompactedFile = true;
            }
        }
        file->openLog();
        file->readLog(*outcome);
        outcome->file = std::move(file);
    } catch (const std::exception &failure) {
        outcome->file.reset();
        outcome->values.clear();
        outcome->error = QString::fromUtf8(failure.what());
        outcome->lockHeld = dynamic_cast<const BoxLockedError *>(&failure) != nullptr;
    }
    return outcome;
}

void BoxFile::openLog()
{
    // Two handles on one file: reader_ serves replay and compaction reads, so they never move the
    // writer's position.
    writer_.setFileName(paths_.log);
    reader_.setFileName(paths_.log);
    // Owner-only whatever the umask; when it cannot be made, the open below says why.
    privatefiles::createFile(paths_.log);
    // ReadWrite creates a missing log without truncating an existing one.
    if (!writer_.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        throw BoxError(QStringLiteral("Could not open %1: %2").arg(paths_.log, writer_.errorString()));
    if (!reader_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        throw BoxError(QStringLiteral("Could not open %1: %2").arg(paths_.log, reader_.errorString()));
}

void BoxFile::readLog(OpenOutcome &outcome)
{
    const qint64 size = reader_.size();
    ChunkReader chunks(reader_, kOpenChunk);
    qint64 position = 0;
    // A frame as read here: a 4-byte length counting the whole frame, which ends with a 4-byte
    // checksum of all the bytes before it.
    while (size - position >= 4) {
        const char *head = chunks.at(position, 4);
        if (!head) // the file shrank while being read
            break;
        const quint32 length = readU32(head);
        // A length below the smallest frame or beyond the end of the file marks a torn or damaged
        // tail; replay stops there instead of failing.
        if (length < kMinFrameLength || length > size - position)
            break;
        const char *frame = chunks.at(position, length);
        if (!frame) // the file shrank while being read
            break;
        if (checksum(frame, length - 4) != readU32(frame + length - 4))
            break;
        // Unlike a bad length or checksum, a frame that passes its checksum but does not decode
        // fails the whole open.
        DecodedFrame decoded = [&] {
            try {
                return decodeFrame(frame, length);
            } catch (const BoxError &error) {
                // Name the file: the reader has to know which one to look at.
                throw BoxError(
                    QStringLiteral("%1 (byte %2): %3").arg(paths_.log).arg(position).arg(error.message()));
            }
        }();
        // Later frames override earlier ones, and a deletion frame removes the key replayed so
        // far.
        if (decoded.value)
            outcome.values.insert_or_assign(decoded.key, std::move(*decoded.value));
        else
            outcome.values.erase(decoded.key);
        // Replay also counts dead frames, so the dead count after reopening matches the log's
        // contents.
        record(decoded.key, position, length, !decoded.value.has_value());
        position += length;
    }
    // Everything after the last good frame is cut off, so the next append starts on a frame
    // boundary: a 1000-byte log whose last good frame ends at 960 is truncated to 960 and marked
    // as recovered.
    if (position < size) {
        if (!writer_.resize(position))
            throw BoxError(
                QStringLiteral("Could not truncate %1: %2").arg(paths_.log, writer_.errorString()));
        outcome.recoveredCorruptedBox = true;
    }
    appendPosition_ = position;
}

void BoxFile::record(const BoxKey &key, qint64 offset, quint32 length, bool deletion)
{
    // A deletion drops the key's live frame, which then counts as dead; deleting an absent key
    // adds nothing. The deletion frame itself is never indexed, so compaction leaves it out.
    if (deletion) {
        if (index_.erase(key) > 0)
            dead_.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    // Replacing an existing entry makes the old frame dead; a key's first frame only adds a live
    // entry.
    const auto [it, inserted] = index_.insert_or_assign(key, FrameRef {offset, length});
    if (!inserted)
        dead_.fetch_add(1, std::memory_order_relaxed);
}

WriteOutcome BoxFile::append(const QByteArray &buffer, const std::vector<FrameOp> &ops)
{
    WriteOutcome outcome;
    try {
        if (!writer_.isOpen()) {
            // brokenReason_ is set when reopening after a compaction failed; otherwise the writer
            // was closed by close().
            outcome.error
                = brokenReason_.isEmpty() ? QStringLiteral("Box has already been closed.") : brokenReason_;
            return outcome;
        }
        const WriteHook hook = currentWriteHook();
        // Each batch goes to appendPosition_, the end of the last good frame, whatever the
        // device's current position.
        const bool positioned = writer_.seek(appendPosition_);
        const qint64 written = !positioned ? -1 : hook ? hook(writer_, buffer) : writer_.write(buffer);
        // A short write or a failed flush is a failure; the test hook replaces the plain write so
        // such failures can be produced.
        if (written != buffer.size() || !writer_.flush()) {
            // The error text is taken before unsetError clears it.
            const QString reason = writer_.errorString();
            // Back to the previous append position: nothing of this write stays in the file.
            writer_.unsetError();
            writer_.resize(appendPosition_);
            writer_.seek(appendPosition_);
            outcome.error = QStringLiteral("Could not write to %1: %2").arg(paths_.log, reason);
            return outcome;
        }
        // The index changes only after the bytes are flushed, so index_ and dead_ never point at
        // frames that failed to write. Offsets become absolute by adding appendPosition_ before it
        // moves forward.
        for (const FrameOp &op : ops)
            record(op.key, appendPosition_ + op.offsetInBuffer, op.length, op.deletion);
        appendPosition_ += buffer.size();
        // Compaction runs inside the write, on the same thread; its error is kept apart because
        // the write itself has already succeeded.
        if (needsCompaction()) {
            outcome.compactionError = compact();
        }
    } catch (const std::exception &failure) {
        outcome.error = QString::fromUtf8(failure.what());
    }
    return outcome;
}

bool BoxFile::needsCompaction() const
{
    const int dead = deadFrameCount();
    // With no live key the ratio is infinite.
    return dead > 60 && (index_.empty() || double(dead) / double(index_.size()) > 0.15);
}

QString BoxFile::compact()
{
    if (!writer_.isOpen())
        return brokenReason_.isEmpty() ? QStringLiteral("Box has already been closed.") : brokenReason_;
    std::unordered_map<BoxKey, FrameRef, BoxKeyHash> newIndex;
    QString error;
    try {
        error = writeCompactionFile(newIndex);
    } catch (const std::exception &failure) {
        error = QString::fromUtf8(failure.what());
    }
    // A failed copy leaves the log untouched; only the partial compaction file is removed.
    if (!error.isEmpty()) {
        QFile::remove(paths_.compaction);
        return error;
    }

    // Both handles are closed so the log can be replaced, and they are reopened afterwards whether
    // or not the replacement worked.
    reader_.close();
    writer_.close();
    QString reason;
    const bool replaced = replaceFile(paths_.compaction, paths_.log, &reason);
    try {
        openLog();
    } catch (const BoxError &failure) {
        // If the log cannot be reopened, the box is marked broken: both handles stay closed, and
        // later appends and compactions return this reason.
        brokenReason_ = failure.message();
        reader_.close();
        writer_.close();
        return brokenReason_;
    }
    // The old log is open again and unchanged, so the old index and append position still hold.
    if (!replaced) {
        QFile::remove(paths_.compaction);
        return QStringLiteral("Could not compact box: %1").arg(reason);
    }
    // On success the index points at the packed offsets and no frame is dead.
    index_ = std::move(newIndex);
    appendPosition_ = writer_.size();
    dead_.store(0, std::memory_order_relaxed);
    return {};
}

QString BoxFile::writeCompactionFile(std::unordered_map<BoxKey, FrameRef, BoxKeyHash> &newIndex)
{
    std::vector<std::pair<const BoxKey *, FrameRef>> frames;
    frames.reserve(index_.size());
    for (const auto &[key, ref] : index_)
        frames.emplace_back(&key, ref);
    // Frames are copied in log order, so reads of the old log move forward and consecutive frames
    // can share one loaded chunk.
    std::sort(frames.begin(), frames.end(),
        [](const auto &a, const auto &b) { return a.second.offset < b.second.offset; });

    QFile target(paths_.compaction);
    privatefiles::createFile(paths_.compaction);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return QStringLiteral("Could not compact box: %1").arg(target.errorString());
    // The compacted file replaces the log and keeps its mode.
    target.setPermissions(writer_.permissions());

    QByteArray out;
    out.reserve(kCompactionBuffer);
    // Returns false on a short write; the buffer is emptied only after a complete write.
    const auto flushOut = [&out, &target]() {
        if (!out.isEmpty() && target.write(out) != out.size())
            return false;
        out.clear();
        return true;
    };
    const QString writeFailure = QStringLiteral("Could not compact box: %1");

    ChunkReader chunks(reader_, kCompactionBuffer);
    qint64 newOffset = 0;
    for (const auto &[key, ref] : frames) {
        // A frame may span several chunks and is copied piece by piece; zero bytes available means
        // the log ended before an indexed frame did.
        for (qint64 done = 0; done < ref.length;) {
            qint64 available = 0;
            const char *bytes = chunks.some(ref.offset + done, ref.length - done, available);
            if (available <= 0)
                return QStringLiteral("Could not compact box: Unexpected EOF.");
            if (out.size() + available > kCompactionBuffer && !flushOut())
                return writeFailure.arg(target.errorString());
            out.append(bytes, available);
            done += available;
        }
        // New offsets are the running sum of the copied lengths: frames of 40 and 25 bytes land at
        // 0 and 40.
        newIndex.emplace(*key, FrameRef {newOffset, ref.length});
        newOffset += ref.length;
    }
    // On the disk before it replaces the log: a power loss after the rename must not leave an empty log.
    if (!flushOut() || !syncToDisk(target))
        return writeFailure.arg(target.errorString());
    target.close();
    // Closing can still fail, so the device's error state is checked once more.
    if (target.error() != QFileDevice::NoError)
        return writeFailure.arg(target.errorString());
    return {};
}

void BoxFile::close()
{
    // The destructor also runs this; the lock is released last, after both handles are closed.
    reader_.close();
    writer_.close();
    lock_.release();
}

} // namespace quorvel::detail

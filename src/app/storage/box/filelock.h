#pragma once

#include <QString>

class QFileDevice;

/// A tiny platform layer for the box store: the exclusive lock of a box's ".lock" file and pushing a
/// file's bytes to the storage device. POSIX uses flock/fsync, Windows LockFileEx/FlushFileBuffers.
namespace quorvel::detail {

/// @brief An exclusive, non-waiting lock on a lock file, held until release() or destruction.
class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    /// Creates the file at `path` (or opens the existing one), locks it exclusively without waiting and
    /// empties it. On failure returns false and sets `error`; a lock held by another process or another
    /// open handle fails at once and sets `held` (when given).
    bool acquire(const QString &path, QString *error, bool *held = nullptr);

    /// Deletes the lock file (only while it is still the file this lock holds) and releases the lock.
    void release();

    [[nodiscard]] bool isHeld() const;

private:
    QString path_;
#ifdef Q_OS_WIN
    void *handle_ = nullptr;
#else
    int fd_ = -1;
#endif
};

/// Pushes what was written to `file` through the operating system to the storage device.
bool syncToDisk(QFileDevice &file);

/// Renames `from` to `to`, replacing `to` when it exists (atomically where the system allows it).
bool replaceFile(const QString &from, const QString &to, QString *error);

} // namespace quorvel::detail

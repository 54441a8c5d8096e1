/*
 * Implements the box lock and two file helpers, once for Windows and once for POSIX. acquire first
 * releases any lock this object holds, then creates or opens the lock file. It takes an exclusive
 * lock that fails at once instead of waiting, and only then empties the file. release deletes the
 * file and drops the lock. syncToDisk and replaceFile map QFileDevice handles and paths onto the
 * system's flush and rename calls.
 */
#include "filelock.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel::detail {

#ifdef Q_OS_WIN

namespace {
// The returned pointer points into `storage`, so the caller must keep that string alive while the
// system call uses the pointer.
const wchar_t *nativePath(const QString &path, QString &storage)
{
    storage = QDir::toNativeSeparators(path);
    return reinterpret_cast<const wchar_t *>(storage.utf16());
}

QString systemMessage(DWORD code)
{
    wchar_t *buffer = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t *>(&buffer), 0, nullptr);
    // When the system has no text for the code, the message falls back to the code's number.
    const QString text = buffer ? QString::fromWCharArray(buffer).trimmed() : QString::number(code);
    LocalFree(buffer);
    return text;
}
} // namespace

bool FileLock::acquire(const QString &path, QString *error, bool *held)
{
    // Releasing first means a second acquire on the same object never keeps the earlier lock.
    release();
    if (held)
        *held = false;
    QString storage;
    // The share flags let other handles read, write or delete the file, so the exclusion comes
    // only from LockFileEx below, not from opening.
    HANDLE handle = CreateFileW(nativePath(path, storage), GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
        nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        *error = QStringLiteral("Could not open lock file %1: %2").arg(path, systemMessage(GetLastError()));
        return false;
    }
    OVERLAPPED overlapped {};
    // The locked range is the whole possible file (offset 0, length MAXDWORD:MAXDWORD), and
    // LOCKFILE_FAIL_IMMEDIATELY makes a held lock fail at once instead of blocking.
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
            &overlapped)) {
        // Only ERROR_LOCK_VIOLATION counts as another holder; any other failure is reported with
        // the system's text and leaves held false.
        const DWORD code = GetLastError();
        CloseHandle(handle);
        if (held)
            *held = code == ERROR_LOCK_VIOLATION;
        *error = code == ERROR_LOCK_VIOLATION
            ? QStringLiteral("The box is already open elsewhere: its lock file %1 is held.").arg(path)
            : QStringLiteral("Could not lock %1: %2").arg(path, systemMessage(code));
        return false;
    }
    SetEndOfFile(handle); // the position is 0: empties the file
    handle_ = handle;
    path_ = path;
    return true;
}

void FileLock::release()
{
    if (!handle_)
        return;
    OVERLAPPED overlapped {};
    UnlockFileEx(static_cast<HANDLE>(handle_), 0, MAXDWORD, MAXDWORD, &overlapped);
    CloseHandle(static_cast<HANDLE>(handle_));
    handle_ = nullptr;
    QString storage;
    DeleteFileW(nativePath(path_, storage)); // may fail when another process opened it meanwhile
    path_.clear();
}

bool FileLock::isHeld() const
{
    return handle_ != nullptr;
}

bool syncToDisk(QFileDevice &file)
{
    const int fd = file.handle();
    if (fd < 0)
        return false;
    // Qt's handle() is a C runtime descriptor here, so it is mapped to the Windows handle before
    // flushing.
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle);
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
    QString fromStorage, toStorage;
    // MOVEFILE_WRITE_THROUGH makes the call return only after the move has been flushed to disk.
    if (MoveFileExW(nativePath(from, fromStorage), nativePath(to, toStorage),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    *error = systemMessage(GetLastError());
    return false;
}

#else

bool FileLock::acquire(const QString &path, QString *error, bool *held)
{
    release();
    if (held)
        *held = false;
    const QByteArray native = QFile::encodeName(path);
    int fd;
    // A call interrupted by a signal (EINTR) is retried; any other error ends the loop.
    do {
        // O_CLOEXEC keeps the descriptor out of executed child programs, which would otherwise
        // keep the flock alive; 0600 limits a newly created file to its owner.
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        *error = QStringLiteral("Could not open lock file %1: %2")
                     .arg(path, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // errno is saved before close(), which may overwrite it.
        const int code = errno;
        ::close(fd);
        // EWOULDBLOCK is what LOCK_NB gives when another open file holds the lock, and it is the
        // only case reported as held.
        if (held)
            *held = code == EWOULDBLOCK;
        *error = code == EWOULDBLOCK
            ? QStringLiteral("The box is already open elsewhere: its lock file %1 is held.").arg(path)
            : QStringLiteral("Could not lock %1: %2").arg(path, QString::fromLocal8Bit(strerror(code)));
        return false;
    }
    // Emptied only once locked, so a holder's file is never touched.
    if (::ftruncate(fd, 0) != 0) {
        // An unemptied lock file still locks; nothing depends on its content.
    }
    fd_ = fd;
    path_ = path;
    return true;
}

void FileLock::release()
{
    if (fd_ < 0)
        return;
    // Delete the file while still holding the lock, and only when the name still refers to the file
    // we hold (a clean-up may have removed it and another process may have created a new one).
    struct stat held { };
    struct stat named { };
    const QByteArray native = QFile::encodeName(path_);
    // Equal device and inode numbers mean the path still names the file this descriptor holds;
    // otherwise the path is left alone.
    if (::fstat(fd_, &held) == 0 && ::stat(native.constData(), &named) == 0 && held.st_dev == named.st_dev
        && held.st_ino == named.st_ino)
        ::unlink(native.constData());
    ::close(fd_); // closing the last descriptor releases the flock
    fd_ = -1;
    path_.clear();
}

bool FileLock::isHeld() const
{
    return fd_ >= 0;
}

bool syncToDisk(QFileDevice &file)
{
    // handle() is -1 for a file that is not open, and that is reported as a failed sync.
    const int fd = file.handle();
    if (fd < 0)
        return false;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
    // rename puts `from` in place of an existing `to` in one step; on failure, errno supplies the
    // message.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *error = QString::fromLocal8Bit(strerror(errno));
    return false;
}

#endif

} // namespace quorvel::detail

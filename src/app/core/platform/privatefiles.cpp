/*
 * Implements owner-only files and folders in two ways, chosen at compile time. On Unix, POSIX
 * calls set modes explicitly and lstat inspects paths so that a final link is never followed. On
 * other systems, Qt file calls are used and no mode is set. freeNameBeside, shared by both, asks
 * kindOf for the first free ".set-aside" name, which moveAside then renames to.
 */
#include "privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quorvel::privatefiles {

namespace {

QString freeNameBeside(const QString &path)
{
    // Tries path.set-aside, then path.set-aside-2, -3 and so on. A name is free only when nothing
    // stands there, not even a dangling link.
    for (int n = 1;; ++n) {
        const QString candidate
            = path + QStringLiteral(".set-aside") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        if (kindOf(candidate) == PathKind::Missing)
            return candidate;
    }
}

} // namespace

#ifdef Q_OS_UNIX

namespace {

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

bool makeFolder(const QString &path)
{
    // Recursion climbs to the first existing ancestor and creates each missing folder on the way
    // back down; at the root the parent equals the path, which stops it.
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (QFileInfo(absolute).isDir())
        return true;
    const QString parent = QFileInfo(absolute).path();
    if (parent != absolute && !makeFolder(parent))
        return false;
    const QByteArray native = QFile::encodeName(absolute);
    // EEXIST counts as success only when a folder now stands there; a file of that name fails.
    if (::mkdir(native.constData(), 0700) != 0)
        return errno == EEXIST && QFileInfo(absolute).isDir();
    // The umask may have taken bits the owner needs; it never adds any for others.
    ::chmod(native.constData(), 0700);
    return true;
}

PathKind kindOf(const QString &path)
{
    struct stat status { };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return PathKind::Missing;
    return S_ISREG(status.st_mode) ? PathKind::RegularFile : PathKind::Other;
}

bool createFile(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        // O_EXCL with O_NOFOLLOW refuses both links and existing files, so only a new file gets
        // its mode changed. The call is retried when a signal interrupts it.
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        restrictToOwner(fd);
        ::close(fd);
        return true;
    }
    const int code = errno;
    // An existing regular file is accepted untouched; EEXIST from anything else reports "not a
    // regular file".
    if (code == EEXIST && kindOf(path) == PathKind::RegularFile)
        return true;
    if (error)
        *error = code == EEXIST ? QStringLiteral("not a regular file") : systemReason(code);
    return false;
}

QString moveAside(const QString &path, QString *error)
{
    const QString target = freeNameBeside(path);
    // rename() acts on the link, never on what it points to.
    if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(target).constData()) == 0)
        return target;
    if (error)
        *error = systemReason(errno);
    return {};
}

void restrictToOwner(int fileDescriptor)
{
    ::fchmod(fileDescriptor, S_IRUSR | S_IWUSR);
}

#else

// Windows: new files and folders inherit the ACL of the user's profile, which already keeps other
// users out; there are no mode bits to set.
bool makeFolder(const QString &path)
{
    return QDir().mkpath(path);
}

PathKind kindOf(const QString &path)
{
    const QFileInfo info(path);
    // A dangling link does not exist for QFileInfo, yet something stands there, so it counts as
    // Other.
    if (!info.exists() && !info.isSymLink())
        return PathKind::Missing;
    return info.isFile() && !info.isSymLink() ? PathKind::RegularFile : PathKind::Other;
}

bool createFile(const QString &path, QString *error)
{
    const PathKind kind = kindOf(path);
    if (kind == PathKind::RegularFile)
        return true;
    if (kind == PathKind::Other) {
        if (error)
            *error = QStringLiteral("not a regular file");
        return false;
    }
    QFile file(path);
    // NewOnly fails when something appeared at the path after the kindOf check.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

QString moveAside(const QString &path, QString *error)
{
    const QString target = freeNameBeside(path);
    if (QDir().rename(path, target))
        return target;
    if (error)
        *error = QStringLiteral("cannot rename");
    return {};
}

void restrictToOwner(int)
{ }

#endif

} // namespace quorvel::privatefiles

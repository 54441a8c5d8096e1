#pragma once

#include <QString>

/// @brief Files and folders that only their owner may read: the data folders, the database and its
/// index, the boxes and their locks, exported backups. Other users of the machine must not read
/// prompts, history or keys, whatever the umask of the process that created them.
namespace quorvel::privatefiles {

/// Creates the folder `path` and any missing parents, each new one owner-only (0700 on Unix); a
/// folder that exists keeps its mode. True when the folder exists afterwards.
bool makeFolder(const QString &path);

/// What stands at a path, seen without following a final link.
enum class PathKind { Missing, RegularFile, Other };
[[nodiscard]] PathKind kindOf(const QString &path);

/// Creates `path` as an empty regular file readable and writable by its owner only (0600 on
/// Unix), never through a link. An existing regular file is left as it is, mode and all. False,
/// with the system's reason in `error`, when something else stands there or creation fails.
bool createFile(const QString &path, QString *error = nullptr);

/// Renames whatever stands at `path` (a link itself, never its target) to a free name beside it
/// ("….set-aside", "….set-aside-2", …), which it returns; empty, with the reason in `error`, on failure.
[[nodiscard]] QString moveAside(const QString &path, QString *error = nullptr);

/// Makes a file that was just created owner-only, whatever the umask gave it.
void restrictToOwner(int fileDescriptor);

} // namespace quorvel::privatefiles

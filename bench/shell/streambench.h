#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <vector>

namespace quorvel::tools {

/// `count` chat-completion events of eight characters each (a paragraph every twelve), `perWrite`
/// of them to a write, and the end mark: an answer as fast as a local server can send it.
[[nodiscard]] QList<QByteArray> pieceWrites(int count, int perWrite = 64);

/// Makes `home` the data folder of the application about to start: its update check fails at once
/// and its first-run sheet counts as seen.
void useDataFolder(const QString &home);

/// Runs this program again with `mode` and `url` and reads the "name=value" pairs it prints;
/// empty (and said on standard output) when it failed.
[[nodiscard]] QMap<QString, double> runChild(const QString &mode, const QString &url);

[[nodiscard]] double median(std::vector<double> values);

/// A field of /proc/self/status in KiB ("VmRSS:", "VmHWM:"); -1 where there is none.
[[nodiscard]] qint64 statusKb(const char *field);

} // namespace quorvel::tools

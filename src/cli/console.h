#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

/// The process's standard streams as the CLI uses them: UTF-8 on every platform, flushed after
/// every write so a piped reader sees each piece as it arrives. Control characters other than tab
/// and line breaks are written as U+FFFD: printed text comes from servers and files.
namespace quorvel::cli::console {

/// Puts the standard streams into UTF-8 (and binary mode on Windows) and routes Qt's debug output
/// away from the user; warnings still reach standard error. Call once, first thing.
void setUp();

void out(QStringView text);
void err(QStringView text);
/// `text` and a line feed on standard error.
void errLine(QStringView text);

[[nodiscard]] bool inputIsTerminal();

/// The most standard input may hold: memory stays bounded whatever is piped in.
inline constexpr qsizetype maxInputBytes = 16 * 1024 * 1024;

/// Everything on standard input up to its end, decoded as UTF-8. Throws AppException when it is
/// longer than maxInputBytes or not UTF-8.
[[nodiscard]] QString readAllInput();

/// One line from standard input. On a terminal `prompt` is shown on standard error and the
/// typing is not echoed; otherwise the whole input is read. Trimmed at both ends.
[[nodiscard]] QString readSecret(const QString &prompt);

} // namespace quorvel::cli::console

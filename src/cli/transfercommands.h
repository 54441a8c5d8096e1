#pragma once

#include "network/cancellationtoken.h"

#include <QCoroTask>
#include <QString>

namespace quorvel {
class ProviderContainer;
}

namespace quorvel::cli {

/// Writes a backup with the application's export. `path` is a folder (the file gets the
/// application's name for it) or the file itself. Prints the file's path. Returns the exit code.
[[nodiscard]] QCoro::Task<int> runExport(ProviderContainer &scope, QString path);

/// Merges the backup file at `path` with the application's import (all or nothing). Returns the
/// exit code; failures are reported with the application's messages. `interrupt` before the
/// records are committed rolls the import back (exit code "interrupted").
[[nodiscard]] QCoro::Task<int> runImport(ProviderContainer &scope, QString path, CancellationToken interrupt);

} // namespace quorvel::cli

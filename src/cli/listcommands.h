#pragma once

#include "cliinvocation.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace quorvel {
class ProviderContainer;
}

namespace quorvel::cli {

/// Prints API configurations (newest first, the key only as "set" / "not set"), templates (last
/// changed first, optionally of one kind) or history records (newest first), as the application's
/// lists order them: tab-separated lines under a header, or a JSON array. Returns the exit code.
[[nodiscard]] QCoro::Task<int> runList(
    ProviderContainer &scope, ListSubject subject, std::optional<QString> kind, bool json);

/// Prints theme, language and the three remembered selections. Returns the exit code.
[[nodiscard]] int showSettings(ProviderContainer &scope, bool json);

} // namespace quorvel::cli

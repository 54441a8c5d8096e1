#pragma once

#include "network/cancellationtoken.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace quorvel {
class ProviderContainer;
}

namespace quorvel::cli {

/// Asks for a new version of a stored run's optimized prompt from the user's feedback, writes it
/// to standard output as it streams in and stores it as the application's "Use this version"
/// does (metadata {"refinedFrom", "feedback"}). Returns the exit code.
[[nodiscard]] QCoro::Task<int> runRefine(ProviderContainer &scope, QString historyId, QString feedback,
    std::optional<QString> configId, CancellationToken interrupt);

/// Streams the answers to a stored run's original and optimized prompt, one after the other, each
/// under a header line; a system prompt answers `message`. Stores nothing. Returns the exit code.
[[nodiscard]] QCoro::Task<int> runCompare(ProviderContainer &scope, QString historyId,
    std::optional<QString> message, std::optional<QString> configId, CancellationToken interrupt);

} // namespace quorvel::cli

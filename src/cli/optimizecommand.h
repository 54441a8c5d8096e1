#pragma once

#include "network/cancellationtoken.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace quorvel {
class ProviderContainer;
}

namespace quorvel::cli {

/// @brief One `optimize` command: the prompt and the choices given for this run only.
struct OptimizeRequest {
    QString prompt;
    /// "userOptimize" or "systemOptimize"; absent: the kind of the given template, else user.
    std::optional<QString> kind;
    std::optional<QString> configId;
    std::optional<QString> templateId;
};

/// Runs one optimization with the application's engine pieces and its rules: the remembered
/// selections unless the request names others (those are not remembered), the answer written to
/// standard output as it streams in, and a history record for a finished, non-blank answer.
/// Cancelling `interrupt` stops the run and stores nothing. Returns the exit code.
[[nodiscard]] QCoro::Task<int> runOptimize(
    ProviderContainer &scope, OptimizeRequest request, CancellationToken interrupt);

/// The message of a cancelled run, as the engine words it.
[[nodiscard]] QString cancelledMessage();

} // namespace quorvel::cli

#pragma once

#include <QString>

namespace quorvel {
class AppScope;
class OptimizationNotifier;
} // namespace quorvel

namespace quorvel::tools {

/// @brief Puts the home screen into the states worth measuring and picturing: a local model
/// answering, a run going, finished or failed.
class HomeDriver {
public:
    /// Before the application starts on `home`: the first-run sheet counts as seen.
    static bool markOnboardingSeen(const QString &home);

    explicit HomeDriver(AppScope &scope);

    /// Replaces the API configurations with one enabled "Local model" at `url` and selects it.
    bool useLocalModel(const QString &url);
    [[nodiscard]] OptimizationNotifier &engine() const { return *engine_; }
    /// Starts a run of `prompt` and waits until its status is `status` (or the time-out).
    bool runUntil(const QString &prompt, const QString &status, int timeoutMs = 60000);

private:
    AppScope &scope_;
    OptimizationNotifier *engine_;
};

} // namespace quorvel::tools

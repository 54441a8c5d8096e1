#pragma once

#include "appbootstrapper.h"
#include "di/providercontainer.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace quorvel::cli {

/// @brief The application's settings are held by a running Quorvel (or another quorvel-cli).
class DataInUseError : public std::runtime_error {
public:
    DataInUseError();
    [[nodiscard]] static QString message();
};

/// @brief The application's data, opened exactly as the application opens it at start: the
/// settings boxes, the database (created, upgraded and seeded when needed) and a provider scope
/// in which the database and the settings box are provided, as in the application's gate scope.
class CliSession {
public:
    ~CliSession();
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    /// Runs the application's bootstrap. Throws DataInUseError when a running application holds
    /// the settings (its lock is left alone), or the bootstrap's own failure.
    [[nodiscard]] static QCoro::Task<std::unique_ptr<CliSession>> open();

    /// The scope the commands read their providers from.
    [[nodiscard]] ProviderContainer &scope() const { return *scope_; }

    /// Waits for the boxes' pending writes and releases their locks, so no lock file is left
    /// behind. Never fails.
    [[nodiscard]] QCoro::Task<void> close();

private:
    CliSession() = default;
    static QCoro::Task<std::unique_ptr<CliSession>> finishOpening(
        std::unique_ptr<ProviderContainer> root, AppBootstrapper::Services services);
    static QCoro::Task<void> closeBoxes(std::vector<std::shared_ptr<Box>> boxes);

    std::unique_ptr<ProviderContainer> root_;
    std::unique_ptr<ProviderContainer> scope_;
};

} // namespace quorvel::cli

#pragma once

#include "appbootstrapper.h"
#include "di/providercontainer.h"
#include "filelock.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <stdexcept>
#include <vector>

namespace quorvel::cli {

/// @brief The application's settings are held by a running Quorvel, or (`byCommand`) by another
/// quorvel-cli command that did not finish within a few seconds.
class DataInUseError : public std::runtime_error {
public:
    explicit DataInUseError(bool byCommand = false);
    [[nodiscard]] static QString message(bool byCommand = false);
};

/// @brief The application's data, opened exactly as the application opens it at start: the
/// settings boxes, the database (created, upgraded and seeded when needed) and a provider scope
/// in which the database and the settings box are provided, as in the application's gate scope.
class CliSession {
public:
    ~CliSession();
    CliSession(const CliSession &) = delete;
    CliSession &operator=(const CliSession &) = delete;

    /// Runs the application's bootstrap. Throws DataInUseError when a running application or
    /// another command holds the settings (their locks are left alone), or the bootstrap's own failure.
    [[nodiscard]] static QCoro::Task<std::unique_ptr<CliSession>> open();

    /// The scope the commands read their providers from.
    [[nodiscard]] ProviderContainer &scope() const { return *scope_; }

    /// Waits for the boxes' pending writes and releases their locks, so no lock file is left
    /// behind. Never fails.
    [[nodiscard]] QCoro::Task<void> close();

private:
    CliSession() = default;
    static QCoro::Task<std::unique_ptr<CliSession>> finishOpening(std::unique_ptr<ProviderContainer> root,
        AppBootstrapper::Services services, std::unique_ptr<detail::FileLock> commandLock);
    static QCoro::Task<void> closeBoxes(std::vector<std::shared_ptr<Box>> boxes);

    std::unique_ptr<detail::FileLock> commandLock_;
    std::unique_ptr<ProviderContainer> root_;
    std::unique_ptr<ProviderContainer> scope_;
};

} // namespace quorvel::cli

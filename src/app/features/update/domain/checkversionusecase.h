#pragma once

#include "versioninfo.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace quorvel {

class PackageInfo;
class VersionRepository;

/// @brief Compares the application's own build number with the newest one on the update server.
class CheckVersionUseCase {
public:
    /// The message of every failed request, in Chinese whatever the interface language.
    static inline const QString networkFailureMessage = QStringLiteral("网络请求失败");

    CheckVersionUseCase(
        std::shared_ptr<VersionRepository> repository, std::shared_ptr<PackageInfo> packageInfo);

    /// `hasUpdate` when the server's build number is above the own one, the no-update result when it
    /// is not, an error result with networkFailureMessage when the server gave nothing usable and
    /// with the failure's text for any other failure. Never fails itself.
    [[nodiscard]] QCoro::Task<VersionCheckResult> execute() const;

    /// The build number text as an integer; missing or not a number counts as 0.
    [[nodiscard]] static qint64 parseBuildNumber(const QString &text);

private:
    static QCoro::Task<VersionCheckResult> compare(
        std::shared_ptr<VersionRepository> repository, qint64 ownBuild);
    static QCoro::Task<VersionCheckResult> ready(VersionCheckResult result);

    std::shared_ptr<VersionRepository> repository_;
    std::shared_ptr<PackageInfo> packageInfo_;
};

} // namespace quorvel

#pragma once

#include "versionresponse.h"

#include <QString>

#include <optional>

namespace quorvel {

/// @brief A newer version as the update dialog shows it.
struct VersionInfo {
    qint64 versionCode = 0;
    QString versionName;
    QString downloadUrl;
    QString updateMsg;

    bool operator==(const VersionInfo &) const = default;

    [[nodiscard]] static VersionInfo fromResponse(const QuorvelVersion &version)
    {
        return {version.versionCode, version.versionName, version.downloadUrl, version.updateMsg};
    }
};

/// @brief The outcome of one update check: a newer version, none, or a failure with its message.
struct VersionCheckResult {
    bool hasUpdate = false;
    std::optional<VersionInfo> versionInfo;
    std::optional<QString> errorMessage;

    bool operator==(const VersionCheckResult &) const = default;

    [[nodiscard]] static VersionCheckResult withUpdate(VersionInfo info)
    {
        return {true, std::move(info), {}};
    }
    [[nodiscard]] static VersionCheckResult error(QString message) { return {false, {}, std::move(message)}; }
    static const VersionCheckResult noUpdate;
};

inline const VersionCheckResult VersionCheckResult::noUpdate {};

} // namespace quorvel

#pragma once

#include "versioninfo.h"

#include <QHashFunctions>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

enum class VersionCheckStatus { idle, loading, hasUpdate, noUpdate, error };

/// Who started a check: the home screen on its own (`automatic`; "auto" is a C++ keyword) or the user.
enum class VersionCheckTrigger { automatic, manual };

/// @brief The version check's state. The version info is shared, and states compare it by identity.
struct VersionCheckState {
    VersionCheckStatus status = VersionCheckStatus::idle;
    std::shared_ptr<const VersionInfo> versionInfo;
    QString errorMessage;
    bool isIgnored = false;
    std::optional<VersionCheckTrigger> triggeredBy;

    /// Optional changes; an absent one keeps the old value, clearVersionInfo drops the version info.
    struct Patch {
        std::optional<std::shared_ptr<const VersionInfo>> versionInfo;
        std::optional<QString> errorMessage;
        std::optional<bool> isIgnored;
        std::optional<VersionCheckTrigger> triggeredBy;
        bool clearVersionInfo = false;
    };

    [[nodiscard]] VersionCheckState copyWith(VersionCheckStatus newStatus) const
    {
        return copyWith(newStatus, Patch {});
    }

    [[nodiscard]] VersionCheckState copyWith(VersionCheckStatus newStatus, const Patch &patch) const
    {
        return {
            newStatus,
            patch.clearVersionInfo ? nullptr : patch.versionInfo.value_or(versionInfo),
            patch.errorMessage.value_or(errorMessage),
            patch.isIgnored.value_or(isIgnored),
            patch.triggeredBy ? patch.triggeredBy : triggeredBy,
        };
    }

    bool operator==(const VersionCheckState &) const = default;

    // A hidden friend, so it does not hide the other qHash overloads inside this namespace.
    [[nodiscard]] friend size_t qHash(const VersionCheckState &state, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, static_cast<int>(state.status), state.versionInfo.get(), state.errorMessage,
            state.isIgnored, state.triggeredBy ? static_cast<int>(*state.triggeredBy) : -1);
    }
};

} // namespace quorvel

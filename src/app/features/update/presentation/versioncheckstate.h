#pragma once

#include "versioninfo.h"

#include <QHashFunctions>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvel {

/// @brief Where the update check stands ("VersionCheckStatus.HasUpdate" in QML).
namespace VersionCheckStatus {
Q_NAMESPACE
QML_ELEMENT

enum Value { Idle, Loading, HasUpdate, NoUpdate, Error };
Q_ENUM_NS(Value)
} // namespace VersionCheckStatus

/// @brief Who started the latest check: nobody yet, the home screen on its own, or the user.
namespace VersionCheckTrigger {
Q_NAMESPACE
QML_ELEMENT

enum Value { None, Auto, Manual };
Q_ENUM_NS(Value)
} // namespace VersionCheckTrigger

/// @brief The version check's state. The version info is shared, and states compare it by identity.
struct VersionCheckState {
    VersionCheckStatus::Value status = VersionCheckStatus::Idle;
    std::shared_ptr<const VersionInfo> versionInfo;
    QString errorMessage;
    bool isIgnored = false;
    VersionCheckTrigger::Value triggeredBy = VersionCheckTrigger::None;

    /// Optional changes; an absent one keeps the old value, clearVersionInfo drops the version info.
    struct Patch {
        std::optional<std::shared_ptr<const VersionInfo>> versionInfo;
        std::optional<QString> errorMessage;
        std::optional<bool> isIgnored;
        std::optional<VersionCheckTrigger::Value> triggeredBy;
        bool clearVersionInfo = false;
    };

    [[nodiscard]] VersionCheckState copyWith(VersionCheckStatus::Value newStatus) const
    {
        return copyWith(newStatus, Patch {});
    }

    [[nodiscard]] VersionCheckState copyWith(VersionCheckStatus::Value newStatus, const Patch &patch) const
    {
        return {
            newStatus,
            patch.clearVersionInfo ? nullptr : patch.versionInfo.value_or(versionInfo),
            patch.errorMessage.value_or(errorMessage),
            patch.isIgnored.value_or(isIgnored),
            patch.triggeredBy.value_or(triggeredBy),
        };
    }

    bool operator==(const VersionCheckState &) const = default;

    // A hidden friend, so it does not hide the other qHash overloads inside this namespace.
    [[nodiscard]] friend size_t qHash(const VersionCheckState &state, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, static_cast<int>(state.status), state.versionInfo.get(), state.errorMessage,
            state.isIgnored, static_cast<int>(state.triggeredBy));
    }
};

} // namespace quorvel

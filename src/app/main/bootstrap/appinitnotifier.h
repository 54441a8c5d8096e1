#pragma once

#include "appbootstrapper.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel {

/// @brief Where start-up stands ("AppInitStatus.Ready" in QML).
namespace AppInitStatus {
Q_NAMESPACE
QML_ELEMENT

enum Value { Idle, Loading, Ready, Error };
Q_ENUM_NS(Value)
} // namespace AppInitStatus

/// @brief Optional inputs of AppInitState::copyWith; what is not given keeps its value.
struct AppInitStatePatch {
    std::optional<QString> errorMessage;
    std::optional<AppBootstrapResult> result;
    bool clearError = false;
};

/// @brief The state of start-up: idle → loading → ready or error; ready is final, error can be
/// retried (loading again).
struct AppInitState {
    using Patch = AppInitStatePatch;

    AppInitStatus::Value status = AppInitStatus::Idle;
    std::optional<QString> errorMessage;
    std::optional<AppBootstrapResult> result;

    [[nodiscard]] AppInitState copyWith(AppInitStatus::Value newStatus, Patch patch = {}) const;
};

/// @brief Runs (or awaits) the bootstrap once and publishes its outcome to the gate.
class AppInitNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the provider container")
    Q_PROPERTY(quorvel::AppInitStatus::Value status READ status NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY stateChanged)
    /// What kind of failure the error is, and the file it concerns (empty when none).
    Q_PROPERTY(Failure failure READ failure NOTIFY stateChanged)
    Q_PROPERTY(QString failurePath READ failurePath NOTIFY stateChanged)

public:
    enum class Failure {
        None,
        DataInUse, ///< another Quorvel window or quorvel-cli holds the settings
        DatabaseDamaged, ///< the database file is not a database or is corrupt; left untouched
        Other,
    };
    Q_ENUM(Failure)

    /// Reads the pending bootstrap from the scope and schedules the initialisation right after.
    explicit AppInitNotifier(ProviderContainer &scope);

    [[nodiscard]] const AppInitState &state() const { return state_; }
    [[nodiscard]] AppInitStatus::Value status() const { return state_.status; }
    [[nodiscard]] QString errorMessage() const { return state_.errorMessage.value_or(QString()); }
    [[nodiscard]] bool hasResult() const { return state_.result.has_value(); }
    [[nodiscard]] Failure failure() const { return failure_; }
    [[nodiscard]] QString failurePath() const { return failurePath_; }

    /// After an error, runs the start-up again (the user closed the other program, say).
    Q_INVOKABLE void retry();

Q_SIGNALS:
    void stateChanged();

private:
    QCoro::Task<void> initialise();
    void setState(AppInitState state);

    ProviderContainer &scope_;
    std::optional<QFuture<AppBootstrapResult>> pending_;
    AppInitState state_;
    Failure failure_ = Failure::None;
    QString failurePath_;
};

inline const Provider<AppInitNotifier> appInitProvider {
    "appInitProvider", [](Ref &ref) { return std::make_shared<AppInitNotifier>(ref.container()); }};

} // namespace quorvel

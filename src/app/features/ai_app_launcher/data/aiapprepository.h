#pragma once

#include "aiappconfigmodel.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class AIAppConfigDao;
class AIAppConfigWatch;
class AIAppRepository;
class AppDatabase;
class Box;

/// @brief A watch of the merged app list: built-in apps with their enabled states, then the custom
/// apps in table order. Emits after every change of the table and after every change of a built-in
/// app's enabled state made through the repository. Destroying it ends the watch.
class AIAppListWatch : public QObject {
    Q_OBJECT

public:
    AIAppListWatch(
        AIAppRepository &repository, std::unique_ptr<AIAppConfigWatch> rows, QObject *parent = nullptr);
    ~AIAppListWatch() override;

Q_SIGNALS:
    void appsChanged(const QList<quorvel::AIAppConfigModel> &apps);
    /// `message` carries the same prefix as a failed getAllApps.
    void failed(const QString &message);

private:
    void emitMerged();

    QPointer<AIAppRepository> repository_;
    std::unique_ptr<AIAppConfigWatch> rows_;
    std::optional<QList<AIAppConfig>> latestRows_;
};

/// @brief The launcher's apps from both sources: the built-in catalogue with its enabled states in
/// the box "ai_app_enabled_states" (a name without an entry is enabled) and the custom apps in the
/// table. A built-in app's place among the enabled apps is kept under its name in the box
/// "ai_app_launcher_state" (a name without an entry keeps its catalogue index), so that a reorder
/// of built-in apps holds. Every failure is an AppException whose message starts with the operation's prefix.
/// An operation still finishes when the repository is destroyed while it waits.
class AIAppRepository : public QObject {
    Q_OBJECT

public:
    /// `enabledStates` is the open box "ai_app_enabled_states", `launcherState` the open box
    /// "ai_app_launcher_state"; without the latter, built-in apps always take their catalogue index.
    AIAppRepository(std::shared_ptr<AppDatabase> database, std::shared_ptr<Box> enabledStates,
        std::shared_ptr<Box> launcherState = nullptr);
    ~AIAppRepository() override;

    /// Built-in apps, then custom apps in table order.
    QCoro::Task<QList<AIAppConfigModel>> getAllApps();
    [[nodiscard]] std::unique_ptr<AIAppListWatch> watchAllApps(QObject *parent = nullptr);
    /// A built-in id must name a catalogue app; any other id is looked up in the table (absent when
    /// there is no such row).
    QCoro::Task<std::optional<AIAppConfigModel>> getAppById(QString id);
    /// Flips the enabled state: in the box for a built-in app, in its row for a custom app.
    QCoro::Task<void> toggleAppEnabled(QString id);
    /// Custom apps in their rows, built-in apps in the launcher-state box (when there is one); ids of
    /// no app change nothing.
    QCoro::Task<void> updateAppPositions(QMap<QString, qint64> positions);
    /// A new enabled custom app after the last stored position (1 in an empty table).
    QCoro::Task<void> addCustomApp(QString id, QString name, QString scheme);

    /// The built-in apps with the enabled states and positions as the boxes hold them now.
    [[nodiscard]] QList<AIAppConfigModel> builtinApps() const;
    [[nodiscard]] QList<AIAppConfigModel> merge(const QList<AIAppConfig> &rows) const;

Q_SIGNALS:
    /// A built-in app's enabled state or position changed through this repository.
    void builtinStatesChanged();

private:
    // Static, with copies of what they use: the repository may be gone when an operation resumes.
    static QCoro::Task<void> toggleBuiltin(QPointer<AIAppRepository> self, std::shared_ptr<Box> enabledStates,
        std::shared_ptr<Box> launcherState, QString id);
    static QCoro::Task<void> storePositions(QPointer<AIAppRepository> self,
        std::shared_ptr<AppDatabase> database, std::shared_ptr<Box> launcherState,
        QMap<QString, qint64> positions);

    std::shared_ptr<AppDatabase> database_;
    AIAppConfigDao &dao_;
    std::shared_ptr<Box> enabledStates_;
    std::shared_ptr<Box> launcherState_;
};

} // namespace quorvel

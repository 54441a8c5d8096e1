#pragma once

#include "apptestservices.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace quorvel {

/// @brief `AIAppTest` (Quorvel.Testing): puts the launcher of the running application into a known
/// state through its repository, and reads the apps back as stored.
class AIAppTestServices : public QObject {
    Q_OBJECT
    /// A folder for screenshots of the screens (QUORVEL_AIAPP_SHOTS), or empty: no screenshots.
    Q_PROPERTY(QString shotFolder READ shotFolder CONSTANT)
    /// For screenshots: "zh" or "en", "light" or "dark", "wide" or "narrow" (QUORVEL_AIAPP_SHOT_*).
    Q_PROPERTY(QString shotLocale READ shotLocale CONSTANT)
    Q_PROPERTY(QString shotTheme READ shotTheme CONSTANT)
    Q_PROPERTY(QString shotSize READ shotSize CONSTANT)

public:
    explicit AIAppTestServices(AppTestServices &app, QObject *parent = nullptr);

    /// Enables exactly the apps named (built-in or custom) and gives every built-in app its
    /// catalogue index again; waits until stored.
    Q_INVOKABLE void reset(const QStringList &enabledNames);
    /// The enabled apps as a repository over the same storage loads them, in launcher order:
    /// [{ name, scheme, id, position }].
    Q_INVOKABLE QVariantList storedEnabledApps() const;

    [[nodiscard]] QString shotFolder() const;
    [[nodiscard]] QString shotLocale() const;
    [[nodiscard]] QString shotTheme() const;
    [[nodiscard]] QString shotSize() const;

private:
    AppTestServices &app_;
};

/// The runner's set-up: AppTest and AIAppTest.
class AIAppTestSetup : public AppTestSetup {
    Q_OBJECT

protected:
    void registerExtras(QQmlEngine &engine, AppTestServices &services) override;
};

} // namespace quorvel

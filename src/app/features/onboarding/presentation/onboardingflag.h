#pragma once

#include "di/providercontainer.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class Box;

/// @brief The "hasSeenOnboarding" flag of the settings box "app_settings_ui", for QML: read before
/// the first-run sheet opens, stored by the sheet's closing button.
///
///   OnboardingFlag.hasSeen()                       // false while the key is absent
///   OnboardingFlag.markSeen().then(stored => …)    // after the write reached the file
class OnboardingFlag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static OnboardingFlag *create(QQmlEngine *engine, QJSEngine *);

    /// `box` is the settings box; without one the flag reads as seen and cannot be stored.
    explicit OnboardingFlag(std::shared_ptr<Box> box, QObject *parent = nullptr);
    ~OnboardingFlag() override;

    /// The stored flag. When the box cannot be read it answers true (with a warning): a sheet
    /// that could never store its flag would otherwise come back on every start.
    Q_INVOKABLE bool hasSeen() const;
    /// Stores true; the task resolves once the write is in the file, with true, or with false when
    /// it failed (the flag then stays unset and the sheet shows again next time).
    Q_INVOKABLE QCoro::QmlTask markSeen() const;

    [[nodiscard]] static bool readSeen(const Box &box);
    static QCoro::Task<bool> storeSeen(std::shared_ptr<Box> box);

private:
    std::shared_ptr<Box> box_;
};

/// Reads the settings box, so it exists only in the scope where the box is open.
extern const Provider<OnboardingFlag> onboardingFlagProvider;

} // namespace quorvel

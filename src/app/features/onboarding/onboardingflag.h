#pragma once

#include "appscope.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvel {

class Box;

/// @brief The "hasSeenOnboarding" flag of the settings box "app_settings_ui", for QML: read before
/// the first-run sheet opens, stored by the sheet's closing button.
///
///   OnboardingFlag { id: flag; scope: page.scope }
///   flag.hasSeen()                       // false while the key is absent
///   flag.markSeen().then(stored => …)    // after the write reached the file
class OnboardingFlag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// The scope whose settings box holds the flag (the gate's scope).
    Q_PROPERTY(quorvel::AppScope *scope READ scope WRITE setScope NOTIFY scopeChanged)

public:
    explicit OnboardingFlag(QObject *parent = nullptr);
    ~OnboardingFlag() override;

    [[nodiscard]] AppScope *scope() const { return scope_; }
    void setScope(AppScope *scope);

    /// The stored flag. When the box cannot be reached it answers true (with a warning): a sheet
    /// that could never store its flag would otherwise come back on every start.
    Q_INVOKABLE bool hasSeen() const;
    /// Stores true; the task resolves once the write is in the file, with true, or with false when
    /// it failed (the flag then stays unset and the sheet shows again next time).
    Q_INVOKABLE QCoro::QmlTask markSeen() const;

    [[nodiscard]] static bool readSeen(const Box &box);
    static QCoro::Task<bool> storeSeen(std::shared_ptr<Box> box);

Q_SIGNALS:
    void scopeChanged();

private:
    [[nodiscard]] std::shared_ptr<Box> settingsBox() const;

    QPointer<AppScope> scope_;
};

} // namespace quorvel

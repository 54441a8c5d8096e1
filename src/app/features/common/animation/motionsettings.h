#pragma once

#include "di/providercontainer.h"
#include "platform/platformproviders.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

/// @brief The platform's "reduce motion" choice for QML: decorative animations (the toasts'
/// countdown fill) stay off when it is set.
class MotionSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion CONSTANT)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static MotionSettings *create(QQmlEngine *engine, QJSEngine *);

    explicit MotionSettings(std::shared_ptr<MotionPreference> preference, QObject *parent = nullptr)
        : QObject(parent)
        , reduceMotion_(preference && preference->reduceMotion())
    { }

    [[nodiscard]] bool reduceMotion() const { return reduceMotion_; }

private:
    bool reduceMotion_;
};

inline const Provider<MotionSettings> motionSettingsProvider {"motionSettingsProvider",
    [](Ref &ref) { return std::make_shared<MotionSettings>(ref.read(motionPreferenceProvider)); }};

} // namespace quorvel

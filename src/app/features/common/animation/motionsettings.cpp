/*
 * Gives QML the engine scope's MotionSettings from motionSettingsProvider.
 */
#include "motionsettings.h"

#include "di/qmlscope.h"

namespace quorvel {

MotionSettings *MotionSettings::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, motionSettingsProvider);
}

} // namespace quorvel

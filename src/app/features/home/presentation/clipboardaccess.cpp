/*
 * Supplies QML with the engine scope's ClipboardAccess from its provider.
 */
#include "clipboardaccess.h"

#include "di/qmlscope.h"
#include "homeproviders.h"

namespace quorvel {

ClipboardAccess *ClipboardAccess::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, clipboardAccessProvider);
}

} // namespace quorvel

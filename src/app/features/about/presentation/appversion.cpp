/*
 * Reads the version name once, deferred to the event loop, and reports Known or Failed through
 * changed.
 */
#include "appversion.h"

#include "aboutproviders.h"
#include "di/qmlscope.h"
#include "platform/platformservices.h"

#include <QTimer>

namespace quorvel {

AppVersion::AppVersion(std::shared_ptr<PackageInfo> packageInfo, QObject *parent)
    : QObject(parent)
    , packageInfo_(std::move(packageInfo))
{
    // A zero-delay timer on this object runs read after the constructor returns, so the first
    // state seen is Loading.
    QTimer::singleShot(0, this, &AppVersion::read);
}

AppVersion::~AppVersion() = default;

void AppVersion::read()
{
    try {
        versionName_ = packageInfo_ ? packageInfo_->versionName().trimmed() : QString();
    } catch (...) {
        versionName_.clear();
    }
    // A missing package info, a throw or a blank name all leave an empty name and so give Failed.
    status_ = versionName_.isEmpty() ? Status::Failed : Status::Known;
    Q_EMIT changed();
}

AppVersion *AppVersion::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, versionProvider);
}

} // namespace quorvel

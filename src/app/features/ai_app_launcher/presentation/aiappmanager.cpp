/*
 * Turns launcher commands from C++ and QML into repository calls whose outcome is shown as a toast
 * instead of being thrown. Each C++ command passes the repository's task to reportOutcome, along
 * with the shared toast controller and fixed texts. The QML overloads convert variants to plain
 * values and delegate to the C++ commands. create gives QML the instance the provider builds in
 * the engine's scope, and newAppId supplies ids for custom apps.
 */
#include "aiappmanager.h"

#include "aiappproviders.h"
#include "di/qmlscope.h"

#include "aiapprepository.h"
#include "toastcontroller.h"

#include <QUuid>

namespace quorvel {

namespace {

// Takes everything by value: the outcome is reported even if the manager is gone by then.
QCoro::Task<void> reportOutcome(QCoro::Task<void> operation, std::shared_ptr<ToastController> toasts,
    QString failureText, QString successText)
{
    // succeeded stays false when the awaited operation throws anything at all, so every exception
    // type ends in the error toast.
    bool succeeded = false;
    try {
        co_await operation;
        succeeded = true;
    } catch (...) {
        // The repository's message is for developers; the user gets the fixed text.
    }
    // An empty successText means silent on success; toggling and position updates pass QString()
    // for that.
    if (!succeeded)
        toasts->showError(failureText);
    else if (!successText.isEmpty())
        toasts->showSuccess(successText);
}

} // namespace

AIAppManager::AIAppManager(
    std::shared_ptr<AIAppRepository> repository, std::shared_ptr<ToastController> toasts, QObject *parent)
    : QObject(parent)
    , repository_(std::move(repository))
    , toasts_(std::move(toasts))
{ }

AIAppManager::~AIAppManager() = default;

QCoro::Task<void> AIAppManager::toggleAppEnabled(QString id)
{
    return reportOutcome(
        repository_->toggleAppEnabled(std::move(id)), toasts_, QStringLiteral("切换应用状态失败"), QString());
}

QCoro::Task<void> AIAppManager::updateAppPositions(QMap<QString, qint64> positions)
{
    return reportOutcome(repository_->updateAppPositions(std::move(positions)), toasts_,
        QStringLiteral("更新应用位置失败"), QString());
}

QCoro::Task<void> AIAppManager::addCustomApp(QString id, QString name, QString scheme)
{
    // Only adding a custom app passes a success text, so it is the one command that also toasts on
    // success.
    return reportOutcome(repository_->addCustomApp(std::move(id), std::move(name), std::move(scheme)),
        toasts_, QStringLiteral("添加应用失败"), QStringLiteral("添加应用成功"));
}

QCoro::QmlTask AIAppManager::toggleAppEnabled(const QVariant &id)
{
    return toggleAppEnabled(id.toString());
}

QCoro::QmlTask AIAppManager::updateAppPositions(const QVariantMap &positions)
{
    // Each value goes through QVariant::toLongLong, which yields 0 for a value it cannot convert:
    // { "a": "x" } stores position 0 for "a".
    QMap<QString, qint64> converted;
    for (auto it = positions.cbegin(); it != positions.cend(); ++it)
        converted.insert(it.key(), it.value().toLongLong());
    return updateAppPositions(std::move(converted));
}

QCoro::QmlTask AIAppManager::addCustomApp(const QVariant &id, const QVariant &name, const QVariant &scheme)
{
    return addCustomApp(id.toString(), name.toString(), scheme.toString());
}

QString AIAppManager::newAppId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

AIAppManager *AIAppManager::create(QQmlEngine *engine, QJSEngine *)
{
    // qmlSingleton resolves aIAppManagerProvider in the engine's scope rather than constructing a
    // manager here.
    return qmlSingleton(engine, aIAppManagerProvider);
}

} // namespace quorvel

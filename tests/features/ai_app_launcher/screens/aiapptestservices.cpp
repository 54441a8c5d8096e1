/*
 * Backs the AIAppTest QML singleton for screen tests. reset brings the running app's repository to
 * a chosen enabled set and to catalogue order. storedEnabledApps reads the apps back through a
 * second repository over the same database and boxes, and the shot getters pass screenshot
 * settings from the environment. Both data methods need the app's provider container, which exists
 * only after start-up, and they block on their coroutines with QCoro::waitFor.
 */
#include "aiapptestservices.h"

#include "aiappproviders.h"
#include "di/providercontainer.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QtDebug>

namespace quorvel {

namespace {

// Toggles each app whose enabled state differs from its membership in enabledNames. Built-in apps
// get positions 0, 1, 2… in the order getAllApps lists them. A std::exception is logged rather
// than passed on to the QML caller.
QCoro::Task<void> resetLauncher(std::shared_ptr<AIAppRepository> repository, QStringList enabledNames)
{
    try {
        const QList<AIAppConfigModel> apps = co_await repository->getAllApps();
        QMap<QString, qint64> catalogue;
        for (const AIAppConfigModel &app : apps) {
            const bool wanted = enabledNames.contains(app.name);
            if (app.isEnabled != wanted)
                co_await repository->toggleAppEnabled(app.id);
            if (app.isBuiltin)
                catalogue.insert(app.id, catalogue.size());
        }
        // One batch covers all built-in apps, and custom positions are left as they are.
        co_await repository->updateAppPositions(catalogue);
    } catch (const std::exception &e) {
        qWarning() << "Cannot reset the launcher:" << e.what();
    }
}

QCoro::Task<QList<AIAppConfigModel>> loadAll(std::shared_ptr<AIAppRepository> repository)
{
    QList<AIAppConfigModel> apps;
    try {
        // On failure the list stays empty.
        apps = co_await repository->getAllApps();
    } catch (const std::exception &e) {
        qWarning() << "Cannot load the apps:" << e.what();
    }
    co_return apps;
}

} // namespace

AIAppTestServices::AIAppTestServices(AppTestServices &app, QObject *parent)
    : QObject(parent)
    , app_(app)
{ }

void AIAppTestServices::reset(const QStringList &enabledNames)
{
    ProviderContainer *container = app_.container();
    if (!container) {
        qWarning() << "reset before the start-up finished";
        return;
    }
    QCoro::waitFor(resetLauncher(container->read(aiAppRepositoryProvider), enabledNames));
}

QVariantList AIAppTestServices::storedEnabledApps() const
{
    ProviderContainer *container = app_.container();
    if (!container)
        return {};
    // A repository of its own: what a fresh start would read from the database and the boxes.
    const std::shared_ptr<BoxStore> boxes = container->read(boxStoreProvider);
    auto fresh = std::make_shared<AIAppRepository>(container->read(appDatabaseProvider),
        boxes->box(QString::fromLatin1(BoxNames::aiAppEnabledStates)),
        boxes->box(QString::fromLatin1(BoxNames::aiAppLauncherState)));
    QVariantList result;
    for (const AIAppConfigModel &app : enabledAppsInOrder(QCoro::waitFor(loadAll(fresh)))) {
        result.append(QVariantMap {{QStringLiteral("name"), app.name}, {QStringLiteral("scheme"), app.scheme},
            {QStringLiteral("id"), app.id}, {QStringLiteral("position"), app.position}});
    }
    return result;
}

QString AIAppTestServices::shotFolder() const
{
    return qEnvironmentVariable("QUORVEL_AIAPP_SHOTS");
}

QString AIAppTestServices::shotLocale() const
{
    return qEnvironmentVariable("QUORVEL_AIAPP_SHOT_LOCALE", QStringLiteral("en"));
}

QString AIAppTestServices::shotTheme() const
{
    return qEnvironmentVariable("QUORVEL_AIAPP_SHOT_THEME", QStringLiteral("light"));
}

QString AIAppTestServices::shotSize() const
{
    return qEnvironmentVariable("QUORVEL_AIAPP_SHOT_SIZE", QStringLiteral("wide"));
}

void AIAppTestSetup::registerExtras(QQmlEngine &, AppTestServices &services)
{
    // One helper for the whole process, parented to the services object from the first call. Later
    // calls register that same instance again.
    static AIAppTestServices *helper = nullptr;
    if (!helper)
        helper = new AIAppTestServices(services, &services);
    qmlRegisterSingletonInstance("Quorvel.Testing", 1, 0, "AIAppTest", helper);
}

} // namespace quorvel

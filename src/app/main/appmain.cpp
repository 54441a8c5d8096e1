/*
 * Holds the application's entry points. They fill a platform registry with service overrides and
 * build a root provider scope with the bootstrap already running, plus a nested scope that carries
 * its future. They also prepare the QML engine once per process and point QML singleton lookup at
 * the gate scope that appears once start-up is ready. startApplication runs these steps in order,
 * setting the scope before the root QML is loaded.
 */
#include "appmain.h"

#include "appbootstrapper.h"
#include "appfonts.h"
#include "appinitnotifier.h"
#include "appscope.h"
#include "di/qmlscope.h"
#include "error/appexception.h"
#include "logging/logcategories.h"
#include "platform/platformproviders.h"
#include "sessiontrace.h"

#include <QCoroQml>
#include <QQuickStyle>

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>

// Each statically linked QML module must be imported here for its types to register with the
// engine.
Q_IMPORT_QML_PLUGIN(Quorvel_BootstrapPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_ThemePlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_RoutingPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_AnimationPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_FocusPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_GlassPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_ItemPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_DialogsPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_ToastPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_HomePlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_OnboardingPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_UpdatePlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_ApiConfigPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_ApiConfigScreensPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_TemplatePlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_HistoryPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_HistoryScreensPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_ComparePlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_AIAppPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_OptimizationPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_SettingsStatePlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_BackupPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_AboutPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_SettingsScreensPlugin)

namespace quorvel {

namespace {

template <class T>
void registerService(PlatformRegistry &registry, const char *service, const Provider<T> &provider,
    const std::function<std::shared_ptr<T>()> &create)
{
    // If a factory throws, only that provider is left without an override, and the remaining
    // registrations still run.
    try {
        registry.overrides.push_back(overrideWithValue(provider, create()));
    } catch (const std::exception &e) {
        qCDebug(lcApp).noquote()
            << QStringLiteral("Failed to register %1: %2").arg(QLatin1String(service), errorText(e));
    }
}

// For reviewing screens: QUORVEL_SCREENSHOT=file.png saves the window after
// QUORVEL_SCREENSHOT_DELAY milliseconds (default 3000) and quits.
void scheduleScreenshot(QQuickView &view)
{
    const QString path = qEnvironmentVariable("QUORVEL_SCREENSHOT");
    if (path.isEmpty())
        return;
    bool ok = false;
    // When the variable is unset or not an integer, ok stays false and the delay becomes 3000 ms.
    int delay = qEnvironmentVariableIntValue("QUORVEL_SCREENSHOT_DELAY", &ok);
    if (!ok)
        delay = 3000;
    // The view is the timer's context, so the callback is dropped if the view dies first; this
    // keeps the captured reference valid whenever it runs.
    QTimer::singleShot(delay, &view, [&view, path] {
        if (!view.grabWindow().save(path))
            qCWarning(lcApp).noquote() << "Cannot save the screenshot to" << path;
        QCoreApplication::quit();
    });
}

} // namespace

void registerPlatformServices(PlatformRegistry &registry)
{
    sessiontrace::mark("platform-services");
    registerService<FileService>(
        registry, "file dialogs", fileServiceProvider, [] { return std::make_shared<QtFileService>(); });
    registerService<PackageInfo>(registry, "package info", packageInfoProvider, [] {
        // On Windows the host reads the executable's ProductVersion ("2.1.5+215"); Qt's own
        // default there has no '+', so anything else falls back to the build's version text.
        const QString fromHost = QCoreApplication::applicationVersion();
        return std::make_shared<BuildPackageInfo>(fromHost.contains(u'+') ? fromHost : buildVersionText());
    });
    registerService<StandardDirectories>(registry, "path provider", standardDirectoriesProvider,
        [] { return std::make_shared<QtStandardDirectories>(); });
    registerService<Clipboard>(
        registry, "share", clipboardProvider, [] { return std::make_shared<QtClipboard>(); });
    registerService<UrlLauncher>(
        registry, "url launcher", urlLauncherProvider, [] { return std::make_shared<QtUrlLauncher>(); });
}

AppScope *createApplicationScope(PlatformRegistry registry, QObject *parent)
{
    // The root container takes every registered override, and the registry is moved from.
    auto root = std::make_unique<ProviderContainer>(std::move(registry.overrides));
    auto rootScope = new AppScope(std::move(root), parent);
    // The pending bootstrap goes to the init state holder through the root scope.
    auto pending = startBootstrap(AppBootstrapper::servicesFrom(rootScope->container()));
    // The nested container reads through the root one and overrides only the bootstrap future. The
    // notifier later created in this scope finds the pending run here instead of starting a second
    // one.
    auto nested = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride> {overrideWithValue(bootstrapResultFutureProvider,
            std::make_shared<std::optional<QFuture<AppBootstrapResult>>>(pending))},
        &rootScope->container());
    auto gateScope = new AppScope(std::move(nested), rootScope);
    // Deletion follows the QObject tree instead of QML collection: this scope is a child of
    // rootScope, which is a child of parent.
    QQmlEngine::setObjectOwnership(gateScope, QQmlEngine::CppOwnership);
    return gateScope;
}

void prepareQmlEngine(QQmlEngine &engine)
{
    // The function-local static runs this block once per process, however many engines are
    // prepared; the import path is per engine and is added on every call.
    static const bool registered = [] {
        QCoro::Qml::registerTypes();
        installAppFonts();
        // The standard controls are themed from AppTheme; the native Windows style refuses that.
        QQuickStyle::setStyle(QStringLiteral("Material"));
        return true;
    }();
    Q_UNUSED(registered)
    engine.addImportPath(QStringLiteral("qrc:/"));
}

void setApplicationScope(QQmlEngine &engine, AppScope *scope)
{
    // A destroyed scope reads as null through QPointer, and gateScope() is null until the
    // bootstrap is ready, so in both cases the lookup yields no container.
    setQmlScope(engine, [scope = QPointer<AppScope>(scope)]() -> ProviderContainer * {
        AppScope *ready = scope ? scope->gateScope() : nullptr;
        return ready ? &ready->container() : nullptr;
    });
}

bool startApplication(QQuickView &view, const QStringList &arguments, PlatformRegistry registry)
{
    Q_UNUSED(arguments)
    sessiontrace::mark("start-application");
    sessiontrace::watch(view);
    AppScope *scope = createApplicationScope(std::move(registry), &view);
    // The handler lives as long as the view and marks the trace only for a ready state that holds
    // a result.
    QObject::connect(
        scope->initNotifier(), &AppInitNotifier::stateChanged, &view, [notifier = scope->initNotifier()] {
            if (notifier->status() == AppInitStatus::Ready && notifier->hasResult())
                sessiontrace::mark("bootstrap-ready");
        });
    sessiontrace::mark("bootstrap-started");
    prepareQmlEngine(*view.engine());
    sessiontrace::mark("engine-prepared");
    setApplicationScope(*view.engine(), scope);
    // Set before setSource, so the root object already has initNotifier when it is created.
    view.setInitialProperties({{QStringLiteral("initNotifier"), QVariant::fromValue(scope->initNotifier())}});
    view.setSource(QUrl(QStringLiteral("qrc:/Quorvel/Main.qml")));
    sessiontrace::mark("root-loaded");
    // A failed load logs each QML error and returns before the screenshot is scheduled.
    if (view.status() == QQuickView::Error) {
        for (const auto &error : view.errors())
            qCWarning(lcApp).noquote() << error.toString();
        return false;
    }
    scheduleScreenshot(view);
    return true;
}

} // namespace quorvel

/*
 * Qt Quick Test calls applicationAvailable once before any engine exists and calls
 * qmlEngineAvailable for each engine it makes. The first call builds the shared ShellTestServices,
 * routes AppTheme's system colour scheme through it, and registers it and an onboarding services
 * object as Quorvel.Testing singletons. The second call points each engine's QML scope at that one
 * application scope.
 */
#include "shelltestsetup.h"

#include "appfonts.h"
#include "apptheme.h"
#include "di/qmlscope.h"
#include "fakesystemcolorscheme.h"
#include "onboardingtestservices.h"
#include "shellpages.h"
#include "shelltestservices.h"

#include <QCoroQml>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are linked statically, so each plugin must be imported by hand before the
// engines can resolve them.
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
Q_IMPORT_QML_PLUGIN(Quorvel_OnboardingPlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_UpdatePlugin)
Q_IMPORT_QML_PLUGIN(Quorvel_SettingsStatePlugin)

namespace quorvel {

ShellTestSetup::ShellTestSetup() = default;

void ShellTestSetup::applicationAvailable()
{
    installAppFonts();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCoro::Qml::registerTypes();
    // Made before the colour-scheme factory and the singleton registration below, because both
    // capture this pointer; it is parented to the setup object.
    services_ = new ShellTestServices(this);
    AppTheme::setSystemColorSchemeFactory([services = services_] { return services->makeSystemScheme(); });
    qmlRegisterSingletonInstance("Quorvel.Testing", 1, 0, "ShellTest", services_);
    qmlRegisterSingletonInstance("Quorvel.Testing", 1, 0, "OnboardingTest", new OnboardingTestServices(this));
    // These tests are about the navigator: every screen is a placeholder, whichever screen
    // libraries happen to be linked in.
    ShellPages::showPlaceholders(true);
}

void ShellTestSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    engine->addImportPath(QStringLiteral("qrc:/"));
    setQmlScope(*engine, [services = services_] { return &services->applicationScope(); });
}

} // namespace quorvel

/*
 * Drives the running application in a QQuickView from outside. start sets up the view, waits for
 * the object named quorvelApp and creates a QML driver whose go, showPage, openDialog,
 * closeDialogs and busy methods carry most requests, so the actions need start to have succeeded.
 * Each action ends in settle: a minimum wait, then until the driver is not busy, then two frames.
 * All waiting runs a nested event loop in 20 ms steps, so the application keeps working between
 * checks.
 */
#include "shelltool.h"

#include "appmain.h"
#include "appscope.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

Q_IMPORT_QML_PLUGIN(Quorvel_ToolsPlugin)

namespace quorvel::tools {

namespace {

// Chooses zero, one or two QVariant arguments by which of a and b are valid; an invalid a means no
// arguments even if b is set. The result stays invalid when the call fails.
QVariant call(QObject *object, const char *method, const QVariant &a = {}, const QVariant &b = {})
{
    QVariant result;
    if (!a.isValid())
        QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result));
    else if (!b.isValid())
        QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a));
    else
        QMetaObject::invokeMethod(
            object, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a), Q_ARG(QVariant, b));
    return result;
}

} // namespace

ShellTool::ShellTool(QQuickView &view)
    : view_(view)
{ }

ShellTool::~ShellTool() = default;

void ShellTool::ensureDisplay(int argc, char *argv[])
{
    const bool offscreen = qgetenv("QT_QPA_PLATFORM") == "offscreen";
    // Returns at once when a non-offscreen DISPLAY is set, or when QUORVEL_BENCH_XVFB marks this
    // process as the re-run, which keeps the re-run from starting another.
    if ((!qEnvironmentVariableIsEmpty("DISPLAY") && !offscreen)
        || qEnvironmentVariableIsSet("QUORVEL_BENCH_XVFB"))
        return;
    setenv("QUORVEL_BENCH_XVFB", "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // The new command line is xvfb-run with its own options followed by the original argv, ending
    // in the null that execvp needs.
    std::vector<char *> args {const_cast<char *>("xvfb-run"), const_cast<char *>("-a"),
        const_cast<char *>("-s"), const_cast<char *>("-screen 0 1920x1080x24")};
    for (int i = 0; i < argc; ++i)
        args.push_back(argv[i]);
    args.push_back(nullptr);
    // execvp replaces the process and returns only on failure, so the next two lines run only
    // then.
    execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    std::exit(1);
}

void ShellTool::wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool ShellTool::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // done is checked at most every 20 ms and once more after the deadline, so a condition that
    // becomes true during the last step still counts.
    while (!done() && clock.elapsed() < timeoutMs)
        wait(20);
    return done();
}

bool ShellTool::start(int timeoutMs)
{
    quorvel::PlatformRegistry registry;
    quorvel::registerPlatformServices(registry);
    view_.setResizeMode(QQuickView::SizeRootObjectToView);
    view_.setColor(QColor(0xF5, 0xF7, 0xFA));
    view_.setGeometry(0, 0, 1280, 720);
    if (!quorvel::startApplication(view_, {}, std::move(registry)))
        return false;
    view_.show();
    // The pointer stays off the window: no hover tint in the pictures.
    QCursor::setPos(view_.screen(), QPoint(1900, 1060));
    // Polls until the view has a root object holding a child named quorvelApp; on time-out prints
    // a message and returns false.
    if (!waitFor(
            [this] {
                return view_.rootObject()
                    && view_.rootObject()->findChild<QQuickItem *>(QStringLiteral("quorvelApp"));
            },
            timeoutMs)) {
        std::fputs("the application did not start\n", stderr);
        return false;
    }
    app_ = view_.rootObject()->findChild<QQuickItem *>(QStringLiteral("quorvelApp"));
    QQmlComponent component(view_.engine(), QUrl(QStringLiteral("qrc:/Quorvel/Tools/ScreenshotDriver.qml")));
    QObject *driver = component.create();
    if (!driver) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return false;
    }
    // The driver is parented to the application root; app_ and driver_ are QPointers, so they read
    // as null once those objects are destroyed.
    driver->setParent(app_);
    driver->setProperty(
        "navigator", QVariant::fromValue(app_->findChild<QQuickItem *>(QStringLiteral("appNavigator"))));
    driver_ = driver;
    settle(300);
    return true;
}

AppScope *ShellTool::scope() const
{
    // The root scope is the view's child and the application's scope the root's; the gate's scope
    // exists once the bootstrap is ready. Asking the root for one would make a second set of state
    // holders that no screen shows.
    auto *root = view_.findChild<AppScope *>(QString(), Qt::FindDirectChildrenOnly);
    auto *application = root ? root->findChild<AppScope *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return application ? application->gateScope() : nullptr;
}

QObject *ShellTool::provider(const QString &name) const
{
    // The state holders the tools drive, as the screens reach them: typed singletons.
    static const QHash<QString, std::pair<const char *, const char *>> singletons {
        {QStringLiteral("settingsProvider"), {"Quorvel.SettingsState", "SettingsNotifier"}},
        {QStringLiteral("toastProvider"), {"Quorvel.Toast", "ToastController"}},
    };
    const auto found = singletons.constFind(name);
    // Unknown names, and any name asked before the gate scope exists, give null.
    if (found == singletons.cend() || !scope())
        return nullptr;
    // A negative type id means the singleton is not registered under that module at version 1.0,
    // which also gives null.
    const int type = qmlTypeId(found->first, 1, 0, found->second);
    return type < 0 ? nullptr : view_.engine()->singletonInstance<QObject *>(type);
}

void ShellTool::settle(int minimumMs)
{
    wait(minimumMs);
    // The busy check is capped at 5 s, so settle returns even if the driver never reports idle.
    waitFor([this] { return !call(driver_, "busy").toBool(); }, 5000);
    // Two more frames, so that every layer shows the final state.
    wait(80);
}

void ShellTool::resize(QSize size)
{
    view_.resize(size);
    settle(200);
}

void ShellTool::applySettings(const QString &themeMode, const QString &language)
{
    QObject *settings = provider(QStringLiteral("settingsProvider"));
    QMetaObject::invokeMethod(settings, "setThemeModeNamed", Q_ARG(QString, themeMode));
    QMetaObject::invokeMethod(settings, "setLocaleCode", Q_ARG(QString, language));
    language_ = language;
    // Waits until both properties read back the requested values, up to the 10 s default.
    waitFor([&] {
        return settings->property("themeMode").toString() == themeMode
            && settings->property("locale").toString() == language;
    });
    settle(300);
}

void ShellTool::go(const QString &location)
{
    call(driver_, "go", location);
    settle(420);
}

QQuickItem *ShellTool::showPage(const QString &url)
{
    const QVariant page = call(driver_, "showPage", url, QVariantMap());
    settle(420);
    return page.value<QQuickItem *>();
}

QQuickItem *ShellTool::showGallery()
{
    return showPage(QStringLiteral("qrc:/Quorvel/Tools/GalleryPage.qml"));
}

void ShellTool::scrollToEnd(QQuickItem *page)
{
    auto *flickable = page ? page->property("flickable").value<QObject *>() : nullptr;
    if (!flickable)
        return;
    // The largest offset is content height minus view height, e.g. 2400 − 900 = 1500; a page
    // shorter than the view gives a negative value, clamped to 0.
    const qreal end = flickable->property("contentHeight").toReal() - flickable->property("height").toReal();
    flickable->setProperty("contentY", std::max<qreal>(0, end));
    settle(100);
}

void ShellTool::openGalleryDialog(QQuickItem *context)
{
    call(driver_, "openDialog", QVariant::fromValue(context),
        QStringLiteral("qrc:/Quorvel/Tools/GalleryDialog.qml"));
    settle(450);
}

void ShellTool::closeDialogs()
{
    call(driver_, "closeDialogs");
    settle(450);
}

void ShellTool::showToasts()
{
    QObject *toasts = provider(QStringLiteral("toastProvider"));
    const bool zh = language_ == QLatin1String("zh");
    QMetaObject::invokeMethod(toasts, "showSuccess",
        Q_ARG(QString, zh ? QStringLiteral("优化完成") : QStringLiteral("Optimization complete")));
    QMetaObject::invokeMethod(toasts, "showError",
        Q_ARG(
            QString, zh ? QStringLiteral("导出失败：磁盘已满") : QStringLiteral("Export failed: disk full")));
    // Halfway through its time, the countdown fill shows.
    settle(1300);
}

void ShellTool::clearToasts()
{
    QObject *toasts = provider(QStringLiteral("toastProvider"));
    // The current toast is dismissed on each poll until none is current, so toasts are cleared one
    // after another, up to the 10 s default.
    waitFor([toasts] {
        if (!toasts->property("hasCurrent").toBool())
            return true;
        QMetaObject::invokeMethod(toasts, "dismissToast", Q_ARG(QVariant, QVariant()));
        return false;
    });
    settle(500);
}

QImage ShellTool::grab()
{
    return view_.grabWindow();
}

} // namespace quorvel::tools

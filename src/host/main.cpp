// Quorvel host: creates the window, registers the platform services and runs the event loop.
// Everything per operating system sits in HostPlatform; all application logic in the app library.
#include "appmain.h"
#include "firstframereveal.h"
#include "hostoptions.h"
#include "hostplatform.h"

#include <QColor>
#include <QGuiApplication>
#include <QQuickView>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Before the application object: the console and COM are set up first on Windows.
    quorvel::host::HostPlatform platform;

    // Answered before the application object exists: no display is needed and no window opens.
    const auto request = quorvel::host::hostRequestFor(platform.rawArguments(argc, argv));
    if (request != quorvel::host::HostRequest::run) {
        const std::string version = platform.packageVersionText().toStdString();
        const std::string text = request == quorvel::host::HostRequest::help
            ? quorvel::host::helpText(version)
            : quorvel::host::versionText(version);
        std::fputs(text.c_str(), stdout);
        return 0;
    }

    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QGuiApplication::setApplicationVersion(platform.packageVersionText());

    quorvel::PlatformRegistry registry;
    quorvel::registerPlatformServices(registry);

    QQuickView view;
    view.setTitle(QStringLiteral("Quorvel"));
    view.setColor(QColor(0xF5, 0xF7, 0xFA));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    // Logical pixels; high-DPI scaling gives 1920 x 1080 at (15, 15) on a 144-DPI monitor.
    view.setGeometry(10, 10, 1280, 720);
    platform.prepareWindow(view);

    if (!quorvel::startApplication(view, platform.entryArguments(), std::move(registry))) {
        std::fputs("Failed to create view controller.\n", stderr);
        return 1;
    }

    // Shown but kept out of sight until the first frame is drawn: no empty window flashes.
    quorvel::host::FirstFrameReveal reveal(view, platform.windowVeil());
    reveal.show();
    // Closing the (only) window quits the loop with code 0.
    return app.exec();
}

// Quorvel host: creates the window, registers the platform services and runs the event loop.
#include "appmain.h"

#include <QColor>
#include <QGuiApplication>
#include <QQuickView>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));

    quorvel::PlatformRegistry registry;
    quorvel::registerPlatformServices(registry);

    QQuickView view;
    view.setTitle(QStringLiteral("Quorvel"));
    view.setColor(QColor(0xF5, 0xF7, 0xFA));
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setGeometry(10, 10, 1280, 720);

    if (!quorvel::startApplication(view, QGuiApplication::arguments(), std::move(registry))) {
        std::fputs("Failed to create view controller.\n", stderr);
        return 1;
    }
    view.show();
    return app.exec();
}

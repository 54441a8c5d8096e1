// Renders every route and the interface kit gallery to PNG files, in both themes, both languages
// and two window sizes. Run it under a real X server with OpenGL (scripts/screenshots uses
// xvfb-run): the offscreen platform leaves the blur out.
//
//   quorvel-screenshots [output-folder]      (default: ./screenshots)
#include "appmain.h"
#include "shelltool.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickView>
#include <QTemporaryDir>

#include <cstdio>

using namespace quorvel::tools;

namespace {

QString slug(const QString &location)
{
    QString name = location == QLatin1String("/") ? QStringLiteral("home") : location.mid(1);
    name.replace(u'/', u'-');
    return name;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    const QString outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(outputDir);

    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toLocal8Bit());
    QQuickView view;
    ShellTool tool(view);
    if (!tool.start())
        return 1;

    const QStringList locations {
        QStringLiteral("/"), QStringLiteral("/result"), QStringLiteral("/settings"),
        QStringLiteral("/settings/about-app"), QStringLiteral("/settings/api-configs"),
        QStringLiteral("/settings/api-configs/new"), QStringLiteral("/settings/api-configs/example-id/edit"),
        QStringLiteral("/settings/templates"), QStringLiteral("/settings/templates/new"),
        QStringLiteral("/settings/templates/example-id/edit"), QStringLiteral("/settings/privacy-policy"),
        QStringLiteral("/settings/user-agreement"), QStringLiteral("/settings/open-source"),
        QStringLiteral("/settings/discussion-group"), QStringLiteral("/settings/ai-app-manager"),
        QStringLiteral("/history"), QStringLiteral("/history/example-id"), QStringLiteral("/no-such-page"),
    };
    const QList<QSize> sizes {{1280, 720}, {700, 900}};
    int written = 0;
    for (const QSize &size : sizes) {
        tool.resize(size);
        for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (const QString &language : {QStringLiteral("zh"), QStringLiteral("en")}) {
                tool.applySettings(theme, language);
                const QString prefix = QStringLiteral("%1/%2x%3-%4-%5-").arg(outputDir).arg(size.width())
                                           .arg(size.height()).arg(theme, language);
                const auto save = [&](const QString &name) {
                    if (tool.grab().save(prefix + name + QStringLiteral(".png")))
                        ++written;
                    else
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(prefix + name));
                };
                for (const QString &location : locations) {
                    tool.go(location);
                    save(slug(location));
                }
                tool.go(QStringLiteral("/"));
                QQuickItem *gallery = tool.showGallery();
                save(QStringLiteral("gallery"));
                tool.scrollToEnd(gallery);
                save(QStringLiteral("gallery-end"));
                tool.openGalleryDialog(gallery);
                save(QStringLiteral("gallery-dialog"));
                tool.closeDialogs();
                tool.showToasts();
                save(QStringLiteral("toast"));
                tool.clearToasts();
            }
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(QDir(outputDir).absolutePath()));
    return written > 0 ? 0 : 1;
}

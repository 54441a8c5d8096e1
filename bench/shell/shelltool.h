#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSize>
#include <QString>

#include <functional>

class QObject;
class QQuickView;

namespace quorvel {
class AppScope;
}

namespace quorvel::tools {

/// @brief Runs the real application in a view and drives it from outside: routes, settings,
/// the gallery, dialogs and toasts. Shared by the screenshot tool and the shell benchmarks.
class ShellTool {
public:
    explicit ShellTool(QQuickView &view);
    ~ShellTool();

    /// Starts the application (bootstrap included) and waits until its root is shown.
    bool start(int timeoutMs = 20000);

    void resize(QSize size);
    /// Changes theme mode and language through the settings holder, as the settings screen does.
    void applySettings(const QString &themeMode, const QString &language);
    /// Replaces the stack with `location` and waits until the page settled.
    void go(const QString &location);
    /// Pushes a page that has no route; returns it once it settled.
    QQuickItem *showPage(const QString &url);
    QQuickItem *showGallery();
    void scrollToEnd(QQuickItem *page);
    void openGalleryDialog(QQuickItem *context);
    void closeDialogs();
    void showToasts();
    void clearToasts();
    QImage grab();

    [[nodiscard]] QQuickItem *appRoot() const { return app_; }
    /// The application's scope (the gate's), once started.
    [[nodiscard]] AppScope *scope() const;
    [[nodiscard]] QObject *provider(const QString &name) const;
    [[nodiscard]] QString language() const { return language_; }

    /// Without a usable display, runs this program again under xvfb-run (real OpenGL, unlike the
    /// offscreen platform). Call before the application object exists.
    static void ensureDisplay(int argc, char *argv[]);
    /// Runs the event loop for `ms` milliseconds.
    static void wait(int ms);
    /// Runs the event loop until `done` or the time-out; returns `done()`.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 10000);

private:
    void settle(int minimumMs = 0);

    QQuickView &view_;
    QPointer<QQuickItem> app_;
    QPointer<QObject> driver_;
    QString language_ = QStringLiteral("zh");
};

} // namespace quorvel::tools

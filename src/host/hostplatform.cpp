#include "hostplatform.h"

#include <QCoreApplication>

#ifdef Q_OS_WIN
#include "commandlinearguments.h"
#include "windows/comapartment.h"
#include "windows/commandline.h"
#include "windows/console.h"
#include "windows/mainwindowplacement.h"
#include "windows/titlebarthemefilter.h"
#include "windows/versionresource.h"
#include "windows/windowdecoration.h"
#endif

namespace quorvel::host {

#ifdef Q_OS_WIN

struct HostPlatform::Native {
    // The console comes first, so that anything COM or Qt reports can reach it.
    Native() { windows::attachConsole(); }

    windows::ComApartment com;
    std::unique_ptr<windows::TitleBarThemeFilter> titleBar;
};

HostPlatform::HostPlatform()
    : native_(std::make_unique<Native>())
{ }

HostPlatform::~HostPlatform() = default;

QStringList HostPlatform::entryArguments() const
{
    QStringList arguments;
    for (const auto &argument : rawArguments(0, nullptr))
        arguments.append(QString::fromStdString(argument));
    return arguments;
}

std::vector<std::string> HostPlatform::rawArguments(int, char *[]) const
{
    // argv is in the ANSI code page and loses what it cannot show.
    return host::entryArguments(windows::splitProcessCommandLine(), windows::wideToUtf8);
}

QString HostPlatform::packageVersionText() const
{
    const auto text = windows::productVersionText();
    if (text && !text->empty())
        return QString::fromStdU16String(*text);
    return QStringLiteral(QUORVEL_VERSION_TEXT);
}

void HostPlatform::prepareWindow(QQuickWindow &window)
{
    const WId id = window.winId(); // creates the native window
    // The toolkit sizes the client area; the outer frame is what must sit at (10, 10).
    windows::placeMainWindow(reinterpret_cast<HWND>(id));
    windows::applyApplicationIcon(reinterpret_cast<HWND>(id));
    native_->titleBar = std::make_unique<windows::TitleBarThemeFilter>(id);
    QCoreApplication::instance()->installNativeEventFilter(native_->titleBar.get());
}

WindowVeil HostPlatform::windowVeil() const
{
    // Cloaked, the window is shown and renders while the desktop does not draw it. Opacity would
    // make it a layered window, which suits the toolkit's swap chains less; it is the fallback.
    auto cover = [](QWindow &window) {
        if (!windows::setCloaked(reinterpret_cast<HWND>(window.winId()), true))
            window.setOpacity(0.0);
    };
    auto uncover = [](QWindow &window) {
        windows::setCloaked(reinterpret_cast<HWND>(window.winId()), false);
        if (window.opacity() < 1.0)
            window.setOpacity(1.0);
    };
    return {cover, uncover};
}

#else

struct HostPlatform::Native { };

HostPlatform::HostPlatform() = default;
HostPlatform::~HostPlatform() = default;

QStringList HostPlatform::entryArguments() const
{
    return QCoreApplication::arguments().mid(1);
}

std::vector<std::string> HostPlatform::rawArguments(int argc, char *argv[]) const
{
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

QString HostPlatform::packageVersionText() const
{
    return QStringLiteral(QUORVEL_VERSION_TEXT);
}

void HostPlatform::prepareWindow(QQuickWindow &window)
{
    Q_UNUSED(window)
}

WindowVeil HostPlatform::windowVeil() const
{
    return WindowVeil::byOpacity();
}

#endif

} // namespace quorvel::host

#pragma once

#include "firstframereveal.h"

#include <QQuickWindow>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace quorvel::host {

/// @brief What the host does per operating system. On Windows: the console, COM, the command line,
/// the version resource, the title bar, the icon and a cloaked start; elsewhere Qt's defaults.
///
/// Create it before the QGuiApplication (COM and the console come first) and let it outlive it.
class HostPlatform {
public:
    HostPlatform();
    ~HostPlatform();
    HostPlatform(const HostPlatform &) = delete;
    HostPlatform &operator=(const HostPlatform &) = delete;

    /// The command-line arguments after the program path, as UTF-8 converted texts.
    [[nodiscard]] QStringList entryArguments() const;

    /// The same arguments before any application object exists (on Windows the process's
    /// UTF-16 command line, elsewhere argv).
    [[nodiscard]] std::vector<std::string> rawArguments(int argc, char *argv[]) const;

    /// The package's version text, "<version name>+<build number>": on Windows the executable's
    /// ProductVersion, elsewhere (or without a version resource) the build's own text.
    [[nodiscard]] QString packageVersionText() const;

    /// Native touches to the main window before it is shown.
    void prepareWindow(QQuickWindow &window);

    /// How the main window stays out of sight until its first frame.
    [[nodiscard]] WindowVeil windowVeil() const;

private:
    struct Native;
    std::unique_ptr<Native> native_;
};

} // namespace quorvel::host

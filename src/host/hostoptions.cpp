/*
 * Decides from the arguments after the program path whether the host runs, prints its help or
 * prints its version, and builds those two texts; helpText starts with the versionText line, so
 * both outputs open with the same line.
 */
#include "hostoptions.h"

namespace quorvel::host {

HostRequest hostRequestFor(const std::vector<std::string> &arguments)
{
    for (const auto &argument : arguments) {
        // Scanning stops at the separator, so for ["--", "-h"] the result is run and "-h" is left
        // to the application.
        if (argument == "--")
            break;
        // Arguments are checked in order, so ["-v", "-h"] gives version; only exact matches count,
        // so "--help=1" does not ask for help.
        if (argument == "-h" || argument == "--help")
            return HostRequest::help;
        if (argument == "-v" || argument == "--version")
            return HostRequest::version;
    }
    // This is also the result for an empty list.
    return HostRequest::run;
}

std::string versionText(std::string_view version)
{
    // For version "2.1.5+215" this gives "Quorvel 2.1.5+215" followed by a newline.
    return "Quorvel " + std::string(version) + "\n";
}

std::string helpText(std::string_view version)
{
    // ASCII only: a Windows console shows it in any code page.
    return versionText(version) + R"(A desktop prompt optimizer.

Usage: quorvel [options]

Options:
  -h, --help      Print this help and exit.
  -v, --version   Print the version and exit.
Qt's own options (for example -platform, -style) are accepted as well.

Environment:
  QUORVEL_HOME=DIR                 Keep the settings (DIR/tessil_data) and the database
                                   (DIR/quorvel.sqlite) in DIR, for portable use and tests.
  QUORVEL_INSTALLATION_FILE=FILE   Read the installation settings from FILE instead of
                                   data/installation.json beside the program.
  QUORVEL_REDUCE_MOTION=1          Reduce animations, as the system's reduced-motion setting
                                   does.
  QUORVEL_SCREENSHOT=FILE.png      Save a picture of the window after a delay, then quit.
  QUORVEL_SCREENSHOT_DELAY=MS      That delay in milliseconds (default 3000).
  QUORVEL_TRACE=FILE               Write start-up steps, drawn frames and focus changes with
                                   their times to FILE (for the performance benchmark).
  QT_LOGGING_RULES=RULES           Diagnostics on standard error, by category: quorvel.app,
                                   quorvel.box, quorvel.config, quorvel.data, quorvel.ui
                                   (for example "quorvel.*=true").

quorvel-cli, beside this program, optimizes, lists and backs up the same data without a window.
)";
}

} // namespace quorvel::host

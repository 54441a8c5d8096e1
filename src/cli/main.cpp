// quorvel-cli: the console companion. Sets up the process the way the application does (names
// that locate its data, the build's version) and hands the command line to the runner.
#include "clirunner.h"
#include "console.h"
#include "platform/qtplatformservices.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // The same names as the application: they decide where its application-support folder is.
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QCoreApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationVersion(quorvel::buildVersionText());
    quorvel::cli::console::setUp();
    return quorvel::cli::run(QCoreApplication::arguments().mid(1));
}

// Runs one Qt Quick Test file of the home screen (given with -input) on the real application.
#include "appmain.h"
#include "hometestservices.h"

#include <QQmlEngine>
#include <QtQuickTest>

namespace quorvel {

class HomeTestSetup : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        prepareQmlEngine(*engine);
        if (!services_) {
            services_ = new HomeTestServices(this);
            services_->start();
        }
        setApplicationScope(*engine, services_->scope());
        qmlRegisterSingletonInstance("Quorvel.Testing", 1, 0, "HomeTest", services_);
    }

private:
    HomeTestServices *services_ = nullptr;
};

} // namespace quorvel

QUICK_TEST_MAIN_WITH_SETUP(home, quorvel::HomeTestSetup)

#include "main.moc"

/*
 * Starts the application in two ways. First it runs the built host executable as a child process,
 * with environment variables naming the home folder, a screenshot path and a delay, then checks
 * the saved image and the data files it created. Then it calls startApplication in-process on a
 * QQuickView and waits for the application root and the home page. For a held settings lock or a
 * damaged database, it checks the startup error page's advice and Retry. markOnboardingSeen writes
 * the onboarding flag into the settings box before the host starts, so the screenshot shows the
 * page itself.
 */
#include "appmain.h"
#include "boxstore.h"
#include "filelock.h"
#include "settingskeys.h"

#include <QCoroTask>
#include <QDir>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The first-run sheet would darken the window a second after start.
void markOnboardingSeen(const QString &boxDirectory)
{
    // The store is initialised on the folder, and the folder is created before any box is opened
    // in it.
    quorvel::BoxStore store;
    store.init(boxDirectory);
    QDir().mkpath(boxDirectory);
    // The coroutine opens the settings box, stores the flag and closes the box; waitFor blocks
    // until all three have finished, so the value is written before the host process starts.
    auto task = [](quorvel::BoxStore &boxes) -> QCoro::Task<void> {
        const std::shared_ptr<quorvel::Box> box
            = co_await boxes.openBox(QString::fromLatin1(quorvel::BoxNames::appSettingsUi));
        co_await box->put(QString::fromLatin1(quorvel::SettingsKeys::hasSeenOnboarding), true);
        co_await box->close();
    };
    QCoro::waitFor(task(store));
}

} // namespace

// Starts the real application: the host process for the window, and the entry point in-process
// to watch the gate hand over to the application root.
class TestStartup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The host saves the window after the delay and exits. The test waits up to 60 s and needs a
    // normal exit with code 0 before it reads the image.
    void hostOpensTheWindowWithThePageBackground()
    {
        QTemporaryDir home;
        markOnboardingSeen(home.filePath("tessil_data"));
        const QString shot = home.filePath("window.png");
        QProcess host;
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QUORVEL_HOME", home.path());
        env.insert("QUORVEL_SCREENSHOT", shot);
        env.insert("QUORVEL_SCREENSHOT_DELAY", "1500");
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(QUORVEL_HOST_PATH), {});
        QVERIFY(host.waitForFinished(60000));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);

        const QImage image(shot);
        // The screenshot must be 1280 by 720.
        QCOMPARE(image.size(), QSize(1280, 720));
        // The bottom right corner lies beyond the background's glows: the plain page colour.
        QCOMPARE(QColor(image.pixel(1275, 715)), QColor("#F5F7FA"));
        // Starting also created the database and the settings box file in the given home folder.
        QVERIFY(QFile::exists(home.filePath("quorvel.sqlite")));
        QVERIFY(QFile::exists(home.filePath("tessil_data/app_settings_ui.tessil")));
    }

    // The home variable is set before startApplication. The root exists right away, while
    // quorvelApp and homePage appear later, once startup has finished.
    void gateShowsTheApplicationOnceReady()
    {
        QTemporaryDir home;
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        quorvel::PlatformRegistry registry;
        quorvel::registerPlatformServices(registry);
        QQuickView view;
        QVERIFY(quorvel::startApplication(view, {}, std::move(registry)));
        QVERIFY(view.rootObject());
        QTRY_VERIFY_WITH_TIMEOUT(view.rootObject()->findChild<QQuickItem *>("quorvelApp"), 10000);
        // The application's pages are there, on the state holders of the ready scope.
        QTRY_VERIFY_WITH_TIMEOUT(view.rootObject()->findChild<QQuickItem *>("homePage"), 10000);
        qunsetenv("QUORVEL_HOME");
    }

    // A failed start shows what failed and what to do, never a blank window, never touches the
    // user's file, and Retry starts again once the cause is gone.
    void failedStartShowsWhatToDoAndRetries_data()
    {
        // damagedDatabase picks the cause of failure; advice is the text the error page must
        // contain.
        QTest::addColumn<bool>("damagedDatabase");
        QTest::addColumn<QString>("advice");
        QTest::newRow("settings held by another program")
            << false << "Close other Quorvel windows or quorvel-cli";
        QTest::newRow("damaged database") << true << "The database file is damaged; it was left untouched";
    }

    void failedStartShowsWhatToDoAndRetries()
    {
        QFETCH(bool, damagedDatabase);
        QFETCH(QString, advice);
        QTemporaryDir home;
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        const QString database = home.filePath("quorvel.sqlite");
        // 8192 bytes of 'x' stand in for a file that is not a database; the same bytes are
        // compared again after the failed start.
        const QByteArray garbage(8192, 'x');
        quorvel::detail::FileLock otherProgram;
        if (damagedDatabase) {
            QFile file(database);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(garbage);
        } else {
            QVERIFY(QDir().mkpath(home.filePath("tessil_data")));
            QString error;
            // Holds the settings box's lock file from this process, as another program holding it
            // would.
            QVERIFY2(otherProgram.acquire(home.filePath("tessil_data/app_settings_ui.lock"), &error),
                qPrintable(error));
        }
        quorvel::PlatformRegistry registry;
        quorvel::registerPlatformServices(registry);
        QQuickView view;
        QVERIFY(quorvel::startApplication(view, {}, std::move(registry)));

        QQuickItem *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (page = view.rootObject()->findChild<QQuickItem *>("startupErrorPage")), 10000);
        const auto *adviceText = page->findChild<QObject *>("startupErrorAdvice");
        QVERIFY(adviceText);
        QVERIFY2(adviceText->property("text").toString().contains(advice),
            qPrintable(adviceText->property("text").toString()));
        // For the damaged file, the page shows its path with native separators and the file is
        // byte for byte unchanged. Removing it lets Retry create a new database.
        if (damagedDatabase) {
            QCOMPARE(page->findChild<QObject *>("startupErrorPath")->property("text").toString(),
                QDir::toNativeSeparators(database));
            QFile file(database);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), garbage);
            file.close();
            QVERIFY(QFile::remove(database)); // the user moves it away
        } else {
            // Releasing the lock removes the cause, so Retry can open the settings box.
            otherProgram.release();
        }

        // Retry is called by name on the page's initNotifier object. The home page must then
        // appear and the error page must be gone.
        QVERIFY(QMetaObject::invokeMethod(page->property("initNotifier").value<QObject *>(), "retry"));
        QTRY_VERIFY_WITH_TIMEOUT(view.rootObject()->findChild<QQuickItem *>("homePage"), 10000);
        QVERIFY(!view.rootObject()->findChild<QQuickItem *>("startupErrorPage"));
        qunsetenv("QUORVEL_HOME");
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"

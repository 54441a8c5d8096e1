/*
 * Drives the whole application by synthetic key events alone. KeyboardSession writes an
 * installation file that points the hosted service at a local FakeHttpServer, sets environment
 * variables for a temporary home and that file, and starts the application in a QQuickView. It
 * also offers helpers to find items by objectName, read focus, press Tab until a control is
 * reached, and type. One test runs from the first-run sheet through a prompt run, the history
 * pages and a theme change in settings; the other checks that no key gets past the open sheet to
 * the page or the server.
 */
#include "appmain.h"
#include "fakehttpserver.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>
#include <QtTest>

using quorvel::test::FakeHttpServer;
using quorvel::test::HttpScript;

namespace {

// The real application on a fresh data folder whose seeded hosted configuration points at a local
// fake server, driven by key events alone.
class KeyboardSession {
public:
    // The variables are set before start so the application reads them when it starts. The
    // installation file carries the key text and hostedService.host from the argument.
    explicit KeyboardSession(const QString &host)
    {
        QFile installation(dir_.filePath(QStringLiteral("installation.json")));
        // Without this file the session cannot start as intended, so the test process stops here.
        if (!installation.open(QIODevice::WriteOnly))
            qFatal("cannot write the installation file");
        installation.write(QJsonDocument(QJsonObject {{"aesKeyText", "keyboard-test-key-0123456789"},
                                             {"hostedService", QJsonObject {{"host", host}}}})
                               .toJson());
        installation.close();
        qputenv("QUORVEL_HOME", dir_.filePath(QStringLiteral("home")).toUtf8());
        qputenv("QUORVEL_INSTALLATION_FILE", installation.fileName().toUtf8());
    }

    // Removes the variables so a later test in the same process starts from the real environment.
    ~KeyboardSession()
    {
        qunsetenv("QUORVEL_HOME");
        qunsetenv("QUORVEL_INSTALLATION_FILE");
    }

    // Builds the platform registry and moves it into startApplication. Returns false if startup
    // fails or the window never becomes active, because active focus, which the tests read, needs
    // an active window.
    bool start()
    {
        quorvel::PlatformRegistry registry;
        quorvel::registerPlatformServices(registry);
        // As the host shows it; wide, so a run stays on the home screen.
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.resize(1280, 800);
        if (!quorvel::startApplication(view, {}, std::move(registry)))
            return false;
        view.show();
        view.requestActivate();
        return QTest::qWaitForWindowActive(&view);
    }

    [[nodiscard]] QQuickItem *find(const char *name) const
    {
        // Returns the first item with that objectName anywhere under the root, or null while there
        // is no root or no such item.
        return view.rootObject() ? view.rootObject()->findChild<QQuickItem *>(QLatin1String(name)) : nullptr;
    }

    [[nodiscard]] QQuickItem *focused() const { return view.activeFocusItem(); }

    [[nodiscard]] QString focusedName() const { return focused() ? focused()->objectName() : QString(); }

    // The page on top of the navigator.
    [[nodiscard]] QString currentPage() const
    {
        const QQuickItem *navigator = find("appNavigator");
        // The navigator's currentItem property is read as a QQuickItem; an empty name means no
        // navigator or no page yet.
        const auto *page = navigator ? navigator->property("currentItem").value<QQuickItem *>() : nullptr;
        return page ? page->objectName() : QString();
    }

    // The navigator's page transition is over: the page below is hidden again.
    [[nodiscard]] bool settled() const
    {
        const QQuickItem *navigator = find("appNavigator");
        // A missing navigator also counts as not settled.
        return navigator && !navigator->property("busy").toBool();
    }

    // Presses Tab until the control named `name` has focus; false when a full round never meets it.
    bool tabTo(const char *name, int limit = 80)
    {
        // Focus is checked before each press, so a control that already has focus gets no Tab.
        // After limit presses it is checked once more.
        for (int i = 0; i < limit; ++i) {
            if (focusedName() == QLatin1String(name))
                return true;
            QTest::keyClick(&view, Qt::Key_Tab);
        }
        return focusedName() == QLatin1String(name);
    }

    // With QUORVEL_KEYBOARD_SHOTS set to a folder, saves the window there to look at.
    void shot(const char *name)
    {
        // Without the variable nothing is saved and the 800 ms wait is skipped, so ordinary runs
        // stay fast.
        const QString folder = qEnvironmentVariable("QUORVEL_KEYBOARD_SHOTS");
        if (folder.isEmpty())
            return;
        QTest::qWait(800); // transitions and tooltips settle first
        view.grabWindow().save(folder + u'/' + QLatin1String(name) + QStringLiteral(".png"));
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&view, key, modifiers);
    }

    void type(const char *text)
    {
        // Sends one key click per character of the text.
        for (const char *c = text; *c; ++c)
            QTest::keyClick(&view, *c);
    }

    QQuickView view;

private:
    QTemporaryDir dir_;
};

bool isInside(const QQuickItem *item, const QQuickItem *scope)
{
    // True when item is scope or lies inside it; a null focus item or scope gives false, so losing
    // focus fails the check.
    return item && scope && (item == scope || scope->isAncestorOf(item));
}

} // namespace

// The application from its first start by keyboard alone, and the first-run sheet as a modal
// that no key gets past.
class TestKeyboardJourney : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The server has one streamed reply queued: a single content event and then the [DONE] line.
    // The result area must show that content, and the first request must carry the typed prompt.
    void firstStartToSettingsByKeysAlone()
    {
        FakeHttpServer server;
        server.enqueue(HttpScript::events({quorvel::test::contentEvent(QStringLiteral("Write a short poem.")),
            QByteArray("data: [DONE]\n\n")}));
        KeyboardSession app(server.host());
        QVERIFY(app.start());

        QQuickItem *sheet = nullptr;
        // Assigning inside the retry keeps the sheet that was found; the first start gets 15 s.
        QTRY_VERIFY_WITH_TIMEOUT((sheet = app.find("onboardingSheet")), 15000);
        QTRY_VERIFY(isInside(app.focused(), sheet));
        // Escape closes the sheet; focus was checked to be inside it first.
        app.key(Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!app.find("onboardingSheet"), 10000);

        QVERIFY2(app.tabTo("promptEditor"), qPrintable(app.focusedName()));
        app.type("poem");
        QCOMPARE(app.find("promptEditor")->property("text").toString(), QStringLiteral("poem"));
        // Ctrl+Return sends the prompt to the fake server.
        app.key(Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(app.find("resultTextArea")->property("text").toString(),
            QStringLiteral("Write a short poem."), 10000);
        QVERIFY(server.requests().constFirst().body.contains("poem"));

        QVERIFY(app.tabTo("historyButton"));
        app.shot("home-focus");
        app.key(Qt::Key_Return);
        QTRY_COMPARE(app.currentPage(), QStringLiteral("historyListPage"));
        QTRY_VERIFY(app.settled());
        QVERIFY2(app.tabTo("historyRow"), qPrintable(app.focusedName()));
        app.key(Qt::Key_Return);
        QTRY_COMPARE(app.currentPage(), QStringLiteral("historyDetailPage"));
        QTRY_VERIFY(app.settled());
        app.key(Qt::Key_Escape);
        QTRY_COMPARE(app.currentPage(), QStringLiteral("historyListPage"));
        QTRY_VERIFY(app.settled());
        // Alt+Left returns from the history list to the home page.
        app.key(Qt::Key_Left, Qt::AltModifier);
        QTRY_COMPARE(app.currentPage(), QStringLiteral("homePage"));
        QTRY_VERIFY(app.settled());

        // Ctrl+Comma opens settings from the home page.
        app.key(Qt::Key_Comma, Qt::ControlModifier);
        QTRY_COMPARE(app.currentPage(), QStringLiteral("settingsPage"));
        QTRY_VERIFY(app.settled());
        QVERIFY(app.tabTo("themeRow"));
        app.key(Qt::Key_Space); // unfolds the theme choices
        // Waits until the row is fully unfolded before tabbing to a theme card.
        QTRY_COMPARE(app.find("themeRow")->property("openness").toReal(), 1.0);
        QVERIFY(app.tabTo("themeCard_dark"));
        app.shot("settings-focus");
        app.key(Qt::Key_Space);
        QTRY_VERIFY(app.find("themeCard_dark")->property("selected").toBool());
        // Escape on the settings page returns to the home page.
        app.key(Qt::Key_Escape);
        QTRY_COMPARE(app.currentPage(), QStringLiteral("homePage"));
        QTRY_VERIFY(app.settled());
    }

    // Nothing is queued on the server, so any request would appear in requests().
    void keysWhileTheSheetIsOpenNeverReachThePage()
    {
        FakeHttpServer server;
        KeyboardSession app(server.host());
        QVERIFY(app.start());
        QQuickItem *sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = app.find("onboardingSheet")), 15000);
        // The page's editor exists beneath the sheet, so its text shows whether any typed key
        // reached it.
        QQuickItem *editor = app.find("promptEditor");

        // Typing, Tab, Return and the page's shortcuts: every key stays in the sheet.
        for (int i = 0; i < 12; ++i) {
            app.key(Qt::Key_Tab);
            QVERIFY2(isInside(app.focused(), sheet), qPrintable(app.focusedName()));
        }
        app.type("typed");
        app.key(Qt::Key_Return, Qt::ControlModifier);
        app.key(Qt::Key_Comma, Qt::ControlModifier);
        app.key(Qt::Key_Backtab);
        // After typing, Ctrl+Return, Ctrl+Comma and Backtab, the editor is still empty, the page
        // is unchanged, no request was sent and the sheet is still open.
        QCOMPARE(editor->property("text").toString(), QString());
        QCOMPARE(app.currentPage(), QStringLiteral("homePage"));
        QVERIFY(server.requests().isEmpty());
        QVERIFY(app.find("onboardingSheet"));
    }
};

// Creates a GUI application, which QQuickView needs.
QTEST_MAIN(TestKeyboardJourney)
#include "tst_keyboardjourney.moc"

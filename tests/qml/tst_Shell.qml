import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Testing
import Quorvel.Theme
import Quorvel.L10n
import Quorvel.Routing
import Quorvel.SettingsState

// The application root: every route, the error page, and live theme and language switches that
// keep the navigation stack.
TestCase {
    id: testCase

    name: "Shell"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    AppShell {
        id: app
        anchors.fill: parent
    }

    property var navigator: null

    function initTestCase() {
        navigator = findChild(app, "appNavigator")
        verify(navigator)
    }

    function init() {
        AppRouter.go("/")
        tryCompare(navigator, "busy", false)
    }

    function current() {
        return navigator.currentItem
    }

    function test_everyLocationOpensItsPage_data() {
        const rows = [["/", "HomePage"], ["/result", "ResultPage"], ["/settings", "SettingsPage"],
                      ["/settings/about-app", "AboutAppPage"], ["/settings/api-configs", "ApiConfigListPage"],
                      ["/settings/api-configs/new", "ApiConfigFormPage"],
                      [AppRouter.path(Route.EditApiConfig, "c-1"), "ApiConfigFormPage", "c-1"],
                      ["/settings/templates", "TemplateListPage"], ["/settings/templates/new", "TemplateFormPage"],
                      [AppRouter.path(Route.EditTemplate, "t-9"), "TemplateFormPage", "t-9"],
                      ["/settings/privacy-policy", "PrivacyPolicyPage"],
                      ["/settings/user-agreement", "UserAgreementPage"], ["/settings/open-source", "OpenSourcePage"],
                      ["/settings/discussion-group", "DiscussionGroupPage"],
                      ["/settings/ai-app-manager", "AIAppManagerPage"], ["/history", "HistoryListPage"],
                      [AppRouter.path(Route.HistoryDetail, "h-42"), "HistoryDetailPage", "h-42"]]
        return rows.map(row => ({
                                    "tag": row[0],
                                    "location": row[0],
                                    "page": row[1],
                                    "id": row[2]
                                }))
    }

    function test_everyLocationOpensItsPage(data) {
        AppRouter.push(data.location)
        tryCompare(navigator, "depth", 2)
        tryCompare(navigator, "busy", false)
        const page = current()
        compare(page.objectName, "placeholderPage")
        compare(page.pageName, data.page)
        compare(page.location, data.location)
        if (data.id !== undefined) {
            compare(page.params.id, data.id)
            compare(findChild(page, "placeholderParam_id").text, "id = " + data.id)
        } else {
            compare(Object.keys(page.params).length, 0)
        }
        compare(findChild(page, "appBarTitle").text, AppRouter.match(data.location).pattern)
        verify(findChild(page, "backButton").visible)
        mouseClick(findChild(page, "backButton"))
        tryCompare(navigator, "depth", 1)
        compare(AppRouter.stack, ["/"])
    }

    function test_unknownLocationShowsTheErrorPage_data() {
        return [{
                    "tag": "/nowhere"
                }, {
                    "tag": "/history/1/extra"
                }, {
                    "tag": "/settings/templates/edit"
                }]
    }

    function test_unknownLocationShowsTheErrorPage(data) {
        AppRouter.push(data.tag)
        tryCompare(navigator, "busy", false)
        const page = current()
        compare(page.objectName, "routerErrorPage")
        verify(findChild(page, "routerErrorMessage").text.indexOf(data.tag) >= 0)
        mouseClick(findChild(page, "goHomeButton"))
        compare(AppRouter.stack, ["/"])
        tryCompare(navigator, "busy", false)
        compare(navigator.depth, 1)
        compare(current().pageName, "HomePage")
    }

    function test_homeListsTheRoutes() {
        const home = current()
        compare(home.pageName, "HomePage")
        verify(!findChild(home, "backButton").visible)
        const settingsRow = findChild(home, "rippleListTile")
        verify(settingsRow)
        mouseClick(settingsRow)
        tryCompare(navigator, "depth", 2)
        compare(AppRouter.currentLocation, settingsRow.subtitle)
    }

    function test_languageSwitchesAtOnceAndKeepsTheStack() {
        const settings = SettingsNotifier
        AppRouter.push("/settings")
        AppRouter.push("/unknown")
        tryCompare(navigator, "busy", false)
        const page = current()
        const title = findChild(page, "appBarTitle")
        compare(AppLocalizations.languageCode, "zh")
        compare(title.text, "页面未找到")

        settings.setLocaleCode("en")
        tryCompare(title, "text", "Page Not Found")
        compare(AppLocalizations.languageCode, "en")
        compare(ShellTest.storedLocale(), "en")
        compare(current(), page, "the same page, not a rebuilt one")
        compare(AppRouter.stack, ["/", "/settings", "/unknown"])
        compare(navigator.depth, 3)

        settings.setLocaleCode("zh")
        tryCompare(title, "text", "页面未找到")
    }

    function test_themeSwitchesAtOnceAndKeepsTheStack() {
        const settings = SettingsNotifier
        AppRouter.push("/history")
        tryCompare(navigator, "busy", false)
        const page = current()
        const base = findChild(page, "glassBase")
        settings.setThemeModeNamed("dark")
        tryCompare(AppTheme, "dark", true)
        tryVerify(() => Qt.colorEqual(base.color, "#080810"))
        compare(ShellTest.storedThemeMode(), "dark")
        compare(current(), page)
        compare(AppRouter.stack, ["/", "/history"])

        settings.setThemeModeNamed("system")
        ShellTest.setSystemDark(false)
        tryCompare(AppTheme, "dark", false)
        // Following the system: the application switches with it.
        ShellTest.setSystemDark(true)
        compare(AppTheme.dark, true)
        tryVerify(() => Qt.colorEqual(base.color, "#080810"))
        ShellTest.setSystemDark(false)
        tryVerify(() => Qt.colorEqual(base.color, "#F5F7FA"))
    }
}

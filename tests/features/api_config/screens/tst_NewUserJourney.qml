import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.ApiConfigTesting
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.Optimization
import Quorvel.ApiConfig
import Quorvel.SettingsState

// A new user on a fresh data folder adds a configuration for a local server, tests it, saves it,
// selects it on the home screen and runs an optimization that lands in the history.
TestCase {
    id: testCase

    name: "NewUserJourney"
    when: windowShown
    visible: true
    width: 1100
    height: 760

    Loader {
        id: appLoader
        anchors.fill: parent
        active: false
        sourceComponent: AppShell {}
    }

    property var app: null
    property var navigator: null

    function initTestCase() {
        tryVerify(() => AppTest.ready, 10000, "start-up finishes")
        AppTest.markOnboardingSeen()
        SettingsNotifier.setLocaleCode("en")
        appLoader.active = true
        app = appLoader.item
        navigator = findChild(app, "appNavigator")
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000)
        AnimatedDialog.close()
        tryVerify(() => !AnimatedDialog.anyOpen)
        ToastController.dismissToast(null)
    }

    function settle() {
        tryCompare(navigator, "busy", false)
        return navigator.currentItem
    }

    function typeInto(item, text) {
        item.forceActiveFocus()
        item.selectAll()
        for (let i = 0; i < text.length; ++i)
            keyClick(text[i])
    }

    function test_addTestSaveSelectOptimize() {
        // Only the seeded configurations exist, none with a key of the user's.
        tryVerify(() => AppTest.records(ApiConfigListNotifier).length > 0)
        verify(AppTest.records(ApiConfigListNotifier).every(c => c.id.indexOf("builtin-") === 0))
        const histories = AppTest.historyCount()

        mouseClick(findChild(settle(), "settingsButton"))
        compare(AppRouter.currentLocation, "/settings")
        settle()
        AppRouter.push("/settings/api-configs")
        let page = settle()
        compare(page.objectName, "apiConfigListPage")
        mouseClick(findChild(page, "addConfigButton"))
        const form = settle()
        compare(form.objectName, "apiConfigFormPage")

        tryVerify(() => findChild(form, "nameFieldInput").activeFocus)
        typeInto(findChild(form, "nameFieldInput"), "My local")
        keyClick(Qt.Key_Return)
        typeInto(findChild(form, "keyFieldInput"), "sk-journey-key")
        keyClick(Qt.Key_Return)
        typeInto(findChild(form, "baseUrlFieldInput"), ApiConfigTest.serverUrl("/v1/chat/completions"))
        keyClick(Qt.Key_Return)
        typeInto(findChild(form, "modelIdFieldInput"), "journey-model")

        ApiConfigTest.serveJson(200, '{"choices":[{"message":{"content":"h"}}]}')
        mouseClick(findChild(form, "testButton"))
        tryVerify(() => ToastController.hasCurrent && ToastController.current.message === "API connection successful", 5000)
        compare(ApiConfigTest.lastRequest().authorization, "Bearer sk-journey-key")

        mouseClick(findChild(form, "saveButton"))
        page = settle()
        tryVerify(() => navigator.currentItem.objectName === "apiConfigListPage")
        const added = AppTest.records(ApiConfigListNotifier)[0]
        compare(added.name, "My local")
        tryVerify(() => findChild(navigator.currentItem, "apiConfigCard_" + added.id) !== null, 5000, "its card is listed")

        AppRouter.go("/")
        const home = settle()
        compare(home.objectName, "homePage")
        const dialog = findChild(home, "controlPanel").openModelSelector()
        verify(dialog)
        tryVerify(() => findChild(app, "selectorList") !== null)
        const list = findChild(app, "selectorList")
        const index = list.model.findIndex(e => e.id === added.id)
        verify(index >= 0, "the new configuration is offered")
        list.currentIndex = index
        mouseClick(list.currentItem)
        tryVerify(() => OptimizationNotifier.state.selectedApiConfigId === added.id)
        tryVerify(() => !AnimatedDialog.anyOpen)

        AppTest.streamPieces(["Clearer ", "prompt"], 0)
        home.promptInput.text = "make it better"
        mouseClick(findChild(home, "optimizeButton"))
        tryVerify(() => OptimizationNotifier.state.status === OptimizationStatus.Success, 10000, "the run streams to the end")
        compare(OptimizationNotifier.state.optimizedPrompt, "Clearer prompt")
        compare(AppTest.lastChatModel(), "journey-model")
        compare(ApiConfigTest.lastRequest().authorization, "Bearer sk-journey-key")
        tryVerify(() => AppTest.historyCount() === histories + 1, 5000, "the run is in the history")
    }
}

import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.Optimization
import Quorvel.ApiConfig
import Quorvel.SettingsState

// The configuration list and the selection check after a toggle, on the real application.
TestCase {
    id: testCase

    name: "ApiConfigList"
    when: windowShown
    visible: true
    width: 900
    height: 800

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
        verify(navigator)
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000)
        AnimatedDialog.close()
        tryVerify(() => !AnimatedDialog.anyOpen)
    }

    function openList(configs, selected) {
        AppTest.setConfigs(configs)
        OptimizationNotifier.selectApiConfig(selected)
        AppRouter.go("/")
        tryCompare(navigator, "busy", false)
        ToastController.dismissToast(null)
        tryCompare(ToastController, "queueLength", 0)
        tryCompare(ToastController, "hasCurrent", false)
        AppRouter.push("/settings/api-configs")
        tryCompare(navigator, "busy", false)
        const page = navigator.currentItem
        compare(page.objectName, "apiConfigListPage")
        return page
    }
    function card(page, id) {
        return findChild(page, "apiConfigCard_" + id)
    }
    function toggle(page, id) {
        const button = findChild(card(page, id), "toggleButton")
        verify(button, "toggle of " + id)
        const before = AppTest.records(ApiConfigListNotifier).find(c => c.id === id).isEnabled
        mouseClick(button)
        tryVerify(() => AppTest.records(ApiConfigListNotifier).find(c => c.id === id).isEnabled !== before, 5000, "the flag flips")
    }

    function test_emptyState() {
        const page = openList([], "")
        tryVerify(() => findChild(page, "emptyState").visible)
        compare(findChild(page, "apiConfigList").count, 0)
        compare(findChild(page, "appBarTitle").text, "API Configuration")
        mouseClick(findChild(page, "addConfigButton"))
        tryCompare(navigator, "busy", false)
        compare(AppRouter.currentLocation, "/settings/api-configs/new")
    }

    function test_cardsNewestFirstAndTapOpensTheForm() {
        const page = openList([{
                                   "name": "Old",
                                   "enabled": true
                               }, {
                                   "name": "Middle",
                                   "enabled": false
                               }, {
                                   "name": "New",
                                   "enabled": true
                               }], "cfg-1")
        const list = findChild(page, "apiConfigList")
        tryCompare(list, "count", 3)
        verify(!findChild(page, "emptyState").visible)
        compare(AppTest.records(ApiConfigListNotifier).map(c => c.name), ["New", "Middle", "Old"])
        compare(list.itemAtIndex(0).record.name, "New")
        compare(list.itemAtIndex(2).record.name, "Old")
        const middle = card(page, "cfg-2")
        compare(findChild(middle, "stateBadge").children[0].text, "Disabled")
        compare(findChild(card(page, "cfg-3"), "stateBadge").children[0].text, "Enabled")
        mouseClick(middle, 40, 20)
        tryCompare(navigator, "busy", false)
        compare(AppRouter.currentLocation, "/settings/api-configs/cfg-2/edit")
        tryVerify(() => navigator.currentItem.controller.hasExisting)
        compare(findChild(navigator.currentItem, "nameFieldInput").text, "Middle")
    }

    function test_toggleKeepsAnEnabledSelection_data() {
        return [{
                "tag": "disabling the selected one selects the newest enabled",
                "configs": [true, true, true],
                "selected": "cfg-3",
                "toggled": "cfg-3",
                "after": "cfg-2"
            }, {
                "tag": "disabling another one keeps the selection",
                "configs": [true, true, true],
                "selected": "cfg-1",
                "toggled": "cfg-3",
                "after": "cfg-1"
            }, {
                "tag": "enabling one while nothing is selected selects the newest enabled",
                "configs": [false, true, false],
                "selected": "",
                "toggled": "cfg-3",
                "after": "cfg-3"
            }]
    }

    function test_toggleKeepsAnEnabledSelection(data) {
        const page = openList(data.configs.map((enabled, i) => ({
                                                                  "name": "C" + (i + 1),
                                                                  "enabled": enabled
                                                              })), data.selected)
        toggle(page, data.toggled)
        tryVerify(() => OptimizationNotifier.state.selectedApiConfigId === data.after, 5000,
                  "selection " + OptimizationNotifier.state.selectedApiConfigId)
        // The selection check happens after the list shows the change; the offer is not needed.
        compare(ToastController.hasCurrent, false)
    }

    function test_disablingTheLastOneClearsTheSelectionAndOffersToAddOne() {
        const page = openList([{
                                   "name": "Only",
                                   "enabled": true
                               }], "cfg-1")
        toggle(page, "cfg-1")
        tryVerify(() => ToastController.hasCurrent, 5000, "the offer shows")
        compare(OptimizationNotifier.state.selectedApiConfigId, "")
        compare(ToastController.current.message, "No available model config, please add one")
        compare(ToastController.current.primaryActionLabel, "Add Now")
        compare(ToastController.current.durationMs, 4000)
        const action = findChild(app, "toastAction")
        verify(action)
        mouseClick(action)
        tryCompare(navigator, "busy", false)
        compare(AppRouter.currentLocation, "/settings/api-configs/new")
    }

    function test_keyboard() {
        const page = openList([{
                                   "name": "A",
                                   "enabled": true
                               }, {
                                   "name": "B",
                                   "enabled": true
                               }], "cfg-1")
        const list = findChild(page, "apiConfigList")
        tryCompare(list, "count", 2)
        list.forceActiveFocus()
        list.currentIndex = 0
        keyClick(Qt.Key_Down)
        compare(list.currentIndex, 1)
        keyClick(Qt.Key_Space)
        tryVerify(() => !AppTest.records(ApiConfigListNotifier).find(c => c.id === "cfg-1").isEnabled, 5000, "Space toggles")
        tryVerify(() => OptimizationNotifier.state.selectedApiConfigId === "cfg-2")
        keyClick(Qt.Key_Up)
        compare(list.currentIndex, 0)
        keyClick(Qt.Key_Return)
        tryCompare(navigator, "busy", false)
        compare(AppRouter.currentLocation, "/settings/api-configs/cfg-2/edit")
        keyClick(Qt.Key_Escape)
        tryCompare(navigator, "busy", false)
        compare(AppRouter.currentLocation, "/settings/api-configs")
    }
}

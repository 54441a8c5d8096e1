import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.Optimization
import Quorvel.ApiConfig
import Quorvel.Template
import Quorvel.SettingsState
import Quorvel.Backup

// The home screen on the real engine, database and router, against a local fake server.
TestCase {
    id: testCase

    name: "HomePage"
    when: windowShown
    visible: true
    width: 1000
    height: 700

    // The application's QML reads the scope's state holders, so it comes once start-up is ready.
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
        pickerAnswers.target = DataTransferFilePicker
        navigator = findChild(app, "appNavigator")
        verify(navigator)

        // The start-up check found a newer build: the update dialog opens over the home screen.
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000, "the update dialog opens")
        compare(findChild(app, "updateDialog").versionName, "2.1.6")
        AnimatedDialog.close()
        tryVerify(() => findChild(app, "updateDialog") === null)
    }

    function init() {
        testCase.width = 1000
        engine().stop()
        tryVerify(() => !engine().state.isRunning)
        AppTest.setConfigs([{
                                 "name": "Alpha",
                                 "enabled": true
                             }])
        engine().selectApiConfig("cfg-1")
        AppRouter.go("/")
        tryCompare(navigator, "busy", false)
        tryVerify(() => home() !== null && home().objectName === "homePage")
        home().promptInput.text = ""
        toasts().dismissToast(null)
        tryCompare(toasts(), "queueLength", 0)
    }

    function engine() {
        return OptimizationNotifier
    }
    function toasts() {
        return ToastController
    }
    function home() {
        return navigator.get(0)
    }
    function resultEditor() {
        const panel = findChild(navigator.currentItem, "resultPanel")
        return panel ? panel.resultEditor : null
    }
    function optimizeButton() {
        return findChild(home(), "optimizeButton")
    }
    function run(pieces) {
        AppTest.streamPieces(pieces, 0)
        home().promptInput.text = "Write a poem"
        mouseClick(optimizeButton())
    }

    function test_layoutSwitchesAt768_data() {
        return [{
                "tag": "768 is narrow",
                "width": 768,
                "wide": false
            }, {
                "tag": "769 is wide",
                "width": 769,
                "wide": true
            }]
    }

    function test_layoutSwitchesAt768(data) {
        testCase.width = data.width
        tryCompare(home(), "wide", data.wide)
        compare(findChild(home(), "desktopResult").active, data.wide)
        run(["Hello", " world"])
        tryVerify(() => engine().state.status === OptimizationStatus.Success, 5000, "status becomes success")
        if (data.wide) {
            compare(navigator.depth, 1, "no page opens beside the panel")
        } else {
            tryCompare(navigator, "depth", 2)
            compare(navigator.currentItem.objectName, "resultPage")
            tryCompare(resultEditor().editor, "text", "Hello world")
        }
    }

    function test_withoutEnabledConfigsOptimizeOffersToAddOne() {
        AppTest.setConfigs([{
                                 "name": "Off",
                                 "enabled": false
                             }])
        home().promptInput.text = "Something"
        const requests = AppTest.chatRequests
        const status = engine().state.status
        mouseClick(optimizeButton())
        tryCompare(toasts(), "hasCurrent", true)
        compare(toasts().current.message, "No available model config, please add one")
        compare(toasts().current.primaryActionLabel, "Add Now")
        compare(engine().state.status, status, "nothing started")
        compare(AppTest.chatRequests, requests)

        // The model selector does not open either; it shows the same offer.
        toasts().dismissToast(null)
        verify(findChild(home(), "controlPanel").openModelSelector() === null)
        tryCompare(toasts(), "hasCurrent", true)
        const action = findChild(app, "toastAction")
        verify(action)
        mouseClick(action)
        tryCompare(navigator, "depth", 2)
        compare(AppRouter.currentLocation, "/settings/api-configs/new")
    }

    function test_modelSelectorListsEnabledButButtonNamesDisabledSelection() {
        AppTest.setConfigs([{
                                 "name": "Alpha",
                                 "enabled": true
                             }, {
                                 "name": "Beta",
                                 "enabled": false
                             }, {
                                 "name": "Gamma",
                                 "enabled": true
                             }])
        engine().selectApiConfig("cfg-2")
        const panel = findChild(home(), "controlPanel")
        tryCompare(panel, "modelLabel", "Beta")
        const dialog = panel.openModelSelector()
        verify(dialog)
        tryVerify(() => findChild(app, "selectorList") !== null)
        const list = findChild(app, "selectorList")
        compare(list.count, 2)
        // In the list's order, enabled ones only.
        const enabled = AppTest.records(ApiConfigListNotifier).filter(c => c.isEnabled)
        compare(list.model.map(e => e.title), enabled.map(c => c.name))
        compare(list.model.map(e => e.subtitle), enabled.map(c => c.modelId))
        compare(list.model.map(e => e.title).sort(), ["Alpha", "Gamma"])
        list.currentIndex = list.model.findIndex(e => e.title === "Gamma")
        mouseClick(list.currentItem)
        tryVerify(() => engine().state.selectedApiConfigId === "cfg-3", 5000, "selectedApiConfigId becomes " + "cfg-3")
        tryCompare(panel, "modelLabel", "Gamma")
        tryVerify(() => findChild(app, "selectorList") === null)
    }

    function test_templateSelectorFollowsTheTab() {
        const panel = findChild(home(), "controlPanel")
        mouseClick(findChild(home(), "tab_system"))
        tryVerify(() => engine().state.currentTab === PromptKind.SystemOptimize, 5000, "currentTab becomes " + "systemOptimize")
        panel.openTemplateSelector()
        tryVerify(() => findChild(app, "selectorList") !== null)
        const list = findChild(app, "selectorList")
        verify(list.model.length > 0)
        const kinds = AppTest.records(TemplateListNotifier).filter(t => t.kind === PromptKind.SystemOptimize)
        compare(list.model.map(e => e.id), kinds.map(t => t.id))
        keyClick(Qt.Key_Escape)
        tryVerify(() => findChild(app, "selectorList") === null)
        mouseClick(findChild(home(), "tab_user"))
        tryVerify(() => engine().state.currentTab === PromptKind.UserOptimize, 5000, "currentTab becomes " + "userOptimize")
    }

    function test_editorFollowsTheStreamThenKeepsUserEdits() {
        const pieces = []
        for (let i = 0; i < 200; ++i)
            pieces.push("line " + i + (i % 10 === 9 ? "\n" : " "))
        const expected = pieces.join("")
        run(pieces)
        tryVerify(() => resultEditor() !== null)
        const editor = resultEditor().editor
        tryVerify(() => engine().state.status === OptimizationStatus.Success, 10000, "status becomes success")
        compare(editor.text, expected)
        compare(editor.cursorPosition, editor.length, "the cursor follows the end")
        const flick = resultEditor().flickable
        tryVerify(() => flick.contentY >= flick.contentHeight - flick.height - 1, 2000, "scrolled to the bottom")

        // The finished text is the user's now: edits reach the state and are not overwritten.
        editor.forceActiveFocus()
        editor.cursorPosition = 0
        keyClick(Qt.Key_X)
        compare(editor.text, "x" + expected)
        compare(engine().state.optimizedPrompt, "x" + expected)
        verify(resultEditor().userActive)
        compare(AppTest.historyCount() > 0, true)
    }

    function test_emptyPromptTwiceShowsOneNotice() {
        run(["ok"])
        tryVerify(() => engine().state.status === OptimizationStatus.Success)
        toasts().dismissToast(null)
        tryCompare(toasts(), "hasCurrent", false)
        home().promptInput.text = ""
        mouseClick(optimizeButton())
        tryVerify(() => engine().state.status === OptimizationStatus.Error, 5000, "status becomes error")
        tryCompare(toasts(), "hasCurrent", true)
        compare(toasts().current.message, "Prompt is empty")
        mouseClick(optimizeButton())
        wait(50)
        compare(engine().state.status, OptimizationStatus.Error)
        compare(toasts().queueLength, 0, "no second notice")
    }

    function test_stopCancelsAndKeepsTheText() {
        AppTest.streamThenStall(["Partial ", "answer"])
        home().promptInput.text = "Stop me"
        mouseClick(optimizeButton())
        tryVerify(() => engine().state.status === OptimizationStatus.Streaming, 5000, "status becomes streaming")
        tryVerify(() => engine().state.optimizedPrompt === "Partial answer", 5000, "optimizedPrompt becomes " + "Partial answer")
        // While streaming, the text follows in the read-only paragraph view.
        verify(resultEditor().streaming)
        tryCompare(resultEditor().streamView.rows, "characterCount", "Partial answer".length)
        compare(findChild(home(), "optimizeButtonLabel").text, "Optimizing...")
        const disconnects = AppTest.chatDisconnects
        keyClick(Qt.Key_Escape)
        tryVerify(() => AppTest.chatDisconnects > disconnects, 5000, "stopping closes the connection")
        tryVerify(() => engine().state.status === OptimizationStatus.Cancelled, 5000, "status becomes cancelled")
        tryVerify(() => toasts().current.message === "Optimization cancelled", 5000, "Optimization cancelled")
        compare(resultEditor().editor.text, "Partial answer")
        compare(findChild(home(), "optimizeButtonLabel").text, "Optimize")
    }

    function test_ctrlEnterStartsAndFailureShowsInPanelAndNotice() {
        AppTest.failWith(401, "Invalid API key")
        home().promptInput.text = "Hi"
        keyClick(Qt.Key_Return, Qt.ControlModifier)
        tryVerify(() => engine().state.status === OptimizationStatus.Error, 5000, "status becomes error")
        verify(engine().state.errorMessage.indexOf("Invalid API key") >= 0, engine().state.errorMessage)
        tryCompare(toasts(), "hasCurrent", true)
        compare(toasts().current.message, engine().state.errorMessage)
        // No text arrived: the panel shows its empty state, not the error box.
        const panel = findChild(home(), "resultPanel")
        compare(findChild(panel, "resultEmptyState").visible, true)
    }

    Component {
        id: plainText
        Text {
            textFormat: Text.PlainText
        }
    }

    // Markup in a server's message is shown as the characters it is made of: no image is
    // fetched, no link or bold text made, no entity decoded.
    function test_serverMessageIsShownAsPlainText() {
        const markup = '<img src="http://127.0.0.1:9/x.png"> <a href="http://127.0.0.1:9/">link</a> <b>bold</b> &lt;b&gt;'
        AppTest.failWith(500, markup)
        home().promptInput.text = "Hi"
        mouseClick(optimizeButton())
        tryVerify(() => engine().state.status === OptimizationStatus.Error, 5000, "status becomes error")
        tryCompare(toasts(), "hasCurrent", true)
        const shown = findChild(app, "toastMessage")
        verify(shown)
        verify(shown.text.indexOf(markup) >= 0, shown.text)
        const reference = createTemporaryObject(plainText, testCase, {
                                                    "text": shown.text,
                                                    "font": shown.font
                                                })
        compare(shown.implicitWidth, reference.implicitWidth)
    }

    // Nothing animates on an idle home screen: no frame is drawn while the user does nothing.
    function test_idleHomeDrawsNoFrames() {
        run(["Done"])
        tryVerify(() => engine().state.status === OptimizationStatus.Success)
        toasts().dismissToast(null)
        tryCompare(toasts(), "hasCurrent", false)
        wait(1500)
        frames.clear()
        wait(1000)
        compare(frames.count, 0)
    }

    SignalSpy {
        id: frames
        target: testCase.Window.window
        signalName: "frameSwapped"
    }

    function test_pasteReplacesThePromptOnlyWithText() {
        home().promptInput.text = "old"
        AppTest.clipboardText = ""
        mouseClick(findChild(home(), "pasteButton"))
        compare(home().promptInput.text, "old")
        AppTest.clipboardText = "from the clipboard"
        mouseClick(findChild(home(), "pasteButton"))
        compare(home().promptInput.text, "from the clipboard")
    }

    function test_copyPutsTheResultOnTheClipboard() {
        run(["Copy ", "me"])
        tryVerify(() => engine().state.status === OptimizationStatus.Success, 5000, "status becomes success")
        const copy = findChild(home(), "copyButton")
        tryCompare(copy, "enabled", true)
        mouseClick(copy)
        compare(AppTest.clipboardText, "Copy me")
        tryVerify(() => toasts().current.message === "Copied to clipboard", 5000, "Copied to clipboard")
    }

    // Answers the folder or file choice of a backup as the settings screen's dialogs would.
    property string pickerChoice: ""
    property int pickerQuestions: 0
    Connections {
        id: pickerAnswers
        // Set once start-up is ready: the picker does not exist before.
        target: null
        function onDirectoryRequested() {
            testCase.answerPicker()
        }
        function onJsonFileRequested() {
            testCase.answerPicker()
        }
    }
    function answerPicker() {
        ++pickerQuestions
        const choice = pickerChoice
        Qt.callLater(() => DataTransferFilePicker.complete(choice))
    }

    function transfer(start, choice) {
        pickerChoice = choice
        pickerQuestions = 0
        let outcome = null
        start().then(result => outcome = result)
        tryVerify(() => outcome !== null, 10000, "the transfer ends")
        compare(pickerQuestions, 1, "the screen is asked once")
        compare(outcome.outcome, "done", outcome.message)
    }

    // An import while the home screen stays alive shows the imported configurations and
    // selection at once, and the next run uses them.
    function test_importWhileHomeIsShownUsesTheImportedData() {
        const panel = findChild(home(), "controlPanel")
        AppTest.setConfigs([{
                                 "name": "Imported A",
                                 "id": "cfg-a"
                             }, {
                                 "name": "Imported B",
                                 "id": "cfg-b"
                             }])
        engine().selectApiConfig("cfg-b")
        tryCompare(panel, "modelLabel", "Imported B")
        const folder = AppTest.backupFolder()
        transfer(() => DataTransferNotifier.startExport(), folder)
        const backup = AppTest.backupFile()
        verify(backup !== "", "one backup file in " + folder)

        AppTest.setConfigs([{
                                 "name": "Local",
                                 "id": "cfg-local"
                             }])
        engine().selectApiConfig("cfg-local")
        tryCompare(panel, "modelLabel", "Local")
        const shownHome = home()

        transfer(() => DataTransferNotifier.startImport(), backup)

        compare(home(), shownHome, "the same home screen")
        tryCompare(panel, "modelLabel", "Imported B")
        compare(engine().state.selectedApiConfigId, "cfg-b")
        panel.openModelSelector()
        tryVerify(() => findChild(app, "selectorList") !== null)
        compare(findChild(app, "selectorList").model.map(e => e.title).sort(), ["Imported A", "Imported B", "Local"])
        keyClick(Qt.Key_Escape)
        tryVerify(() => findChild(app, "selectorList") === null)

        run(["From the import"])
        tryVerify(() => engine().state.status === OptimizationStatus.Success, 5000, "status becomes success")
        compare(AppTest.lastChatModel(), "model-2")
    }
}

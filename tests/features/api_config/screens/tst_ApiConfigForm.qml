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

// The add and edit form on the real application, against the local fake server (every provider
// host points to it).
TestCase {
    id: testCase

    name: "ApiConfigForm"
    when: windowShown
    visible: true
    width: 1000
    height: 800

    Loader {
        id: appLoader
        anchors.fill: parent
        active: false
        sourceComponent: AppShell {}
    }

    property var app: null
    property var navigator: null
    property var shownToasts: []

    Connections {
        target: appLoader.item ? ToastController : null
        function onStateChanged() {
            if (ToastController.hasCurrent && testCase.shownToasts.indexOf(ToastController.current.id) < 0)
                testCase.shownToasts = testCase.shownToasts.concat([ToastController.current.id])
        }
    }

    readonly property string modelsBody: '{"data":[{"id":"b","owned_by":"acme"},{"id":"A"},{"id":"a","owned_by":null},{"owned_by":"x"}]}'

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

    function init() {
        ApiConfigTest.failWrites(false)
        AppTest.setConfigs([{
                                 "name": "Alpha",
                                 "enabled": true
                             }, {
                                 "name": "Beta",
                                 "enabled": true
                             }])
        OptimizationNotifier.selectApiConfig("cfg-1")
        AnimatedDialog.close()
        tryVerify(() => !AnimatedDialog.anyOpen)
        AppRouter.go("/")
        tryCompare(navigator, "busy", false)
        ToastController.dismissToast(null)
        tryCompare(ToastController, "queueLength", 0)
        tryCompare(ToastController, "hasCurrent", false)
    }

    function open(location) {
        AppRouter.push(location)
        tryCompare(navigator, "busy", false)
        tryVerify(() => navigator.currentItem && navigator.currentItem.objectName === "apiConfigFormPage")
        return navigator.currentItem
    }
    function openAdd() {
        return open("/settings/api-configs/new")
    }
    function openEdit(id) {
        const form = open(AppRouter.path(Route.EditApiConfig, id))
        tryVerify(() => form.controller.hasExisting, 5000, "the configuration loads")
        return form
    }
    function input(form, name) {
        return findChild(form, name + "Input")
    }
    function setText(form, name, text) {
        input(form, name).text = text
    }
    function click(form, name) {
        const item = findChild(form, name)
        verify(item, name)
        verify(item.visible && item.enabled, name + " is usable")
        mouseClick(item)
    }
    function expectToast(message) {
        tryVerify(() => ToastController.hasCurrent && ToastController.current.message === message, 5000,
                  "toast: " + message + (ToastController.hasCurrent ? " (shown: " + ToastController.current.message + ")" : ""))
    }
    function fillValid(form, key) {
        setText(form, "nameField", "Local")
        setText(form, "keyField", key)
        setText(form, "baseUrlField", ApiConfigTest.serverUrl("/v1/chat/completions"))
        setText(form, "modelIdField", "local-model")
    }
    function matchedText(form) {
        const line = findChild(form, "matchedProvider")
        return line.visible ? line.text : ""
    }
    function configNamed(name) {
        return AppTest.records(ApiConfigListNotifier).find(c => c.name === name)
    }

    function test_providerFollowsTheAddress() {
        const form = openAdd()
        compare(findChild(form, "appBarTitle").text, "Add API Config")
        // The default DashScope address matches at once.
        compare(input(form, "baseUrlField").text, ApiConfigTest.serverUrl("/compatible-mode/v1/chat/completions"))
        compare(input(form, "modelIdField").text, "qwen-plus-2025-12-01")
        compare(matchedText(form), "✓ 已匹配: Alibaba DashScope")
        compare(findChild(form, "providerButton").text, "Alibaba DashScope")

        setText(form, "baseUrlField", "https://llm.unknown-host.test/v1/chat/completions")
        compare(matchedText(form), "✓ 已匹配: Alibaba DashScope", "an unknown host keeps the match")
        setText(form, "baseUrlField", "  ")
        compare(matchedText(form), "", "clearing the field clears it")
        compare(findChild(form, "providerButton").text, "Provider")
        verify(!findChild(form, "modelButton").enabled, "no models without a provider")

        // Picking a provider fills its address; the choice wins over what the address matches.
        click(form, "providerButton")
        tryVerify(() => findChild(app, "providerRow_3") !== null)
        mouseClick(findChild(app, "providerRow_3"))
        tryVerify(() => !AnimatedDialog.anyOpen)
        compare(input(form, "baseUrlField").text, ApiConfigTest.serverUrl("/v1/chat/completions"))
        compare(matchedText(form), "✓ 已匹配: DeepSeek")

        // Cancel leaves everything as it was.
        click(form, "providerButton")
        tryVerify(() => findChild(app, "providerCancel") !== null)
        mouseClick(findChild(app, "providerCancel"))
        tryVerify(() => !AnimatedDialog.anyOpen)
        compare(matchedText(form), "✓ 已匹配: DeepSeek")
    }

    function test_validationBlocksSaving_data() {
        return [{
                "tag": "all empty",
                "name": "",
                "key": "",
                "url": "",
                "errors": ["Name is required", "API Key is required", "Base URL is required"]
            }, {
                "tag": "blank name and key",
                "name": "  ",
                "key": " ",
                "url": "https://api.example.test/v1",
                "errors": ["Name is required", "API Key is required", ""]
            }, {
                "tag": "no scheme",
                "name": "N",
                "key": "k",
                "url": "api.example.test/v1/chat/completions",
                "errors": ["", "", "Please enter a valid URL"]
            }, {
                "tag": "ftp",
                "name": "N",
                "key": "k",
                "url": "ftp://api.example.test/v1",
                "errors": ["", "", "Please enter a valid URL"]
            }, {
                "tag": "file",
                "name": "N",
                "key": "k",
                "url": "file:///etc/passwd",
                "errors": ["", "", "Please enter a valid URL"]
            }]
    }

    function test_validationBlocksSaving(data) {
        const form = openAdd()
        const count = AppTest.records(ApiConfigListNotifier).length
        setText(form, "nameField", data.name)
        setText(form, "keyField", data.key)
        setText(form, "baseUrlField", data.url)
        click(form, "saveButton")
        compare(form.nameError, data.errors[0])
        compare(form.keyError, data.errors[1])
        compare(form.baseUrlError, data.errors[2])
        compare(findChild(form, "baseUrlFieldError").visible, data.errors[2] !== "")
        compare(navigator.currentItem, form, "the form stays open")
        compare(AppTest.records(ApiConfigListNotifier).length, count, "nothing stored")
    }

    function test_saveCreatesAConfigurationAndCloses() {
        const form = openAdd()
        fillValid(form, "  sk-new-key-123  ")
        mouseClick(findChild(form, "enabledSwitch"))
        compare(findChild(form, "enabledSubtitle").text, "Disabled")
        click(form, "saveButton")
        tryCompare(navigator, "depth", 1)
        const saved = configNamed("Local")
        verify(saved)
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/.test(saved.id), saved.id)
        compare(saved.baseUrl, ApiConfigTest.serverUrl("/v1/chat/completions"))
        compare(saved.modelId, "local-model")
        compare(saved.isEnabled, false)
        verify(Math.abs(saved.createdAt - Date.now()) < 60000)
        compare(AppTest.records(ApiConfigListNotifier)[0].id, saved.id, "newest first")
        compare(ApiConfigTest.storedKey(saved.id), "sk-new-key-123", "the trimmed key is stored")
        compare(OptimizationNotifier.state.selectedApiConfigId, "cfg-1", "saving runs no selection check")
    }

    function test_failedSaveKeepsTheFormAndTheKey() {
        const form = openAdd()
        fillValid(form, "sk-kept-key-1")
        ApiConfigTest.failWrites(true)
        click(form, "saveButton")
        tryVerify(() => findChild(form, "saveError").visible, 5000, "the error shows under the form")
        verify(form.saveError.indexOf("Save failed: ") === 0, form.saveError)
        verify(form.saveError.indexOf("database is locked") > 0, form.saveError)
        expectToast(form.saveError)
        compare(navigator.currentItem, form, "the form stays open")
        compare(input(form, "keyField").text, "sk-kept-key-1", "the typed key is kept")
        verify(!configNamed("Local"))

        ApiConfigTest.failWrites(false)
        click(form, "saveButton")
        tryCompare(navigator, "depth", 1)
        verify(configNamed("Local"))
    }

    function test_editKeepsTheStoredKeyUnlessReset() {
        let form = openEdit("cfg-1")
        compare(findChild(form, "appBarTitle").text, "Edit API Config")
        compare(input(form, "nameField").text, "Alpha")
        compare(input(form, "maskedKeyField").text, "••••••••••••••••")
        verify(!input(form, "maskedKeyField").enabled)
        verify(!findChild(form, "keyField").visible)
        verify(findChild(form, "deleteButton").visible)
        setText(form, "nameField", "Alpha 2")
        click(form, "saveButton")
        tryCompare(navigator, "depth", 1)
        compare(configNamed("Alpha 2").id, "cfg-1")
        compare(configNamed("Alpha 2").createdAt, 1700000000000)
        compare(ApiConfigTest.storedKey("cfg-1"), "sk-test")

        // A request afterwards carries the stored key.
        ApiConfigTest.serveJson(200, '{"choices":[]}')
        form = openEdit("cfg-1")
        click(form, "testButton")
        expectToast("API connection successful")
        compare(ApiConfigTest.lastRequest().authorization, "Bearer sk-test")

        // Reset with an empty key blocks saving; a new key replaces the stored one.
        click(form, "resetKeyButton")
        verify(findChild(form, "keyField").visible)
        compare(input(form, "keyField").text, "")
        verify(input(form, "keyField").activeFocus)
        click(form, "saveButton")
        compare(form.keyError, "API Key is required")
        compare(navigator.currentItem, form)
        compare(ApiConfigTest.storedKey("cfg-1"), "sk-test")
        setText(form, "keyField", "sk-replaced-key")
        click(form, "saveButton")
        tryCompare(navigator, "depth", 1)
        compare(ApiConfigTest.storedKey("cfg-1"), "sk-replaced-key")
    }

    function test_storedKeyServesTestAndModels() {
        const form = openEdit("cfg-2")
        compare(input(form, "keyField").text, "")
        ApiConfigTest.serveJson(200, '{"id":"x"}')
        click(form, "testButton")
        expectToast("API connection successful")
        const request = ApiConfigTest.lastRequest()
        compare(request.method, "POST")
        compare(request.path, "/v1/chat/completions")
        compare(request.authorization, "Bearer sk-test")
        compare(request.body, '{"model":"model-2","messages":[{"role":"user","content":"hi"}],"max_tokens":1}')

        ApiConfigTest.serveJson(200, modelsBody)
        click(form, "modelButton")
        tryVerify(() => findChild(app, "modelDialog") !== null)
        compare(ApiConfigTest.lastRequest().method, "GET")
        // Every provider host is the local server, so the address matches the first provider.
        compare(ApiConfigTest.lastRequest().path, "/compatible-mode/v1/models")
        compare(ApiConfigTest.lastRequest().authorization, "Bearer sk-test")
    }

    function test_modelList_data() {
        return [{
                "tag": "list",
                "status": 200,
                "body": modelsBody,
                "ids": ["A", "a", "b"],
                "toast": ""
            }, {
                "tag": "empty",
                "status": 200,
                "body": '{"data":[]}',
                "ids": null,
                "toast": "No models found"
            }, {
                "tag": "no data member",
                "status": 200,
                "body": '{"object":"list"}',
                "ids": null,
                "toast": "No models found"
            }, {
                "tag": "401",
                "status": 401,
                "body": '{"error":{"message":"Incorrect API key provided: sk-typed-secret"}}',
                "ids": null,
                "toast": "Failed to load models: HTTP 401"
            }, {
                "tag": "not a list",
                "status": 200,
                "body": '{"data":7}',
                "ids": null,
                "toast": "Failed to load models: Exception: The model list's \"data\" is not a list"
            }]
    }

    function test_modelList(data) {
        const form = openAdd()
        setText(form, "keyField", "sk-typed-secret")
        ApiConfigTest.serveJson(data.status, data.body)
        click(form, "modelButton")
        if (data.ids === null) {
            expectToast(data.toast)
            verify(!AnimatedDialog.anyOpen)
            tryVerify(() => findChild(form, "modelButton").enabled)
            compare(ApiConfigTest.lastRequest().path, "/compatible-mode/v1/models")
            return
        }
        tryVerify(() => findChild(app, "modelDialog") !== null)
        const list = findChild(app, "modelList")
        compare(list.model.map(m => m.id), data.ids, "code-unit order, entries without an id dropped")
        compare(findChild(app, "modelDialogSubtitle").text, "Alibaba DashScope · 3 models")
        verify(!findChild(app, "modelSearch").visible, "short lists need no search")
        tryVerify(() => findChild(app, "modelRow_1") !== null)
        mouseClick(findChild(app, "modelRow_1"))
        tryVerify(() => !AnimatedDialog.anyOpen)
        compare(input(form, "modelIdField").text, "a")
    }

    function test_longModelListsCanBeSearched() {
        const models = []
        for (let i = 0; i < 30; ++i)
            models.push({
                            "id": "model-" + (100 + i)
                        })
        const form = openAdd()
        setText(form, "keyField", "sk-typed-secret")
        ApiConfigTest.serveJson(200, JSON.stringify({
                                                        "data": models
                                                    }))
        click(form, "modelButton")
        tryVerify(() => findChild(app, "modelDialog") !== null)
        const search = findChild(app, "modelSearch")
        verify(search.visible)
        tryVerify(() => search.activeFocus)
        keyClick(Qt.Key_1)
        keyClick(Qt.Key_2)
        keyClick(Qt.Key_7)
        compare(findChild(app, "modelList").model.map(m => m.id), ["model-127"])
        keyClick(Qt.Key_Return)
        tryVerify(() => !AnimatedDialog.anyOpen)
        compare(input(form, "modelIdField").text, "model-127")

        // Closing the dialog keeps the model id.
        click(form, "modelButton")
        tryVerify(() => findChild(app, "modelDialogClose") !== null)
        mouseClick(findChild(app, "modelDialogClose"))
        tryVerify(() => !AnimatedDialog.anyOpen)
        compare(input(form, "modelIdField").text, "model-127")
    }

    function test_connectionTest_data() {
        return [{
                "tag": "200",
                "status": 200,
                "body": '{"choices":[]}',
                "toast": "API connection successful"
            }, {
                "tag": "204",
                "status": 204,
                "body": "",
                "toast": "HTTP 204"
            }, {
                "tag": "401 echoing the key",
                "status": 401,
                "body": '{"error":{"message":"Incorrect API key provided: sk-typed-secret"}}',
                "contains": "Incorrect API key provided: ***"
            }]
    }

    function test_connectionTest(data) {
        const form = openAdd()
        fillValid(form, "sk-typed-secret")
        setText(form, "baseUrlField", ApiConfigTest.serverUrl("/v1/chat/completions///"))
        ApiConfigTest.serveJson(data.status, data.body)
        click(form, "testButton")
        if (data.toast) {
            expectToast(data.toast)
        } else {
            tryVerify(() => ToastController.hasCurrent && ToastController.current.message.indexOf(data.contains) >= 0, 5000,
                      ToastController.hasCurrent ? ToastController.current.message : "no toast")
            verify(ToastController.current.message.indexOf("sk-typed-secret") < 0, "the key is masked")
        }
        compare(ApiConfigTest.lastRequest().path, "/v1/chat/completions", "trailing slashes removed")
        compare(ApiConfigTest.lastRequest().authorization, "Bearer sk-typed-secret")
        tryVerify(() => findChild(form, "testButton").enabled)
    }

    function test_connectionTestNeedsItsFields_data() {
        return [{
                "tag": "no address",
                "url": " ",
                "model": "m",
                "key": "k",
                "toast": "Base URL is required"
            }, {
                "tag": "not http",
                "url": "ftp://127.0.0.1/v1",
                "model": "m",
                "key": "k",
                "toast": "Please enter a valid URL"
            }, {
                "tag": "no model",
                "url": "http://127.0.0.1/v1",
                "model": " ",
                "key": "k",
                "toast": "Model ID is required"
            }, {
                "tag": "no key",
                "url": "http://127.0.0.1/v1",
                "model": "m",
                "key": "  ",
                "toast": "API Key is required"
            }]
    }

    function test_connectionTestNeedsItsFields(data) {
        const form = openAdd()
        const requests = ApiConfigTest.requestCount
        setText(form, "baseUrlField", data.url)
        setText(form, "modelIdField", data.model)
        setText(form, "keyField", data.key)
        click(form, "testButton")
        expectToast(data.toast)
        compare(ApiConfigTest.requestCount, requests, "nothing sent")
    }

    function test_oneTestAtATime() {
        const form = openAdd()
        fillValid(form, "sk-typed-secret")
        ApiConfigTest.serveJson(200, '{}', 600)
        const requests = ApiConfigTest.requestCount
        const button = findChild(form, "testButton")
        mouseClick(button)
        tryCompare(form.controller, "testing", true)
        compare(button.text, "Testing...")
        verify(!button.enabled)
        form.test()
        mouseClick(button)
        expectToast("API connection successful")
        compare(ApiConfigTest.requestCount, requests + 1)
        compare(button.text, "Test")
    }

    function test_resultsAfterClosingAreDropped() {
        let form = openAdd()
        fillValid(form, "sk-typed-secret")
        ApiConfigTest.serveJson(200, '{}', 500)
        shownToasts = []
        click(form, "testButton")
        tryCompare(form.controller, "testing", true)
        AppRouter.pop()
        tryCompare(navigator, "depth", 1)
        // A second form's test, started later with the same delay, answers after the first one.
        form = openAdd()
        fillValid(form, "sk-typed-secret")
        click(form, "testButton")
        expectToast("API connection successful")
        compare(shownToasts.length, 1, "only the open form's result is shown")
    }

    function test_keyboard() {
        let form = openAdd()
        tryVerify(() => input(form, "nameField").activeFocus, 2000, "the name field has the focus")
        keyClick(Qt.Key_N)
        keyClick(Qt.Key_Return)
        verify(input(form, "keyField").activeFocus, "Enter moves to the key")
        keyClick(Qt.Key_K)
        keyClick(Qt.Key_Return)
        verify(input(form, "baseUrlField").activeFocus, "then to the address")
        keyClick(Qt.Key_Return)
        verify(input(form, "modelIdField").activeFocus, "then to the model")

        // Escape asks before dropping changes.
        keyClick(Qt.Key_Escape)
        tryVerify(() => findChild(app, "confirmDialog") !== null)
        mouseClick(findChild(app, "confirmCancel"))
        tryVerify(() => !AnimatedDialog.anyOpen)
        compare(navigator.currentItem, form)
        keyClick(Qt.Key_Escape)
        tryVerify(() => findChild(app, "confirmAccept") !== null)
        mouseClick(findChild(app, "confirmAccept"))
        tryCompare(navigator, "depth", 1)
        verify(!configNamed("N"))

        // Unchanged, Escape leaves at once.
        form = openEdit("cfg-1")
        keyClick(Qt.Key_Escape)
        tryCompare(navigator, "depth", 1)
        verify(!AnimatedDialog.anyOpen)

        // Ctrl+S saves.
        form = openAdd()
        fillValid(form, "sk-key-by-keyboard")
        input(form, "nameField").forceActiveFocus()
        keyClick(Qt.Key_S, Qt.ControlModifier)
        tryCompare(navigator, "depth", 1)
        verify(configNamed("Local"))
    }

    function test_keyCannotBeCopied() {
        const form = openAdd()
        const name = input(form, "nameField")
        name.text = "marker"
        name.selectAll()
        name.copy()
        const key = input(form, "keyField")
        key.text = "sk-do-not-copy"
        key.forceActiveFocus()
        key.selectAll()
        keyClick(Qt.Key_C, Qt.ControlModifier)
        key.copy()
        keyClick(Qt.Key_X, Qt.ControlModifier)
        compare(key.text, "sk-do-not-copy", "cut does nothing either")
        const model = input(form, "modelIdField")
        model.text = ""
        model.paste()
        compare(model.text, "marker", "the clipboard still holds what was there")
    }

    function test_deleteAsksThenSelectsAnEnabledConfiguration_data() {
        return [{
                "tag": "unselected",
                "deleted": "cfg-1",
                "selected": "cfg-2",
                "after": "cfg-2"
            }, {
                "tag": "selected",
                "deleted": "cfg-2",
                "selected": "cfg-2",
                "after": "cfg-1"
            }]
    }

    function test_deleteAsksThenSelectsAnEnabledConfiguration(data) {
        OptimizationNotifier.selectApiConfig(data.selected)
        const form = openEdit(data.deleted)
        click(form, "deleteButton")
        tryVerify(() => findChild(app, "confirmCancel") !== null)
        mouseClick(findChild(app, "confirmCancel"))
        tryVerify(() => !AnimatedDialog.anyOpen)
        verify(AppTest.records(ApiConfigListNotifier).some(c => c.id === data.deleted))
        click(form, "deleteButton")
        tryVerify(() => findChild(app, "confirmAccept") !== null)
        mouseClick(findChild(app, "confirmAccept"))
        expectToast("Deleted successfully")
        tryCompare(navigator, "depth", 1)
        verify(!AppTest.records(ApiConfigListNotifier).some(c => c.id === data.deleted))
        compare(OptimizationNotifier.state.selectedApiConfigId, data.after)
    }

    function test_deletingTheLastOneOffersToAddOne() {
        AppTest.setConfigs([{
                                 "name": "Only",
                                 "enabled": true
                             }])
        OptimizationNotifier.selectApiConfig("cfg-1")
        const form = openEdit("cfg-1")
        form.controller.remove()
        tryCompare(navigator, "depth", 1)
        compare(OptimizationNotifier.state.selectedApiConfigId, "")
        // The success notice first, then the offer.
        expectToast("Deleted successfully")
        ToastController.dismissToast(null)
        expectToast("No available model config, please add one")
        compare(ToastController.current.primaryActionLabel, "Add Now")
        compare(ToastController.current.durationMs, 4000)
    }
}

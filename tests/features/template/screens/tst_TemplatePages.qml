import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.TemplateTesting
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.Template
import Quorvel.SettingsState

// The template list and form on the real engine, database and router.
TestCase {
    id: testCase

    name: "TemplatePages"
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

    // Newest change first: u2, b1, u1. The built-in one holds two system messages.
    readonly property var fixture: [{
            "id": "u1",
            "name": "Polish",
            "templateType": "userOptimize",
            "description": "",
            "content": '[{"role":"system","content":"Polish it"},{"role":"user","content":"{{originalPrompt}}"}]',
            "lastModified": 2000,
            "createdAt": 2000
        }, {
            "id": "b1",
            "name": "Seeded",
            "templateType": "systemOptimize",
            "description": "A built-in template",
            "isBuiltin": true,
            "author": "Quorvel",
            "content": '[{"role":"system","content":"First"},{"role":"user","content":"Ask {{originalPrompt}}"},'
                       + '{"role":"assistant","content":"ignored"},{"role":"system","content":"Second"}]',
            "lastModified": 3000,
            "createdAt": 1000
        }, {
            "id": "u2",
            "name": "Shorten",
            "templateType": "userOptimize",
            "description": "Makes a prompt shorter",
            "content": '[{"role":"system","content":"Shorten it"}]',
            "lastModified": 5000,
            "createdAt": 4000
        }]

    function initTestCase() {
        tryVerify(() => AppTest.ready, 10000, "start-up finishes")
        AppTest.markOnboardingSeen()
        SettingsNotifier.setLocaleCode("en")
        appLoader.active = true
        app = appLoader.item
        navigator = findChild(app, "appNavigator")
        verify(navigator)
        // The start-up check finds a newer build and opens its dialog over the home screen.
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000, "the update dialog opens")
        AnimatedDialog.close()
        tryVerify(() => !AnimatedDialog.anyOpen)
    }

    function init() {
        TemplateTest.failWrites(false)
        while (AnimatedDialog.anyOpen) {
            AnimatedDialog.close()
            tryVerify(() => !AnimatedDialog.anyOpen)
        }
        TemplateListNotifier.setFilter(TemplateFilter.All)
        TemplateTest.setTemplates(fixture)
        ToastController.dismissToast(null)
        openList()
    }

    function page() {
        return navigator.currentItem
    }
    function openList() {
        AppRouter.go("/settings/templates")
        tryCompare(navigator, "busy", false)
        tryVerify(() => page() && page().objectName === "templateListPage")
        tryCompare(TemplateListNotifier, "loading", false)
    }
    function openForm(id) {
        AppRouter.push(id ? AppRouter.path(Route.EditTemplate, id) : "/settings/templates/new")
        tryCompare(navigator, "busy", false)
        tryVerify(() => page().objectName === "templateFormPage")
        tryCompare(page().controller, "loading", false)
        return page()
    }
    function field(form, name) {
        return findChild(form, name)
    }
    // Scrolls the form to the button first: on a short window it may lie below the fold.
    function clickButton(form, name) {
        const button = field(form, name)
        const scroller = findChild(form, "formScroller")
        const at = button.mapToItem(scroller.contentItem, 0, 0)
        scroller.contentY = Math.max(0, Math.min(at.y - 80, scroller.contentHeight - scroller.height))
        waitForRendering(scroller)
        mouseClick(button)
    }
    function cardNames() {
        const list = findChild(page(), "templateList")
        const names = []
        for (let i = 0; i < list.count; ++i)
            names.push(findChild(list.itemAtIndex(i), "templateName").text)
        return names
    }
    function card(index) {
        return findChild(page(), "templateList").itemAtIndex(index)
    }
    function backOnList() {
        tryCompare(navigator, "busy", false)
        tryVerify(() => page().objectName === "templateListPage", 5000, "the form closed")
        tryCompare(TemplateListNotifier, "loading", false)
    }
    function storedIds() {
        return TemplateTest.storedAll().map(row => row.id).sort()
    }

    function test_listShowsNewestFirstWithBadges() {
        compare(findChild(page(), "appBarTitle").text, "Template Management")
        tryCompare(findChild(page(), "templateList"), "count", 3)
        compare(cardNames(), ["Shorten", "Seeded", "Polish"])
        const expected = [{
                              "kind": "User",
                              "builtin": false,
                              "description": "Makes a prompt shorter"
                          }, {
                              "kind": "System",
                              "builtin": true,
                              "description": "A built-in template"
                          }, {
                              "kind": "User",
                              "builtin": false,
                              "description": ""
                          }]
        for (let i = 0; i < expected.length; ++i) {
            compare(findChild(card(i), "kindBadge").text, expected[i].kind)
            compare(findChild(card(i), "builtinBadge").visible, expected[i].builtin)
            const description = findChild(card(i), "templateDescription")
            compare(description.visible, expected[i].description !== "")
            compare(description.text, expected[i].description)
        }
        compare(findChild(card(1), "builtinBadge").text, "Built-in")
        verify(!findChild(page(), "templatesEmpty").visible)
    }

    function test_filterChipsReloadTheList_data() {
        return [{
                "tag": "user",
                "filter": "user",
                "value": TemplateFilter.UserOptimize,
                "names": ["Shorten", "Polish"]
            }, {
                "tag": "system",
                "filter": "system",
                "value": TemplateFilter.SystemOptimize,
                "names": ["Seeded"]
            }, {
                "tag": "back to all",
                "filter": "all",
                "value": TemplateFilter.All,
                "names": ["Shorten", "Seeded", "Polish"]
            }]
    }

    function test_filterChipsReloadTheList(data) {
        if (data.filter === "all") {
            TemplateListNotifier.setFilter(TemplateFilter.SystemOptimize)
            tryCompare(TemplateListNotifier, "loading", false)
        }
        mouseClick(findChild(page(), "filterChip_" + data.filter))
        tryCompare(TemplateListNotifier, "filter", data.value)
        tryCompare(TemplateListNotifier, "loading", false)
        tryVerify(() => JSON.stringify(cardNames()) === JSON.stringify(data.names), 5000, JSON.stringify(cardNames()))
        for (const value of ["all", "user", "system"]) {
            const chip = findChild(page(), "filterChip_" + value)
            compare(chip.selected, value === data.filter, value)
            compare(findChild(chip, "chipLabel").font.bold, value === data.filter, value)
        }
    }

    function test_withoutTemplatesTheEmptyViewShows() {
        TemplateTest.setTemplates([])
        const empty = findChild(page(), "templatesEmpty")
        tryCompare(empty, "visible", true)
        compare(findChild(page(), "templateList").count, 0)
        verify(!findChild(page(), "templatesLoading").visible)
    }

    function test_cardOpensItsFormAndPlusOpensAnEmptyOne() {
        tryCompare(findChild(page(), "templateList"), "count", 3)
        mouseClick(card(2))
        tryCompare(navigator, "busy", false)
        compare(AppRouter.currentLocation, "/settings/templates/u1/edit")
        tryCompare(page().controller, "hasTemplate", true)
        compare(findChild(page(), "appBarTitle").text, "Edit Template")
        compare(field(page(), "nameField").text, "Polish")
        AppRouter.pop()
        backOnList()
        mouseClick(findChild(page(), "addTemplateButton"))
        tryCompare(navigator, "busy", false)
        compare(AppRouter.currentLocation, "/settings/templates/new")
        compare(findChild(page(), "appBarTitle").text, "Add Template")
        compare(field(page(), "nameField").text, "")
        compare(field(page(), "typeField").value, PromptKind.UserOptimize)
        verify(!field(page(), "deleteButton").visible)
    }

    // The last message of a role wins; saving keeps the template built-in with its creation time.
    function test_editingABuiltInTemplate() {
        const form = openForm("b1")
        compare(field(form, "nameField").text, "Seeded")
        compare(field(form, "typeField").value, PromptKind.SystemOptimize)
        compare(field(form, "descriptionField").text, "A built-in template")
        compare(field(form, "systemField").text, "Second")
        compare(field(form, "userField").text, "Ask {{originalPrompt}}")
        verify(!field(form, "deleteButton").visible, "a built-in template cannot be deleted")

        field(form, "nameField").text = "  Seeded, edited "
        clickButton(form, "saveButton")
        backOnList()
        const row = TemplateTest.stored("b1")
        compare(row.name, "Seeded, edited")
        compare(row.content, '[{"role":"system","content":"Second"},{"role":"user","content":"Ask {{originalPrompt}}"}]')
        compare(row.isBuiltin, true)
        compare(row.createdAt, 1000)
        compare(row.author, "Quorvel")
        verify(row.lastModified > 5000, "the edit is the newest change")
        compare(cardNames()[0], "Seeded, edited")
    }

    function test_addingStoresTrimmedTexts_data() {
        return [{
                "tag": "no user text: the system message only",
                "route": "",
                "user": "   ",
                "content": '[{"role":"system","content":"Be brief"}]'
            }, {
                "tag": "with a user text",
                "route": "",
                "user": " Rewrite: {{originalPrompt}} ",
                "content": '[{"role":"system","content":"Be brief"},{"role":"user","content":"Rewrite: {{originalPrompt}}"}]'
            }, {
                "tag": "edit route of an unknown id adds one",
                "route": "gone",
                "user": "",
                "content": '[{"role":"system","content":"Be brief"}]'
            }]
    }

    function test_addingStoresTrimmedTexts(data) {
        const before = storedIds()
        const form = openForm(data.route)
        compare(form.controller.hasTemplate, false)
        field(form, "nameField").text = "  Brief  "
        mouseClick(findChild(field(form, "typeField"), "typeOption_system"))
        field(form, "descriptionField").text = " Short answers "
        field(form, "systemField").text = "\n Be brief \n"
        field(form, "userField").text = data.user
        keySequence("Ctrl+S")
        backOnList()
        const added = TemplateTest.storedAll().filter(row => before.indexOf(row.id) < 0)
        compare(added.length, 1)
        const row = added[0]
        verify(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/.test(row.id), row.id)
        compare(row.name, "Brief")
        compare(row.templateType, "systemOptimize")
        compare(row.description, "Short answers")
        compare(row.content, data.content)
        compare(row.author, "User")
        compare(row.version, "1.0.0")
        compare(row.isBuiltin, false)
        compare(row.createdAt, row.lastModified)
        compare(cardNames()[0], "Brief")
    }

    function test_savingValidatesNameAndSystemText_data() {
        return [{
                "tag": "empty name",
                "name": "   ",
                "system": "S",
                "nameError": "Name is required",
                "systemError": ""
            }, {
                "tag": "blank system text",
                "name": "N",
                "system": " \n ",
                "nameError": "",
                "systemError": "System role content is required"
            }, {
                "tag": "both",
                "name": "",
                "system": "",
                "nameError": "Name is required",
                "systemError": "System role content is required"
            }]
    }

    function test_savingValidatesNameAndSystemText(data) {
        const form = openForm("")
        compare(findChild(field(form, "nameField"), "errorText").visible, false, "nothing is checked before saving")
        field(form, "nameField").text = data.name
        field(form, "systemField").text = data.system
        field(form, "userField").text = "U"
        clickButton(form, "saveButton")
        const nameError = findChild(field(form, "nameField"), "errorText")
        const systemError = findChild(field(form, "systemField"), "errorText")
        compare(nameError.visible, data.nameError !== "")
        compare(nameError.text, data.nameError)
        compare(systemError.visible, data.systemError !== "")
        compare(systemError.text, data.systemError)
        compare(page(), form, "the form stays open")
        compare(storedIds(), ["b1", "u1", "u2"])
    }

    function test_failedSaveKeepsTheFormWithTheError_data() {
        return [{
                "tag": "add",
                "id": ""
            }, {
                "tag": "edit",
                "id": "u1"
            }]
    }

    function test_failedSaveKeepsTheFormWithTheError(data) {
        const form = openForm(data.id)
        field(form, "nameField").text = "Changed"
        field(form, "systemField").text = "System"
        TemplateTest.failWrites(true, "disk is full")
        clickButton(form, "saveButton")
        const error = field(form, "actionError")
        tryCompare(error, "visible", true)
        verify(error.text.indexOf("disk is full") >= 0, error.text)
        compare(page(), form, "the form stays open")
        compare(field(form, "nameField").text, "Changed")
        TemplateTest.failWrites(false)
        clickButton(form, "saveButton")
        backOnList()
        compare(cardNames()[0], "Changed")
    }

    function test_deleteAsksFirst_data() {
        return [{
                "tag": "cancel keeps it",
                "button": "cancelButton",
                "deleted": false
            }, {
                "tag": "delete removes it",
                "button": "confirmButton",
                "deleted": true
            }]
    }

    function test_deleteAsksFirst(data) {
        const form = openForm("u2")
        tryCompare(field(form, "deleteButton"), "visible", true)
        clickButton(form, "deleteButton")
        let dialog = null
        tryVerify(() => (dialog = findChild(app, "confirmDeleteDialog")) !== null)
        compare(dialog.title, "Confirm Delete")
        tryCompare(AnimatedDialog, "anyOpen", true)
        wait(350) // the dialog's opening transition
        mouseClick(findChild(dialog, data.button))
        tryCompare(AnimatedDialog, "anyOpen", false)
        if (data.deleted) {
            backOnList()
            tryCompare(ToastController, "hasCurrent", true)
            compare(ToastController.current.message, "Deleted successfully")
            compare(storedIds(), ["b1", "u1"])
            compare(cardNames(), ["Seeded", "Polish"])
        } else {
            compare(page(), form)
            compare(storedIds(), ["b1", "u1", "u2"])
        }
    }

    function test_failedDeleteKeepsTheForm() {
        const form = openForm("u2")
        TemplateTest.failWrites(true, "database is locked")
        clickButton(form, "deleteButton")
        let dialog = null
        tryVerify(() => (dialog = findChild(app, "confirmDeleteDialog")) !== null)
        wait(350)
        mouseClick(findChild(dialog, "confirmButton"))
        const error = field(form, "actionError")
        tryCompare(error, "visible", true)
        verify(error.text.indexOf("database is locked") >= 0, error.text)
        compare(page(), form)
        verify(!ToastController.hasCurrent || ToastController.current.message !== "Deleted successfully")
    }

    function test_filterSurvivesSaveAndDelete() {
        mouseClick(findChild(page(), "filterChip_user"))
        tryCompare(TemplateListNotifier, "loading", false)
        tryVerify(() => cardNames().length === 2)

        let form = openForm("u1")
        field(form, "descriptionField").text = "now described"
        clickButton(form, "saveButton")
        backOnList()
        compare(TemplateListNotifier.filter, TemplateFilter.UserOptimize)
        compare(cardNames(), ["Polish", "Shorten"])
        verify(findChild(page(), "filterChip_user").selected)

        form = openForm("u2")
        clickButton(form, "deleteButton")
        let dialog = null
        tryVerify(() => (dialog = findChild(app, "confirmDeleteDialog")) !== null)
        wait(350)
        mouseClick(findChild(dialog, "confirmButton"))
        backOnList()
        compare(TemplateListNotifier.filter, TemplateFilter.UserOptimize)
        compare(cardNames(), ["Polish"])
    }

    function test_keyboardMovesOnSavesAndLeaves() {
        const form = openForm("")
        const name = field(form, "nameField")
        tryVerify(() => name.editor.activeFocus, 2000, "the name field has the focus")
        keyClick("K")
        keyClick(Qt.Key_Return)
        const type = findChild(form, "typeSelector")
        verify(type.activeFocus, "Enter moves from the name to the type")
        keyClick(Qt.Key_Right)
        compare(field(form, "typeField").value, PromptKind.SystemOptimize)
        keyClick(Qt.Key_Return)
        verify(field(form, "descriptionField").editor.activeFocus, "Enter moves on to the description")
        keyClick("d")
        keyClick(Qt.Key_Return)
        const system = field(form, "systemField")
        verify(system.editor.activeFocus, "Enter moves on to the system text")
        keyClick("a")
        keyClick(Qt.Key_Return)
        keyClick("b")
        compare(system.text, "a\nb", "Enter starts a new line in a message")
        compare(name.text, "K")
        compare(field(form, "descriptionField").text, "d")

        keyClick(Qt.Key_Escape)
        backOnList()
        compare(storedIds(), ["b1", "u1", "u2"], "leaving saves nothing")
    }
}

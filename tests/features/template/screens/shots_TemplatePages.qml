import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.TemplateTesting
import Quorvel.Dialogs
import Quorvel.Theme
import Quorvel.Template
import Quorvel.SettingsState

// Not a test: pictures of the template screens for review (each filter, empty, add, edit of a
// built-in one, validation) in both themes, both languages and two sizes. Run under a real X
// server so the glass blurs:
//   QUORVEL_TEMPLATE_SHOTS=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a build/tests/tst_qml_template \
//       -input tests/features/template/screens/shots_TemplatePages.qml
TestCase {
    id: testCase

    name: "TemplateShots"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    Loader {
        id: appLoader
        anchors.fill: parent
        active: false
        sourceComponent: AppShell {}
    }

    property var app: null
    property var navigator: null

    function rows(zh) {
        return [{
                "id": "builtin-1",
                "name": zh ? "通用优化" : "General Optimization",
                "templateType": "userOptimize",
                "description": zh ? "让提示词更清晰、更具体，补全角色、目标和输出格式。" : "Makes a prompt clearer and more specific, adding the role, goal and output format.",
                "isBuiltin": true,
                "content": JSON.stringify([{
                                               "role": "system",
                                               "content": zh ? "你是一名提示词工程师。请改写用户的提示词，使其清晰完整。" : "You are a prompt engineer. Rewrite the user's prompt so that it is clear and complete."
                                           }, {
                                               "role": "user",
                                               "content": "{{originalPrompt}}"
                                           }]),
                "lastModified": 3000,
                "createdAt": 1000
            }, {
                "id": "builtin-2",
                "name": zh ? "系统提示词优化" : "System Prompt Refiner",
                "templateType": "systemOptimize",
                "description": zh ? "把一段系统提示词整理为结构化的角色设定，包括能力边界、语气和约束条件，并给出示例对话，适合长期使用的助手。" : "Turns a system prompt into a structured role with its abilities, tone and constraints, and adds an example dialogue; suits assistants that are used for a long time.",
                "isBuiltin": true,
                "content": '[{"role":"system","content":"Refine"}]',
                "lastModified": 2000,
                "createdAt": 1000
            }, {
                "id": "mine",
                "name": zh ? "小红书文案" : "Social Media Copy",
                "templateType": "userOptimize",
                "description": "",
                "content": '[{"role":"system","content":"Copy"}]',
                "lastModified": 5000,
                "createdAt": 5000
            }]
    }

    function save(name) {
        tryCompare(navigator, "busy", false)
        wait(700)
        const image = grabImage(app)
        const path = TemplateTest.shotFolder() + "/" + testCase.width + "x" + testCase.height + "-" + name + ".png"
        image.save(path)
    }

    function go(location) {
        AppRouter.go("/settings/templates")
        tryCompare(TemplateListNotifier, "loading", false)
        if (location !== "/settings/templates")
            AppRouter.push(location)
        tryCompare(navigator, "busy", false)
    }

    function test_shots() {
        if (TemplateTest.shotFolder() === "")
            skip("QUORVEL_TEMPLATE_SHOTS is not set")
        tryVerify(() => AppTest.ready, 10000)
        AppTest.markOnboardingSeen()
        appLoader.active = true
        app = appLoader.item
        navigator = findChild(app, "appNavigator")
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000)
        AnimatedDialog.close()
        tryVerify(() => !AnimatedDialog.anyOpen)
        for (const size of [[1280, 720], [700, 900]]) {
            testCase.width = size[0]
            testCase.height = size[1]
            testCase.Window.window.width = size[0]
            testCase.Window.window.height = size[1]
            for (const theme of ["light", "dark"]) {
                for (const language of ["zh", "en"]) {
                    SettingsNotifier.setThemeModeNamed(theme)
                    SettingsNotifier.setLocaleCode(language)
                    tryCompare(AppTheme, "darkness", theme === "dark" ? 1 : 0)
                    const prefix = theme + "-" + language + "-"
                    TemplateTest.setTemplates(rows(language === "zh"))
                    for (const [filter, value] of [["all", TemplateFilter.All],
                                                   ["userOptimize", TemplateFilter.UserOptimize],
                                                   ["systemOptimize", TemplateFilter.SystemOptimize]]) {
                        TemplateListNotifier.setFilter(value)
                        go("/settings/templates")
                        save(prefix + "list-" + filter)
                    }
                    TemplateListNotifier.setFilter(TemplateFilter.All)
                    go("/settings/templates/new")
                    save(prefix + "form-add")
                    mouseClick(findChild(navigator.currentItem, "saveButton"))
                    save(prefix + "form-validation")
                    go(AppRouter.path(Route.EditTemplate, "builtin-1"))
                    tryCompare(navigator.currentItem.controller, "loading", false)
                    save(prefix + "form-edit-builtin")
                    go(AppRouter.path(Route.EditTemplate, "mine"))
                    tryCompare(navigator.currentItem.controller, "loading", false)
                    save(prefix + "form-edit-own")
                    TemplateTest.setTemplates([])
                    go("/settings/templates")
                    save(prefix + "list-empty")
                }
            }
        }
    }
}

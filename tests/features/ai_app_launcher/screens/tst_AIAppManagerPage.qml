import QtQuick
import QtTest
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.Toast
import Quorvel.Dialogs
import Quorvel.AIApp
import Quorvel.SettingsState

// The AI app manager and its add sheet on the real engine, database, boxes and router.
TestCase {
    id: testCase

    name: "AIAppManagerPage"
    when: windowShown
    visible: true
    width: 1280
    height: 720

    // The application's QML reads the scope's state holders, so it comes once start-up is ready.
    Loader {
        id: appLoader
        anchors.fill: parent
        active: false
        sourceComponent: AppShell {}
    }

    readonly property var catalogue: ["通义千问", "Qwen Chat", "Kimi", "豆包", "DeepSeek", "元宝", "文心一言", "讯飞星火", "智谱AI"]
    readonly property var uuidV4: /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/
    property var app: null
    property var navigator: null

    function initTestCase() {
        tryVerify(() => AppTest.ready, 10000, "start-up finishes")
        AppTest.markOnboardingSeen()
        SettingsNotifier.setLocaleCode(AIAppTest.shotLocale)
        SettingsNotifier.setThemeModeNamed(AIAppTest.shotTheme)
        appLoader.active = true
        app = appLoader.item
        navigator = findChild(app, "appNavigator")
        verify(navigator)
        // The start-up check found a newer build: its dialog would take the clicks.
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000, "the update dialog opens")
        AnimatedDialog.close()
        tryVerify(() => findChild(app, "updateDialog") === null)
    }

    // Every app's name, custom apps included.
    function everything() {
        return AppTest.records(AIAppListNotifier).map(app => app.name)
    }

    function init() {
        const narrow = AIAppTest.shotSize === "narrow"
        testCase.width = narrow ? 700 : 1280
        testCase.height = narrow ? 900 : 720
        openManager(catalogue)
        ToastController.dismissToast(null)
        tryCompare(ToastController, "queueLength", 0)
    }

    function cleanup() {
        if (page() && page().addSheet)
            page().addSheet.destroy()
    }

    // The manager page afresh, with exactly `enabledNames` enabled.
    function openManager(enabledNames) {
        AppRouter.go("/")
        tryCompare(navigator, "busy", false)
        AIAppTest.reset(enabledNames)
        tryCompare(AIAppListNotifier, "loading", false)
        tryVerify(() => AIAppListNotifier.enabledApps.count === enabledNames.length)
        AppRouter.push("/settings/ai-app-manager")
        tryCompare(navigator, "busy", false)
        tryVerify(() => page() !== null)
        waitForPills()
    }

    function page() {
        const item = navigator.currentItem
        return item && item.objectName === "aiAppManagerPage" ? item : null
    }
    function enabledSection() {
        return page().enabledSection
    }
    function enabledPill(name) {
        return findChild(page(), "enabledApp_" + name)
    }
    function disabledPill(name) {
        return findChild(page(), "disabledApp_" + name)
    }
    function shownOrder() {
        return enabledSection()._orderedApps.map(app => app.name)
    }
    function stored() {
        return AIAppTest.storedEnabledApps()
    }
    function storedNames() {
        return stored().map(app => app.name)
    }
    function storedPositions() {
        return stored().map(app => app.position)
    }
    function tryCompareList(read, expected) {
        tryVerify(() => JSON.stringify(read()) === JSON.stringify(expected), 5000,
                  "expected " + JSON.stringify(expected) + ", last " + JSON.stringify(read()))
    }
    function waitForPills() {
        tryVerify(() => {
                      const section = enabledSection()
                      for (let i = 0; i < section.pills.count; ++i) {
                          const pill = enabledPill(section._orderedApps[i].name)
                          if (!pill || pill.entering || pill.progress < 1)
                          return false
                      }
                      return true
                  }, 5000, "the pills have entered")
    }
    function centre(item) {
        return item.mapToItem(testCase, item.width / 2, item.height / 2)
    }
    // Presses `pill` for longer than the hold, moves to `point` (in the test's coordinates) and
    // releases there.
    function drag(pill, point, checkWhileDragging) {
        const start = centre(pill)
        mousePress(testCase, start.x, start.y)
        tryVerify(() => enabledSection().dragging, 2000, "the drag starts after the hold")
        const steps = 5
        for (let i = 1; i <= steps; ++i)
            mouseMove(testCase, start.x + (point.x - start.x) * i / steps, start.y + (point.y - start.y) * i / steps, 10,
                      Qt.LeftButton)
        if (checkWhileDragging)
            checkWhileDragging()
        mouseRelease(testCase, point.x, point.y)
        verify(!enabledSection().dragging)
    }
    function shot(name) {
        if (AIAppTest.shotFolder === "")
            return
        waitForRendering(app)
        wait(400)
        const image = grabImage(app)
        image.save(AIAppTest.shotFolder + "/" + [name, AIAppTest.shotTheme, AIAppTest.shotLocale, AIAppTest.shotSize].join("-")
                   + ".png")
    }

    function test_emptyGroupsSayWhy_data() {
        return [{
                "tag": "all enabled",
                "enabled": null,
                "emptyText": "disabledEmptyText",
                "text": "所有应用已启用",
                "otherText": "enabledEmptyText"
            }, {
                "tag": "all disabled",
                "enabled": [],
                "emptyText": "enabledEmptyText",
                "text": "暂无已启用的应用",
                "otherText": "disabledEmptyText"
            }]
    }

    function test_emptyGroupsSayWhy(data) {
        const all = data.enabled === null
        openManager(all ? everything() : data.enabled)
        const empty = findChild(page(), data.emptyText)
        tryCompare(empty, "visible", true)
        compare(empty.text, data.text)
        compare(findChild(page(), data.otherText).visible, false)
        const shownCount = all ? enabledSection().pills.count : page().disabledSection.pills.count
        compare(shownCount, AIAppListNotifier.count)
        shot("manager-" + (all ? "disabled-empty" : "enabled-empty"))
    }

    function test_dragThirdOntoFirst() {
        openManager(["通义千问", "Qwen Chat", "Kimi"])
        compare(shownOrder(), ["通义千问", "Qwen Chat", "Kimi"])
        const first = enabledPill("通义千问")
        const third = enabledPill("Kimi")

        drag(third, centre(first), () => {
                 compare(enabledSection().dropIndex, 0, "the first pill takes the drop")
                 compare(third.opacity, 0.3, "the place it left")
                 const proxy = findChild(enabledSection(), "dragProxy")
                 verify(proxy.item)
                 compare(proxy.item.opacity, 0.8)
                 compare(proxy.item.app.name, "Kimi")
                 shot("manager-mid-drag")
             })

        compare(shownOrder(), ["Kimi", "通义千问", "Qwen Chat"])
        tryCompareList(storedNames, ["Kimi", "通义千问", "Qwen Chat"])
        compare(storedPositions(), [0, 1, 2])
        // The list that comes back from the store leaves the order as dropped.
        tryVerify(() => AIAppListNotifier.enabledApps.count > 0 && AIAppListNotifier.enabledApps.at(0).name === "Kimi")
        compare(shownOrder(), ["Kimi", "通义千问", "Qwen Chat"])

        // A fresh page reads the stored order.
        AppRouter.go("/")
        tryCompare(navigator, "busy", false)
        AppRouter.push("/settings/ai-app-manager")
        tryCompare(navigator, "busy", false)
        tryVerify(() => page() !== null)
        compare(shownOrder(), ["Kimi", "通义千问", "Qwen Chat"])
    }

    function test_dropOutsideAnyPillSavesTheUnchangedOrder() {
        // Catalogue places 1, 2, 4: a save is seen as 0, 1, 2.
        openManager(["Qwen Chat", "Kimi", "DeepSeek"])
        compare(storedPositions(), [1, 2, 4])
        const header = findChild(page(), "disabledHeader")
        drag(enabledPill("Kimi"), centre(header), () => compare(enabledSection().dropIndex, -1))
        compare(shownOrder(), ["Qwen Chat", "Kimi", "DeepSeek"])
        tryCompareList(storedPositions, [0, 1, 2])
        compare(storedNames(), ["Qwen Chat", "Kimi", "DeepSeek"])
    }

    function test_aPillDroppedOnItselfStaysAndSaves() {
        openManager(["Qwen Chat", "Kimi", "DeepSeek"])
        const kimi = enabledPill("Kimi")
        const start = centre(kimi)
        drag(kimi, Qt.point(start.x + 5, start.y), () => compare(enabledSection().dropIndex, -1))
        compare(shownOrder(), ["Qwen Chat", "Kimi", "DeepSeek"])
        tryCompareList(storedPositions, [0, 1, 2])
    }

    function test_keyboardMovesTheFocusedPill() {
        openManager(["通义千问", "Qwen Chat", "Kimi"])
        const first = enabledPill("通义千问")
        first.forceActiveFocus()
        keyClick(Qt.Key_Right, Qt.ControlModifier)
        compare(shownOrder(), ["Qwen Chat", "通义千问", "Kimi"])
        verify(first.activeFocus, "the moved pill keeps the focus")
        keyClick(Qt.Key_Right, Qt.ControlModifier)
        compare(shownOrder(), ["Qwen Chat", "Kimi", "通义千问"])
        keyClick(Qt.Key_Right, Qt.ControlModifier) // already last
        compare(shownOrder(), ["Qwen Chat", "Kimi", "通义千问"])
        tryCompareList(storedNames, ["Qwen Chat", "Kimi", "通义千问"])
        keyClick(Qt.Key_Left, Qt.ControlModifier)
        compare(shownOrder(), ["Qwen Chat", "通义千问", "Kimi"])
        tryCompareList(storedNames, ["Qwen Chat", "通义千问", "Kimi"])
        compare(storedPositions(), [0, 1, 2])
    }

    function test_removeAndAddMovePillsBetweenGroups() {
        openManager(everything())
        shot("manager-all-enabled")
        mouseClick(findChild(enabledPill("Kimi"), "removeControl"))
        tryVerify(() => disabledPill("Kimi") !== null && enabledPill("Kimi") === null, 5000, "Kimi is disabled")
        mouseClick(findChild(enabledPill("豆包"), "removeControl"))
        tryVerify(() => disabledPill("豆包") !== null, 5000, "豆包 is disabled")
        compare(AppTest.records(page().disabledSection.apps).map(app => app.name), ["Kimi", "豆包"])
        tryVerify(() => disabledPill("豆包").progress === 1, 5000)
        shot("manager-both-filled")

        mouseClick(findChild(disabledPill("Kimi"), "addControl"))
        tryVerify(() => enabledPill("Kimi") !== null && disabledPill("Kimi") === null, 5000, "Kimi is enabled")
        compare(shownOrder().filter(name => catalogue.includes(name)),
                ["通义千问", "Qwen Chat", "Kimi", "DeepSeek", "元宝", "文心一言", "讯飞星火", "智谱AI"])
        compare(ToastController.hasCurrent, false, "toggling is silent")
    }

    function test_pillsEnterOneAfterAnother() {
        openManager(catalogue)
        AppRouter.go("/")
        tryCompare(navigator, "busy", false)
        AppRouter.push("/settings/ai-app-manager")
        tryVerify(() => page() !== null)
        const pills = catalogue.map(name => enabledPill(name))
        for (let i = 0; i < pills.length; ++i)
            compare(pills[i].delay, i * 100)
        // At every moment a pill is at least as far in as the ones after it.
        let samples = 0
        tryVerify(() => {
                      for (let i = 0; i + 1 < pills.length; ++i) {
                          if (pills[i].progress < pills[i + 1].progress)
                          fail("pill " + (i + 1) + " is ahead of pill " + i)
                      }
                      ++samples
                      return pills[8].progress === 1
                  }, 5000, "the last pill has entered")
        verify(samples > 1)
    }

    function openSheet() {
        mouseClick(findChild(page(), "addAppButton"))
        tryVerify(() => page().addSheet !== null)
        const sheet = page().addSheet
        tryCompare(sheet, "progress", 1)
        return sheet
    }

    function test_addSheetRefusesInvalidInput_data() {
        return [{
                "tag": "empty name",
                "name": "  ",
                "scheme": "kimi://",
                "nameError": "请输入应用名称",
                "schemeError": ""
            }, {
                "tag": "scheme without ://",
                "name": "Mine",
                "scheme": "abc",
                "nameError": "",
                "schemeError": "URL Scheme 格式错误，应包含 ://"
            }, {
                "tag": "empty scheme",
                "name": "Mine",
                "scheme": "   ",
                "nameError": "",
                "schemeError": "请输入 URL Scheme"
            }, {
                "tag": "both empty",
                "name": "",
                "scheme": "",
                "nameError": "请输入应用名称",
                "schemeError": "请输入 URL Scheme"
            }]
    }

    function test_addSheetRefusesInvalidInput(data) {
        const before = AIAppListNotifier.count
        const sheet = openSheet()
        const frame = findChild(sheet, "addAppSheetFrame")
        fuzzyCompare(frame.height, sheet.height * 0.7, 1)
        if (data.tag === "both empty")
            shot("sheet-empty")
        sheet.nameField.text = data.name
        sheet.schemeField.text = data.scheme
        mouseClick(findChild(sheet, "confirmButton"))
        compare(sheet.nameError, data.nameError)
        compare(sheet.schemeError, data.schemeError)
        compare(sheet.closing, false, "the sheet stays open")
        if (data.tag === "both empty")
            shot("sheet-errors")
        compare(AIAppListNotifier.count, before)
        compare(ToastController.hasCurrent, false)
    }

    function test_addSheetStoresTrimmedValues() {
        const name = "Kimi Two " + Date.now()
        const sheet = openSheet()
        sheet.nameField.text = "  " + name + "  "
        sheet.schemeField.text = " kimi:// "
        mouseClick(findChild(sheet, "confirmButton"))
        tryVerify(() => page().addSheet === null, 3000, "the sheet closes")
        tryCompare(ToastController, "hasCurrent", true)
        compare(ToastController.current.message, "添加应用成功")
        const added = stored().filter(app => app.name === name)
        compare(added.length, 1)
        compare(added[0].scheme, "kimi://")
        verify(uuidV4.test(added[0].id), added[0].id)
        tryVerify(() => enabledPill(name) !== null, 5000, "the new app shows in the enabled group")
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.Animation
import Quorvel.Onboarding
import Quorvel.Update

// Where the user works: prompt kind, model and template, the prompt, and the result beside it
// (wider than 768 px) or on its own page (768 px and narrower), with notices for how runs end.
GlassScaffold {
    id: page

    property var scope: null
    readonly property var engine: scope.object("optimizationProvider")
    readonly property bool wide: width > 768
    readonly property alias promptInput: promptInput
    property string _status: ""
    property bool _started: false

    objectName: "homePage"

    appBar: GlassAppBar {
        title: "Quorvel"
        automaticallyImplyLeading: false
        leading: AppIconButton {
            objectName: "historyButton"
            icon: "history"
            toolTip: qsTr("History")
            onClicked: AppRouter.push("/history")
        }
        actions: [
            AppIconButton {
                objectName: "settingsButton"
                icon: "settings"
                toolTip: qsTr("Settings")
                onClicked: AppRouter.push("/settings")
            }
        ]
    }

    function optimize() {
        if (HomeActions.enabledConfigs(scope).length === 0) {
            HomeActions.showNoConfigNotice(scope)
            return
        }
        engine.start(promptInput.text)
    }

    function stop() {
        engine.stop()
    }

    // Notices and navigation follow status transitions only, so a repeated failure is shown once.
    function _react() {
        const next = engine.view.statusName
        const previous = _status
        if (next === previous)
            return
        _status = next
        const toasts = scope.object("toastProvider")
        if (previous === "streaming" && next === "success") {
            toasts.showSuccess(qsTr("Optimization complete"))
            scope.object("historyListProvider").reload()
        }
        if (next === "error")
            toasts.showError(engine.view.errorMessage)
        if (next === "cancelled")
            toasts.showInfo(qsTr("Optimization cancelled"))
        if (next === "streaming" && width <= 768)
            AppRouter.push("/result")
    }

    // Once per page life, after the first frame: the first-run sheet, then the update check.
    function _startUp() {
        if (_started)
            return
        _started = true
        Onboarding.showIfNeeded(page, scope)
        const versionCheck = scope.object("versionCheckProvider")
        if (versionCheck)
            versionCheck.checkAutomatically()
    }

    // An automatic check that found an update opens the update dialog (the notifier's Status
    // and Trigger reach QML as numbers: HasUpdate = 2, Auto = 1).
    function _onVersionCheck(versionCheck) {
        if (versionCheck.triggeredBy === 1 && versionCheck.status === 2 && versionCheck.hasVersionInfo)
            page.openUpdateDialog(versionCheck)
    }

    function openUpdateDialog(versionCheck) {
        return UpdateDialogs.open(page, versionCheck)
    }

    Item {
        id: body

        Connections {
            target: page.scope.object("versionCheckProvider")
            ignoreUnknownSignals: true
            function onStateChanged() {
                page._onVersionCheck(target)
            }
        }

        Connections {
            target: page.engine
            function onViewChanged() {
                page._react()
            }
        }

        Connections {
            target: page.Window.window
            enabled: !page._started
            function onFrameSwapped() {
                page._startUp()
            }
        }

        Shortcut {
            objectName: "optimizeShortcut"
            sequences: ["Ctrl+Return", "Ctrl+Enter"]
            enabled: page.StackView.status === StackView.Active && !page.engine.view.isRunning
            onActivated: page.optimize()
        }
        Shortcut {
            sequence: "Escape"
            enabled: page.StackView.status === StackView.Active && page.engine.view.isRunning
            onActivated: page.stop()
        }

        AnimationController {
            id: entrance
            duration: 800
            Component.onCompleted: forward()
        }

        Component.onCompleted: page._status = page.engine.view.statusName

        ColumnLayout {
            id: inputColumn
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: page.wide ? parent.width / 2 : parent.width
            spacing: 0

            DelayedEntrance {
                Layout.fillWidth: true
                controller: entrance
                startFraction: 0
                PromptTabBar {
                    currentTab: page.engine.view.currentTab
                    onTabChanged: key => page.engine.switchTab(key)
                }
            }
            DelayedEntrance {
                Layout.fillWidth: true
                controller: entrance
                startFraction: 0.25
                ControlPanel {
                    scope: page.scope
                }
            }
            DelayedEntrance {
                Layout.fillWidth: true
                Layout.fillHeight: true
                controller: entrance
                startFraction: 0.5
                PromptInput {
                    id: promptInput
                    scope: page.scope
                    isOptimizing: page.engine.view.isRunning
                    onOptimize: page.optimize()
                    onStop: page.stop()
                }
            }
        }

        Loader {
            objectName: "desktopResult"
            anchors.left: inputColumn.right
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            active: page.wide
            sourceComponent: DelayedEntrance {
                controller: entrance
                startFraction: 0.25
                ResultPanel {
                    scope: page.scope
                    onChanged: text => page.engine.updateOptimizedPrompt(text)
                }
            }
        }
    }
}

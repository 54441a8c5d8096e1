import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.Animation
import Quorvel.Onboarding
import Quorvel.Update
import Quorvel.Toast
import Quorvel.Optimization
import Quorvel.History

// Where the user works: prompt kind, model and template, the prompt, and the result beside it
// (wider than 768 px) or on its own page (768 px and narrower), with notices for how runs end.
GlassScaffold {
    id: page

    readonly property optimizationState run: OptimizationNotifier.view
    readonly property bool wide: width > 768
    readonly property alias promptInput: promptInput
    property int _status: OptimizationStatus.Idle
    property bool _started: false
    // Until the first-run sheet is known to be absent or closed: one modal at a time.
    property bool _sheetPending: true

    objectName: "homePage"

    appBar: GlassAppBar {
        title: "Quorvel"
        automaticallyImplyLeading: false
        leading: AppIconButton {
            objectName: "historyButton"
            icon: "history"
            toolTip: qsTr("History")
            onClicked: AppRouter.open(Route.History)
        }
        actions: [
            AppIconButton {
                objectName: "settingsButton"
                icon: "settings"
                toolTip: qsTr("Settings")
                onClicked: AppRouter.open(Route.Settings)
            }
        ]
    }

    function optimize() {
        if (HomeActions.enabledConfigs().length === 0) {
            HomeActions.showNoConfigNotice()
            return
        }
        OptimizationNotifier.start(promptInput.text)
    }

    function stop() {
        OptimizationNotifier.stop()
    }

    // Notices and navigation follow status transitions only, so a repeated failure is shown once.
    function _react() {
        const next = run.status
        const previous = _status
        if (next === previous)
            return
        _status = next
        if (previous === OptimizationStatus.Streaming && next === OptimizationStatus.Success) {
            ToastController.showSuccess(qsTr("Optimization complete"))
            HistoryListNotifier.reload()
        }
        if (next === OptimizationStatus.Error)
            ToastController.showError(run.errorMessage)
        if (next === OptimizationStatus.Cancelled)
            ToastController.showInfo(qsTr("Optimization cancelled"))
        if (next === OptimizationStatus.Streaming && width <= 768)
            AppRouter.open(Route.Result)
    }

    // Once per page life, after the first frame: the first-run sheet, then the update check.
    function _startUp() {
        if (_started)
            return
        _started = true
        Onboarding.showIfNeeded(page, OnboardingFlag).then(sheet => {
            if (sheet)
                sheet.closed.connect(page._sheetDone)
            else
                page._sheetDone()
        })
        VersionCheckNotifier.checkAutomatically()
    }

    function _sheetDone() {
        _sheetPending = false
        _onVersionCheck()
    }

    // An automatic check that found an update opens the update dialog, after the first-run sheet.
    function _onVersionCheck() {
        if (_sheetPending)
            return
        if (VersionCheckNotifier.triggeredBy === VersionCheckTrigger.Auto
                && VersionCheckNotifier.status === VersionCheckStatus.HasUpdate
                && VersionCheckNotifier.hasVersionInfo)
            page.openUpdateDialog()
    }

    // A prompt sent back from the history ("Use again").
    function _takeReusedPrompt() {
        const prompt = OptimizationNotifier.takeReusedPrompt()
        if (prompt !== "")
            promptInput.text = prompt
    }

    function openUpdateDialog() {
        return UpdateDialogs.open(page, VersionCheckNotifier)
    }

    Item {
        id: body

        Connections {
            target: VersionCheckNotifier
            function onStateChanged() {
                page._onVersionCheck()
            }
        }

        Connections {
            target: OptimizationNotifier
            function onViewChanged() {
                page._react()
            }
            function onPromptReused() {
                page._takeReusedPrompt()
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
            enabled: page.StackView.status === StackView.Active && !page.run.isRunning
            onActivated: page.optimize()
        }
        Shortcut {
            sequence: "Escape"
            enabled: page.StackView.status === StackView.Active && page.run.isRunning
            onActivated: page.stop()
        }

        AnimationController {
            id: entrance
            duration: 800
            Component.onCompleted: forward()
        }

        Component.onCompleted: {
            page._status = page.run.status
            page._takeReusedPrompt()
        }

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
                    currentTab: page.run.currentTab
                    onTabChanged: kind => OptimizationNotifier.selectKind(kind)
                }
            }
            DelayedEntrance {
                Layout.fillWidth: true
                controller: entrance
                startFraction: 0.25
                ControlPanel {}
            }
            DelayedEntrance {
                Layout.fillWidth: true
                Layout.fillHeight: true
                controller: entrance
                startFraction: 0.5
                PromptInput {
                    id: promptInput
                    isOptimizing: page.run.isRunning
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
                    onChanged: text => OptimizationNotifier.updateOptimizedPrompt(text)
                }
            }
        }
    }
}

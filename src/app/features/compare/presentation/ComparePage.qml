import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.Toast
import Quorvel.L10n
import Quorvel.Home
import Quorvel.Optimization
import Quorvel.ApiConfig
import Quorvel.History
import Quorvel.Compare

// Tries the original and the optimized prompt side by side on one model configuration (stacked
// on a narrow window), and refines the optimized prompt with feedback. Opened for a stored run
// ("/compare/:id") or for the home screen's result ("/compare"). Nothing is stored unless a
// version is used; leaving the screen closes its requests.
GlassScaffold {
    id: page

    property var params: ({})
    readonly property alias compare: compare
    readonly property alias refine: refine
    readonly property bool wide: width > 768
    property bool _begun: false

    objectName: "comparePage"
    // Escape stops a run first; once nothing runs it goes back.
    backKeys: !compare.running

    appBar: GlassAppBar {
        title: qsTr("Compare and Refine")
    }

    function beginRefining() {
        if (compare.loading || !compare.found)
            return
        if (!_begun) {
            _begun = true
            refine.begin(compare.originalPrompt, compare.optimizedPrompt, compare.kind, compare.sourceId,
                         compare.templateId)
        } else {
            refine.setSource(compare.sourceId, compare.templateId)
        }
    }

    function runBoth() {
        if (HomeActions.enabledConfigs().length === 0) {
            HomeActions.showNoConfigNotice()
            return
        }
        compare.runBoth()
    }

    function useVersion(index) {
        if (index === 0)
            returnHome(refine.versions[0])
        else
            refine.saveVersion(index)
    }

    // The chosen version goes to the home screen's result, its original prompt to the editor.
    function returnHome(text) {
        OptimizationNotifier.reusePrompt(compare.originalPrompt, compare.kind)
        OptimizationNotifier.updateOptimizedPrompt(text)
        HistoryListNotifier.reload()
        if (AppRouter.stack.length > 1 && AppRouter.stack[0] === AppRouter.path(Route.Home)) {
            while (AppRouter.stack.length > 1)
                AppRouter.pop()
        } else {
            AppRouter.go(AppRouter.path(Route.Home))
        }
    }

    Item {
        CompareController {
            id: compare
            recordId: page.params.id !== undefined ? page.params.id : ""
            configId: OptimizationNotifier.view.selectedApiConfigId
            onSourceChanged: page.beginRefining()
        }

        RefineController {
            id: refine
            onSaved: (index, recordId) => page.returnHome(refine.versions[index])
            onSaveFailed: message => ToastController.showError(message)
        }

        Component.onCompleted: {
            if (compare.recordId === "") {
                const run = OptimizationNotifier.state
                compare.setPrompts(run.originalPrompt, run.optimizedPrompt, run.currentTab, run.selectedTemplateId)
            }
        }

        Shortcut {
            sequences: ["Ctrl+Return", "Ctrl+Enter"]
            onActivated: page.runBoth()
        }
        Shortcut {
            sequence: "Escape"
            enabled: compare.running
            onActivated: compare.stop()
        }

        Flickable {
            anchors.fill: parent
            id: scroller
            objectName: "compareScroller"
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: column
                x: 16
                y: 16
                width: scroller.width - 32
                spacing: 12

                BusyIndicator {
                    objectName: "compareLoading"
                    Layout.alignment: Qt.AlignHCenter
                    visible: running
                    running: compare.loading && !compare.found
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    ComboBox {
                        id: configBox
                        objectName: "configBox"
                        // Room for a provider's full name; the run button keeps its place.
                        Layout.preferredWidth: Math.min(340, page.width - 180)
                        model: HomeActions.enabledConfigs()
                        textRole: "name"
                        valueRole: "id"
                        Component.onCompleted: currentIndex = Math.max(0, indexOfValue(compare.configId))
                        onActivated: compare.configId = currentValue
                    }
                    // Always in the row, shown for a system prompt only: an item that turns
                    // visible after the row was laid out was left at its start, over the box.
                    TextField {
                        objectName: "testMessageField"
                        Layout.fillWidth: true
                        opacity: compare.isSystemPrompt ? 1 : 0
                        enabled: compare.isSystemPrompt
                        placeholderText: qsTr("Test message, sent under each system prompt")
                        text: compare.testMessage
                        onTextEdited: compare.testMessage = text
                    }
                    Button {
                        objectName: "runBothButton"
                        highlighted: !compare.running
                        enabled: compare.found
                        text: compare.running ? qsTr("Stop") : qsTr("Run both")
                        onClicked: compare.running ? compare.stop() : page.runBoth()
                    }
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: page.wide ? 2 : 1
                    columnSpacing: 12
                    rowSpacing: 12

                    AnswerPane {
                        objectName: "originalPane"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 300
                        title: qsTr("Original")
                        stream: compare.original
                    }
                    AnswerPane {
                        objectName: "optimizedPane"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        Layout.preferredHeight: 300
                        title: qsTr("Optimized")
                        stream: compare.optimized
                    }
                }

                RefinePanel {
                    objectName: "refinePanel"
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    refine: refine
                    configId: compare.configId
                    languageCode: AppLocalizations.languageCode
                    onUseVersion: index => page.useVersion(index)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.Toast
import Quorvel.Home
import Quorvel.Optimization
import Quorvel.History

// One saved run: its time and kind, the original and the optimized prompt as selectable text,
// the optimized one optionally as a diff against the original. Copy puts the optimized prompt on
// the clipboard; delete deletes without asking and goes back; "Use again" puts the original
// prompt into the home screen's editor.
GlassScaffold {
    id: page

    property var params: ({})
    readonly property alias detail: detail
    property bool showChanges: false
    objectName: "historyDetailPage"

    appBar: GlassAppBar {
        title: qsTr("History Detail")
        actions: [
            AppIconButton {
                objectName: "compareButton"
                visible: detail.found
                icon: "compare_arrows"
                toolTip: qsTr("Compare and refine")
                onClicked: AppRouter.open(Route.CompareRecord, detail.recordId)
            },
            AppIconButton {
                objectName: "reuseButton"
                visible: detail.found
                icon: "replay"
                toolTip: qsTr("Use again")
                onClicked: page.useAgain()
            },
            AppIconButton {
                objectName: "copyButton"
                visible: detail.found
                icon: "content_copy"
                toolTip: qsTr("Copy")
                onClicked: page.copy()
            },
            AppIconButton {
                objectName: "deleteButton"
                visible: detail.found
                icon: "delete"
                toolTip: qsTr("Delete")
                onClicked: page.remove()
            }
        ]
    }

    function copy() {
        ClipboardAccess.setText(detail.optimizedPrompt)
        ToastController.showSuccess(qsTr("Copied to clipboard"))
    }

    function remove() {
        HistoryListNotifier.remove(detail.recordId)
        AppRouter.pop()
    }

    function useAgain() {
        OptimizationNotifier.reusePrompt(detail.originalPrompt, detail.kind)
        // Back to the home screen that opened the history, or a fresh one.
        if (AppRouter.stack.length > 1 && AppRouter.stack[0] === AppRouter.path(Route.Home)) {
            while (AppRouter.stack.length > 1)
                AppRouter.pop()
        } else {
            AppRouter.go(AppRouter.path(Route.Home))
        }
    }

    Item {
        HistoryDetailController {
            id: detail
            recordId: page.params.id !== undefined ? page.params.id : ""
        }

        BusyIndicator {
            objectName: "detailLoading"
            anchors.centerIn: parent
            visible: running
            running: detail.loading
        }

        AppIcon {
            objectName: "detailNotFound"
            anchors.centerIn: parent
            visible: !detail.loading && !detail.found
            name: "error_outline"
            size: 48
            color: AppTheme.error
        }

        Flickable {
            id: scroller
            objectName: "detailScroller"
            anchors.fill: parent
            visible: detail.found
            contentWidth: width
            contentHeight: content.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: content
                x: 16
                y: 16
                width: scroller.width - 32

                Row {
                    spacing: 8

                    Text {
                        objectName: "detailTime"
                        anchors.verticalCenter: parent.verticalCenter
                        textFormat: Text.PlainText
                        text: detail.formattedTime
                        color: AppTheme.onSurfaceVariant
                        font.pixelSize: 13
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: typeLabel.implicitWidth + 12
                        height: typeLabel.implicitHeight + 4
                        radius: 4
                        color: AppTheme.withAlpha(AppTheme.primary, 0.1)

                        Text {
                            id: typeLabel
                            objectName: "detailType"
                            anchors.centerIn: parent
                            textFormat: Text.PlainText
                            text: detail.type
                            color: AppTheme.primary
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                    }
                }

                Text {
                    objectName: "detailOrigin"
                    visible: detail.refined
                    width: parent.width
                    topPadding: 8
                    textFormat: Text.PlainText
                    text: detail.refinedFrom !== ""
                          ? qsTr("Refined from %1 with the feedback: %2").arg(detail.refinedFrom).arg(detail.feedback)
                          : qsTr("Refined with the feedback: %1").arg(detail.feedback)
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
                Item {
                    width: 1
                    height: 20
                }
                Heading {
                    text: qsTr("Original Prompt")
                }
                Item {
                    width: 1
                    height: 8
                }
                PromptCard {
                    objectName: "originalCard"
                    text: detail.originalPrompt
                }

                Item {
                    width: 1
                    height: 24
                }
                Item {
                    width: parent.width
                    height: Math.max(optimizedHeading.implicitHeight, changesToggle.implicitHeight)

                    Heading {
                        id: optimizedHeading
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Optimized Prompt")
                    }
                    ChangesToggle {
                        id: changesToggle
                        objectName: "changesToggle"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        checked: page.showChanges
                        onToggled: page.showChanges = !page.showChanges
                    }
                }
                Item {
                    width: 1
                    height: 8
                }
                PromptCard {
                    objectName: "optimizedCard"
                    lightOpacity: 0.5
                    darkOpacity: 0.35
                    richText: page.showChanges
                    text: page.showChanges ? HistoryDiff.toRichText(detail.originalPrompt, detail.optimizedPrompt,
                                                                    page._insertedText, page._insertedBackground,
                                                                    page._deletedText, page._deletedBackground)
                                           : detail.optimizedPrompt
                }
            }
        }
    }

    // Diff colours that keep their contrast on either theme's glass.
    readonly property color _insertedText: AppTheme.dark ? "#a5e3a9" : "#1b5e20"
    readonly property color _insertedBackground: AppTheme.dark ? Qt.rgba(0.30, 0.69, 0.31, 0.28) : Qt.rgba(0.30, 0.69, 0.31, 0.22)
    readonly property color _deletedText: AppTheme.dark ? "#ffaba6" : "#b3261e"
    readonly property color _deletedBackground: AppTheme.dark ? Qt.rgba(0.96, 0.26, 0.21, 0.26) : Qt.rgba(0.96, 0.26, 0.21, 0.16)

    component Heading: Text {
        color: AppTheme.onSurface
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }

    component ChangesToggle: Rectangle {
        id: toggle

        property bool checked: false
        signal toggled

        implicitWidth: toggleRow.implicitWidth + 20
        implicitHeight: 30
        radius: 15
        color: checked ? AppTheme.withAlpha(AppTheme.primary, 0.15) : "transparent"
        border.width: 1
        border.color: checked ? AppTheme.primary : AppTheme.fieldBorderColor
        Accessible.role: Accessible.CheckBox
        Accessible.name: toggleLabel.text
        Accessible.checked: checked
        activeFocusOnTab: true
        Keys.onSpacePressed: toggled()

        Row {
            id: toggleRow
            anchors.centerIn: parent
            spacing: 4

            AppIcon {
                anchors.verticalCenter: parent.verticalCenter
                name: "difference"
                size: 16
                color: toggle.checked ? AppTheme.primary : AppTheme.onSurfaceVariant
            }
            Text {
                id: toggleLabel
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Show changes")
                color: toggle.checked ? AppTheme.primary : AppTheme.onSurfaceVariant
                font.pixelSize: 12
                font.weight: Font.Medium
            }
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: toggle.toggled()
        }
    }

    component PromptCard: GlassCard {
        id: card

        property string text
        property bool richText: false

        width: parent.width
        padding: 14
        radius: 12
        blurSigma: 15
        lightOpacity: 0.6
        darkOpacity: 0.4

        TextEdit {
            id: editor
            objectName: "promptText"
            readOnly: true
            selectByMouse: true
            persistentSelection: true
            textFormat: card.richText ? TextEdit.RichText : TextEdit.PlainText
            text: card.text
            wrapMode: TextEdit.Wrap
            color: AppTheme.onSurface
            selectionColor: AppTheme.withAlpha(AppTheme.primary, 0.35)
            selectedTextColor: AppTheme.onSurface
            font.pixelSize: 14

            TextLineHeight {
                document: editor.textDocument
                factor: 1.5
            }

            // The usual selection menu.
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: menu.popup()
            }
            Menu {
                id: menu
                MenuItem {
                    text: qsTr("Copy")
                    enabled: editor.selectedText !== ""
                    onTriggered: editor.copy()
                }
                MenuItem {
                    text: qsTr("Select All")
                    onTriggered: editor.selectAll()
                }
            }
        }
    }
}

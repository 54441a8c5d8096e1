import QtQuick
import Quorvel.Home
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Optimization
import Quorvel.Focus

// The prompt to rewrite: the Optimize / Stop button (with the running time), a paste button and
// the editor. The editor stays editable during a run.
GlassCard {
    id: input

    property bool isOptimizing: false
    property alias text: editor.text
    signal optimize
    signal stop

    objectName: "promptInput"
    radius: 16
    leftMargin: 16
    topMargin: 8
    rightMargin: 16
    bottomMargin: 16

    function paste() {
        const text = ClipboardAccess.text()
        if (text !== "")
            editor.text = text
    }

    ColumnLayout {
        spacing: 0

        Rectangle {
            id: actionButton
            objectName: "optimizeButton"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            implicitHeight: 48
            radius: AppTheme.buttonRadius
            color: input.isOptimizing ? AppTheme.error : AppTheme.primary
            Accessible.role: Accessible.Button
            Accessible.name: buttonLabel.text
            activeFocusOnTab: true
            Keys.onSpacePressed: buttonArea.clicked(null)
            Keys.onReturnPressed: buttonArea.clicked(null)
            Keys.onEnterPressed: buttonArea.clicked(null)

            Behavior on color {
                ColorAnimation {
                    duration: 200
                }
            }

            InkRipple {
                id: ink
                anchors.fill: parent
                radius: parent.radius
                hovered: buttonArea.containsMouse
                color: input.isOptimizing ? AppTheme.onError : AppTheme.onPrimary
            }

            Row {
                anchors.centerIn: parent
                spacing: 8

                AppIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: input.isOptimizing ? "stop" : "auto_fix_high"
                    size: 20
                    color: input.isOptimizing ? AppTheme.onError : AppTheme.onPrimary
                }
                Text {
                    id: buttonLabel
                    objectName: "optimizeButtonLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: input.isOptimizing ? qsTr("Optimizing...") : qsTr("Optimize")
                    color: input.isOptimizing ? AppTheme.onError : AppTheme.onPrimary
                    font.pixelSize: AppTheme.buttonFontSize
                    font.weight: Font.DemiBold
                }
                OptimizationTimerDisplay {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: input.isOptimizing && hasStart
                    color: AppTheme.onError
                    fontSize: 14
                }
            }

            FocusRing {
                radius: parent.radius + margin
            }

            MouseArea {
                id: buttonArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onPressed: mouse => ink.press(mouse.x, mouse.y)
                onReleased: ink.release()
                onCanceled: ink.release()
                onClicked: input.isOptimizing ? input.stop() : input.optimize()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8

            Text {
                Layout.fillWidth: true
                text: qsTr("Original Prompt")
                color: AppTheme.onSurface
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            AppIconButton {
                objectName: "pasteButton"
                icon: "content_paste"
                iconSize: 20
                implicitWidth: 36
                implicitHeight: 36
                toolTip: qsTr("Paste")
                onClicked: input.paste()
            }
        }

        ScrollView {
            id: scroller
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 80

            TextArea {
                id: editor
                objectName: "promptEditor"
                placeholderText: qsTr("Enter or paste your prompt here...")
                placeholderTextColor: AppTheme.onSurfaceVariant
                color: AppTheme.onSurface
                selectionColor: AppTheme.withAlpha(AppTheme.primary, 0.35)
                selectedTextColor: AppTheme.onSurface
                font.pixelSize: 15
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                selectByMouse: true
                persistentSelection: true
                leftPadding: 16
                rightPadding: 16
                topPadding: 8
                bottomPadding: 16
                background: null
                // The style's cursor delegate blinks on its own; the text control's blink besides
                // it, out of step, would redraw the window a second time per blink. The control
                // turns its blink on after this item's focus change: turn it off once that is done.
                onCursorVisibleChanged: {
                    if (!cursorVisible)
                        return
                    const later = Qt.callLater
                    later(() => editor.cursorVisible = false)
                }
            }
        }

        TextLineHeight {
            document: editor.textDocument
            factor: 1.5
        }
    }
}

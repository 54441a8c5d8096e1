import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Template

// The two template kinds side by side; the chosen one is filled. Left and Right switch, Enter
// emits `submitted`.
ColumnLayout {
    id: selector

    property string label
    property int value: PromptKind.UserOptimize
    readonly property var options: [{
            "label": qsTr("User Prompt Optimize"),
            "value": PromptKind.UserOptimize,
            "name": "user"
        }, {
            "label": qsTr("System Prompt Optimize"),
            "value": PromptKind.SystemOptimize,
            "name": "system"
        }]
    signal submitted

    spacing: 6

    function focusSelector() {
        segments.forceActiveFocus()
    }

    Text {
        Layout.fillWidth: true
        text: selector.label
        color: AppTheme.onSurface
        font.pixelSize: 14
        font.weight: Font.Medium
        elide: Text.ElideRight
    }

    Rectangle {
        id: segments
        objectName: "typeSelector"
        Layout.fillWidth: true
        implicitHeight: 48
        radius: AppTheme.fieldRadius
        color: AppTheme.mix(Qt.rgba(1, 1, 1, 0.55), Qt.rgba(1, 1, 1, 0.05), AppTheme.darkness)
        border.width: activeFocus ? AppTheme.fieldFocusedBorderWidth : 1
        border.color: activeFocus ? AppTheme.primary : AppTheme.fieldBorderColor
        activeFocusOnTab: true
        Accessible.role: Accessible.ComboBox
        Accessible.name: selector.label

        Keys.onLeftPressed: selector.value = PromptKind.UserOptimize
        Keys.onRightPressed: selector.value = PromptKind.SystemOptimize
        Keys.onReturnPressed: selector.submitted()
        Keys.onEnterPressed: selector.submitted()
        Keys.onSpacePressed: selector.value = selector.value === PromptKind.UserOptimize ? PromptKind.SystemOptimize : PromptKind.UserOptimize

        Row {
            anchors.fill: parent
            anchors.margins: 4

            Repeater {
                model: selector.options

                delegate: Rectangle {
                    id: option

                    required property var modelData
                    readonly property bool chosen: selector.value === modelData.value

                    objectName: "typeOption_" + modelData.name
                    width: parent.width / 2
                    height: parent.height
                    radius: AppTheme.fieldRadius - 4
                    color: chosen ? AppTheme.primary : "transparent"

                    Behavior on color {
                        ColorAnimation {
                            duration: 150
                        }
                    }

                    InkRipple {
                        id: ink
                        anchors.fill: parent
                        radius: parent.radius
                        hovered: area.containsMouse && !option.chosen
                        color: AppTheme.primary
                    }

                    Text {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        text: option.modelData.label
                        color: option.chosen ? AppTheme.onPrimary : AppTheme.onSurface
                        font.pixelSize: 14
                        font.weight: option.chosen ? Font.DemiBold : Font.Normal
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        elide: Text.ElideRight
                    }

                    MouseArea {
                        id: area
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onPressed: mouse => ink.press(mouse.x, mouse.y)
                        onReleased: ink.release()
                        onCanceled: ink.release()
                        onClicked: selector.value = option.modelData.value
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Focus

// A glass button naming the current choice, with a chevron that says it opens a list.
GlassCard {
    id: button

    property string icon
    property string label
    signal tapped

    radius: 10
    blurSigma: 15
    // Both buttons share the row equally: their size never follows the label (a long name is cut).
    implicitWidth: 120
    implicitHeight: 40
    Accessible.role: Accessible.Button
    Accessible.name: label
    Keys.onEnterPressed: button.tapped()
    activeFocusOnTab: true
    Keys.onSpacePressed: tapped()
    Keys.onReturnPressed: tapped()

    Item {
        InkRipple {
            id: ink
            anchors.fill: parent
            radius: 10
            hovered: area.containsMouse
            color: AppTheme.primary
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            anchors.topMargin: 10
            anchors.bottomMargin: 10
            spacing: 0

            AppIcon {
                name: button.icon
                size: 18
                color: AppTheme.primary
            }
            Item {
                implicitWidth: 8
            }
            Text {
                objectName: "selectorLabel"
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: button.label
                color: AppTheme.onSurface
                font.pixelSize: 13
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            AppIcon {
                name: "expand_more"
                size: 18
                color: AppTheme.onSurfaceVariant
            }
        }

        FocusRing {
            control: button
            radius: 10
        }

        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: mouse => ink.press(mouse.x, mouse.y)
            onReleased: ink.release()
            onCanceled: ink.release()
            onClicked: button.tapped()
        }
    }
}

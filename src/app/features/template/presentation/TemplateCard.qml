import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Template
import Quorvel.Focus

// One template in the list: the name with its kind badge (and "Built-in" for the seeded ones),
// then the description in two lines at most.
GlassCard {
    id: card

    required property templateEntity record
    signal clicked

    readonly property bool isUserKind: record.kind === PromptKind.UserOptimize

    objectName: "templateCard"
    radius: AppTheme.cardRadius
    leftMargin: AppTheme.cardMarginHorizontal
    rightMargin: AppTheme.cardMarginHorizontal
    topMargin: AppTheme.cardMarginVertical
    bottomMargin: AppTheme.cardMarginVertical
    padding: 16
    blurSigma: 15
    clipContent: false
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: record.name

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()

    Item {
        implicitHeight: column.implicitHeight
        implicitWidth: column.implicitWidth

        FocusRing {
            control: card
            margin: 18
            radius: card.radius + 2
        }

        InkRipple {
            id: ink
            anchors.fill: parent
            anchors.margins: -16
            radius: card.radius
            hovered: area.containsMouse
            color: AppTheme.primary
        }

        ColumnLayout {
            id: column
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Text {
                    objectName: "templateName"
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    textFormat: Text.PlainText
                    text: card.record.name
                    color: AppTheme.onSurface
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                TemplateBadge {
                    objectName: "kindBadge"
                    // The same two words in both languages.
                    text: card.isUserKind ? "User" : "System"
                    tint: card.isUserKind ? AppTheme.primary : AppTheme.secondary
                }
                TemplateBadge {
                    objectName: "builtinBadge"
                    visible: card.record.isBuiltin
                    text: qsTr("Built-in")
                    tint: AppTheme.secondary
                }
                Item {
                    Layout.fillWidth: true
                }
                AppIcon {
                    name: "chevron_right"
                    size: 20
                    color: AppTheme.onSurfaceVariant
                }
            }

            Text {
                objectName: "templateDescription"
                Layout.fillWidth: true
                visible: card.record.description !== ""
                textFormat: Text.PlainText
                text: card.record.description
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 13
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }

        MouseArea {
            id: area
            anchors.fill: parent
            anchors.margins: -16
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: mouse => ink.press(mouse.x, mouse.y)
            onReleased: ink.release()
            onCanceled: ink.release()
            onClicked: card.clicked()
        }

        Rectangle {
            anchors.fill: parent
            anchors.margins: -16
            radius: card.radius
            color: "transparent"
            border.width: 2
            border.color: AppTheme.primary
            visible: card.activeFocus
        }
    }
}

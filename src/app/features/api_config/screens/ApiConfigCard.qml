import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.ApiConfig
import Quorvel.Focus

// One configuration on the list: name with its state badge, the shortened address, the model id
// and the button that toggles the flag. Tapping the card opens it.
Item {
    id: card

    required property apiConfigEntity record
    property bool highlighted: false
    property real margins: 0
    signal tapped
    signal toggleRequested

    objectName: "apiConfigCard_" + record.id
    implicitWidth: glass.implicitWidth
    implicitHeight: glass.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: record.name
    activeFocusOnTab: true
    // As in the list: Space toggles, Return opens.
    Keys.onSpacePressed: toggleRequested()
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()

    FocusRing {
        margin: 2 - card.margins
        radius: AppTheme.cardRadius + 2
    }

    // The whole card is the tap target; the toggle button above it takes its own clicks.
    InkRipple {
        id: ink
        anchors.fill: glass
        anchors.margins: card.margins
        radius: AppTheme.cardRadius
        hovered: area.containsMouse
    }
    MouseArea {
        id: area
        anchors.fill: glass
        anchors.margins: card.margins
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => ink.press(mouse.x, mouse.y)
        onReleased: ink.release()
        onCanceled: ink.release()
        onClicked: card.tapped()
    }
    Rectangle {
        anchors.fill: glass
        anchors.margins: card.margins - 2
        radius: AppTheme.cardRadius + 2
        color: "transparent"
        border.width: 2
        border.color: AppTheme.withAlpha(AppTheme.primary, 0.6)
        visible: card.highlighted
    }

    GlassCard {
        id: glass
        anchors.fill: parent
        radius: AppTheme.cardRadius
        margins: card.margins
        padding: 16
        blurSigma: 15

        ColumnLayout {
            spacing: 6

            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: card.record.name
                    color: AppTheme.onSurface
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    elide: Text.ElideRight
                }
                Rectangle {
                    objectName: "stateBadge"
                    readonly property color tint: card.record.isEnabled ? AppTheme.primary : AppTheme.error
                    implicitWidth: badgeText.implicitWidth + 16
                    implicitHeight: badgeText.implicitHeight + 6
                    radius: height / 2
                    color: AppTheme.withAlpha(tint, 0.12)
                    Text {
                        id: badgeText
                        anchors.centerIn: parent
                        textFormat: Text.PlainText
                        text: card.record.isEnabled ? qsTr("Enabled") : qsTr("Disabled")
                        color: parent.tint
                        font.pixelSize: 12
                        font.weight: Font.Medium
                    }
                }
            }
            Text {
                objectName: "needsApiKey"
                Layout.fillWidth: true
                visible: card.record.needsApiKey
                text: qsTr("Please enter the API key again")
                color: AppTheme.error
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.record.truncatedBaseUrl
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 12
                elide: Text.ElideRight
            }
            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: card.record.modelId
                color: AppTheme.primary
                font.pixelSize: 12
                elide: Text.ElideRight
            }
            Item {
                Layout.fillWidth: true
                implicitHeight: toggle.implicitHeight

                Rectangle {
                    id: toggle
                    objectName: "toggleButton"
                    anchors.right: parent.right
                    implicitWidth: toggleRow.implicitWidth + 20
                    implicitHeight: 34
                    radius: height / 2
                    color: "transparent"
                    Accessible.role: Accessible.Button
                    Accessible.name: toggleText.text
                    activeFocusOnTab: true
                    Keys.onSpacePressed: card.toggleRequested()
                    Keys.onReturnPressed: card.toggleRequested()
                    Keys.onEnterPressed: card.toggleRequested()

                    FocusRing {
                        radius: height / 2
                    }

                    InkRipple {
                        id: toggleInk
                        anchors.fill: parent
                        radius: parent.radius
                        hovered: toggleArea.containsMouse
                        color: AppTheme.primary
                    }
                    Row {
                        id: toggleRow
                        anchors.centerIn: parent
                        spacing: 6
                        AppIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            name: card.record.isEnabled ? "toggle_on" : "toggle_off"
                            size: 20
                            color: AppTheme.primary
                        }
                        Text {
                            id: toggleText
                            anchors.verticalCenter: parent.verticalCenter
                            text: qsTr("Toggle Enabled")
                            color: AppTheme.primary
                            font.pixelSize: 13
                            font.weight: Font.Medium
                        }
                    }
                    MouseArea {
                        id: toggleArea
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onPressed: mouse => toggleInk.press(mouse.x, mouse.y)
                        onReleased: toggleInk.release()
                        onCanceled: toggleInk.release()
                        onClicked: card.toggleRequested()
                    }
                }
            }
        }
    }
}

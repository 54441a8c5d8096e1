import QtQuick
import QtQuick.Controls
import Quorvel.Theme
import Quorvel.Glass

// A form button: filled in `color`, or outlined in it; an icon or, while `busy`, a spinner
// before the text.
Rectangle {
    id: button

    property string text
    property string icon
    property bool outlined: false
    property bool busy: false
    property color tint: AppTheme.primary
    signal clicked

    implicitWidth: row.implicitWidth + 2 * AppTheme.buttonPaddingHorizontal
    implicitHeight: 48
    radius: AppTheme.buttonRadius
    color: outlined ? "transparent" : (enabled ? tint : AppTheme.withAlpha(AppTheme.onSurface, 0.12))
    border.width: outlined ? 1 : 0
    border.color: enabled ? AppTheme.withAlpha(tint, 0.7) : AppTheme.withAlpha(AppTheme.onSurface, 0.12)
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: text

    readonly property color _content: !enabled ? AppTheme.withAlpha(AppTheme.onSurface, 0.38) : outlined ? tint : AppTheme.onPrimary

    InkRipple {
        id: ink
        anchors.fill: parent
        radius: parent.radius
        hovered: area.containsMouse
        color: button._content
    }

    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: parent.radius + 3
        color: "transparent"
        border.width: 2
        border.color: AppTheme.withAlpha(button.tint, 0.5)
        visible: button.activeFocus
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            visible: button.busy
            running: button.busy
            width: 18
            height: 18
            padding: 0
        }
        AppIcon {
            anchors.verticalCenter: parent.verticalCenter
            visible: !button.busy && button.icon !== ""
            name: button.icon
            size: 20
            color: button._content
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            color: button._content
            font.pixelSize: AppTheme.buttonFontSize - 1
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            width: Math.min(implicitWidth, button.width - 2 * AppTheme.buttonPaddingHorizontal - 28)
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        enabled: button.enabled
        cursorShape: Qt.PointingHandCursor
        onPressed: mouse => ink.press(mouse.x, mouse.y)
        onReleased: ink.release()
        onCanceled: ink.release()
        onClicked: button.clicked()
    }

    Keys.onSpacePressed: if (enabled)
        clicked()
    Keys.onReturnPressed: if (enabled)
        clicked()
    Keys.onEnterPressed: if (enabled)
        clicked()
}

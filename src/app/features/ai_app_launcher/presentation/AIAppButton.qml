import QtQuick
import Quorvel.Theme
import Quorvel.AIApp

// A rounded pill for one app: its icon, its name and, when asked for and given an action, a small
// "×" (remove) or "+" (add, in the primary colour) control.
Item {
    id: button

    required property aiAppConfigModel app
    // Functions of no arguments; a control shows only when its action is given.
    property var tapAction: null
    property var removeAction: null
    property var addAction: null
    property bool showRemove: false
    property bool showAdd: false
    // Drawn around the pill, e.g. for the drop target of a drag.
    property bool highlighted: false

    // The pill's press area, for whoever makes the pill draggable.
    readonly property alias pressArea: area
    readonly property bool removeShown: showRemove && typeof removeAction === "function"
    readonly property bool addShown: showAdd && typeof addAction === "function"

    function _run(action) {
        if (typeof action === "function")
            action()
    }

    implicitWidth: row.implicitWidth + 12 + (removeShown || addShown ? 8 : 16)
    implicitHeight: 44
    Accessible.role: Accessible.Button
    Accessible.name: app.name

    Rectangle {
        id: pill
        anchors.fill: parent
        radius: 26
        color: AppTheme.withAlpha(AppTheme.surface, 0.5)
        border.width: button.highlighted ? 2 : 1
        border.color: button.highlighted ? AppTheme.primary : AppTheme.fieldBorderColor
        antialiasing: true
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: button._run(button.tapAction)
    }

    Row {
        id: row
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        AIAppIcon {
            anchors.verticalCenter: parent.verticalCenter
            path: button.app.actualIconPath
        }

        Text {
            objectName: "appName"
            anchors.verticalCenter: parent.verticalCenter
            textFormat: Text.PlainText
            text: button.app.name
            color: AppTheme.onSurface
            font.pixelSize: 14
            font.weight: Font.Medium
        }

        Rectangle {
            objectName: "removeControl"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.removeShown
            width: 22
            height: 22
            radius: 11
            color: removeArea.containsMouse ? AppTheme.withAlpha(AppTheme.error, 0.15) : AppTheme.withAlpha(AppTheme.onSurface, 0.08)

            Text {
                anchors.centerIn: parent
                text: "×"
                color: removeArea.containsMouse ? AppTheme.error : AppTheme.onSurfaceVariant
                font.pixelSize: 16
                font.weight: Font.Medium
            }

            MouseArea {
                id: removeArea
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: button._run(button.removeAction)
            }
        }

        Rectangle {
            objectName: "addControl"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.addShown
            width: 22
            height: 22
            radius: 11
            color: addArea.containsMouse ? AppTheme.primary : AppTheme.withAlpha(AppTheme.primary, 0.15)

            Text {
                anchors.centerIn: parent
                text: "+"
                color: addArea.containsMouse ? AppTheme.onPrimary : AppTheme.primary
                font.pixelSize: 16
                font.weight: Font.Medium
            }

            MouseArea {
                id: addArea
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: button._run(button.addAction)
            }
        }
    }
}

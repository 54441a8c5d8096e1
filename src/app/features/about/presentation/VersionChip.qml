import QtQuick
import QtQuick.Controls
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.About

// The application's version in a small rounded chip: a spinner and "v..." while it is read,
// "v" + the version with a copy icon once known (a tap copies it without the "v"), "vunknown"
// when it cannot be read.
Rectangle {
    id: chip

    readonly property bool known: AppVersion.status === AppVersion.Known
    readonly property string label: AppVersion.status === AppVersion.Loading ? "v..." : known ? "v" + AppVersion.versionName : "vunknown"

    signal copyRequested(string version)

    objectName: "versionChip"
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 32
    radius: height / 2
    color: AppTheme.withAlpha(AppTheme.primary, 0.1)
    border.width: 1
    border.color: AppTheme.withAlpha(AppTheme.primary, 0.3)
    Accessible.role: known ? Accessible.Button : Accessible.StaticText
    Accessible.name: label

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6

        BusyIndicator {
            visible: AppVersion.status === AppVersion.Loading
            running: visible
            width: 14
            height: 14
            padding: 0
            anchors.verticalCenter: parent.verticalCenter
        }

        Text {
            objectName: "versionText"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            color: AppTheme.primary
            font.pixelSize: 13
            font.weight: Font.Medium
        }

        AppIcon {
            visible: chip.known
            anchors.verticalCenter: parent.verticalCenter
            name: "content_copy"
            size: 14
            color: AppTheme.primary
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: chip.known
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.copyRequested(AppVersion.versionName)
    }
}

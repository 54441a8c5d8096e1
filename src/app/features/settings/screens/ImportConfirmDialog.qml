import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Dialogs
import Quorvel.About

// Asks before an import: a centred glass panel at most 400 wide; "Cancel" closes with false,
// "Confirm" with true.
Item {
    id: dialog

    objectName: "importConfirmDialog"
    width: Math.min((parent ? parent.width : 464) - 64, 400)
    height: layout.implicitHeight + 48
    anchors.centerIn: parent

    MouseArea {
        anchors.fill: parent
    }

    GlassPanel {
        anchors.fill: parent
        radius: 20
        blurSigma: 15
        lightOpacity: 0.8
        darkOpacity: 0.5
        borderColor: Qt.rgba(1, 1, 1, 0.15)
    }

    Column {
        id: layout
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 16

        Text {
            width: parent.width
            text: qsTr("Import Data")
            color: AppTheme.onSurface
            font.pixelSize: 18
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "importConfirmText"
            width: parent.width
            text: qsTr("Import will overwrite data with same ID, new data will be appended. Continue?")
            color: AppTheme.onSurface
            font.pixelSize: 15
            lineHeightMode: Text.FixedHeight
            lineHeight: 15 * 1.5
            wrapMode: Text.Wrap
        }

        Row {
            anchors.right: parent.right
            spacing: 8

            DialogButton {
                objectName: "importCancelButton"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Cancel")
                onClicked: AnimatedDialog.close(false)
            }

            FilledButton {
                objectName: "importConfirmButton"
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 40
                text: qsTr("Confirm")
                onClicked: AnimatedDialog.close(true)
            }
        }
    }
}

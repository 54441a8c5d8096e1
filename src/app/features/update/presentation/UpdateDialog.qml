import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Dialogs

// A newer version: its name, its notes, and two ways on. "Remind me in 3 days" postpones this
// version, then closes; "Update" closes first, then hands the download address to the browser
// (only http and https addresses are opened; a failure stays silent). Dismissing it from outside
// postpones nothing. Open it with UpdateDialogs.open.
Item {
    id: dialog

    // The version check: ignore() postpones the shown version, openDownload(url) opens it.
    property var notifier: null
    property string versionName
    property string updateMsg
    property string downloadUrl

    objectName: "updateDialog"
    width: Math.min((parent ? parent.width : 464) - 64, 400)
    height: layout.implicitHeight + 48
    anchors.centerIn: parent

    function _handleIgnore() {
        if (notifier)
            notifier.ignore()
        AnimatedDialog.close("ignore")
    }

    function _handleUpdate() {
        AnimatedDialog.close("update")
        try {
            if (notifier)
                notifier.openDownload(downloadUrl)
        } catch (e) {
            // Opening the browser is best effort.
        }
    }

    // Clicks on the panel stay inside the dialog.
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
            objectName: "updateTitle"
            width: parent.width
            textFormat: Text.PlainText
            text: qsTr("New Version Available: ") + dialog.versionName
            color: AppTheme.onSurface
            font.pixelSize: 18
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }

        Text {
            objectName: "updateMessage"
            width: parent.width
            textFormat: Text.PlainText
            text: dialog.updateMsg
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
                objectName: "remindLaterButton"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Remind me in 3 days")
                onClicked: dialog._handleIgnore()
            }

            FilledButton {
                objectName: "updateButton"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Update")
                onClicked: dialog._handleUpdate()
            }
        }
    }

    component FilledButton: Rectangle {
        id: button

        property string text
        signal clicked

        implicitWidth: label.implicitWidth + 48
        implicitHeight: 40
        radius: height / 2
        color: AppTheme.primary
        Accessible.role: Accessible.Button
        Accessible.name: text

        InkRipple {
            id: ink
            anchors.fill: parent
            radius: button.radius
            color: AppTheme.onPrimary
            hovered: area.containsMouse
        }

        Text {
            id: label
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: button.text
            color: AppTheme.onPrimary
            font.pixelSize: AppTheme.textButtonFontSize
            font.weight: Font.Medium
        }

        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: mouse => ink.press(mouse.x, mouse.y)
            onReleased: ink.release()
            onCanceled: ink.release()
            onClicked: button.clicked()
        }
    }
}

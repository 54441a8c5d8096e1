import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Toast
import Quorvel.About

// The users' WeChat group: a welcome line, the QR picture on a glass card, and "Save QR Code",
// which saves the picture where the user chooses (the pictures folder is proposed).
GlassScaffold {
    id: page

    readonly property bool saving: AboutSectionNotifier.status === QrCodeSaveStatus.Saving

    objectName: "discussionGroupPage"

    // A save ended: "success", "error" or "cancelled", after its notice.
    signal saveEnded(string outcome)

    appBar: GlassAppBar {
        title: qsTr("Join Discussion Group")
    }

    // A written file shows the success notice, a failure the error notice, a cancelled dialog
    // nothing; the button is usable again afterwards.
    function handleSaveQrCode() {
        if (saving)
            return
        AboutSectionNotifier.startSaveQrCode().then(outcome => {
                                                        if (outcome === "success")
                                                            ToastController.showSuccess(qsTr("QR code saved"))
                                                        else if (outcome === "error")
                                                            ToastController.showError(qsTr("Save failed, please check folder permission"))
                                                        AboutSectionNotifier.resetState()
                                                        page.saveEnded(outcome)
                                                    })
    }

    Item {
        Flickable {
            id: list
            anchors.fill: parent
            contentWidth: width
            contentHeight: Math.max(height, column.implicitHeight + 48)
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: column
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(24, (list.height - implicitHeight) / 2)
                width: Math.min(list.width - 48, 480)
                spacing: 28

                Text {
                    width: parent.width
                    text: qsTr("Welcome to join our WeChat discussion group for latest updates, suggestions and feedback.")
                    color: AppTheme.onSurface
                    font.pixelSize: 16
                    lineHeight: 1.6
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }

                GlassCard {
                    anchors.horizontalCenter: parent.horizontalCenter
                    radius: 20
                    padding: 16

                    Item {
                        implicitWidth: 240
                        implicitHeight: 240

                        Image {
                            objectName: "qrCode"
                            anchors.fill: parent
                            source: "qrc:/assets/images/wechat_discussion_group.png"
                            smooth: false
                            fillMode: Image.PreserveAspectFit
                        }
                    }
                }

                FilledButton {
                    objectName: "saveQrButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    icon: "save"
                    busy: page.saving
                    enabled: !page.saving
                    text: qsTr("Save QR Code")
                    onClicked: page.handleSaveQrCode()
                }
            }
        }

        Connections {
            target: ImageSaveFilePicker
            // Opened on the next turn of the event loop unless the request was already answered.
            function onSaveFileRequested() {
                openSaveDialog.start()
            }
            function onPendingChanged() {
                if (!ImageSaveFilePicker.pending)
                    saveDialog.close()
            }
        }

        Timer {
            id: openSaveDialog
            interval: 0
            onTriggered: {
                if (!ImageSaveFilePicker.pending)
                    return
                saveDialog.currentFolder = ImageSaveFilePicker.folder
                saveDialog.selectedFile = String(ImageSaveFilePicker.folder) + "/" + ImageSaveFilePicker.fileName
                saveDialog.open()
            }
        }

        FileDialog {
            id: saveDialog
            fileMode: FileDialog.SaveFile
            defaultSuffix: "png"
            nameFilters: [qsTr("PNG images (*.png)")]
            onAccepted: ImageSaveFilePicker.complete(String(selectedFile))
            onRejected: ImageSaveFilePicker.cancel()
        }
    }
}

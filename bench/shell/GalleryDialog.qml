import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Dialogs

// The dialog the gallery opens: a glass card over the blurred page.
GlassCard {
    width: Math.min(440, parent ? parent.width - 48 : 440)
    radius: AppTheme.dialogRadius
    blurSigma: 20
    padding: 24

    ColumnLayout {
        spacing: 16

        Text {
            Layout.fillWidth: true
            text: qsTr("Import data?")
            color: AppTheme.onSurface
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }

        Text {
            Layout.fillWidth: true
            text: qsTr("The page behind is blurred while the dialog is open; tapping outside closes it.")
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8

            DialogButton {
                text: qsTr("Cancel")
                onClicked: AnimatedDialog.close(false)
            }

            DialogButton {
                text: qsTr("Import")
                onClicked: AnimatedDialog.close(true)
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Bootstrap
import Quorvel.L10n
import Quorvel.Theme

// What the window shows when start-up failed: what failed, the file concerned, what to do, and
// Retry. The settings could not be read, so the language follows the system.
Item {
    id: page

    required property AppInitNotifier initNotifier

    objectName: "startupErrorPage"

    function _advice(failure) {
        switch (failure) {
        case AppInitNotifier.DataInUse:
            return qsTr("Another Quorvel window or quorvel-cli is using the data. Close other Quorvel windows or quorvel-cli, then retry.")
        case AppInitNotifier.DatabaseDamaged:
            return qsTr("The database file is damaged; it was left untouched. Move it elsewhere or restore a copy, then retry. Quorvel will create a new, empty database if none is there.")
        default:
            return qsTr("Check that the data folder can be written and the disk is not full, then retry.")
        }
    }

    Component.onCompleted: {
        if (!Qt.locale().name.startsWith("zh"))
            AppLocalizations.language = AppLanguage.En
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 560)
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: qsTr("Quorvel could not start")
            font.pixelSize: 22
            font.weight: Font.DemiBold
            color: AppTheme.onSurface
            wrapMode: Text.Wrap
        }

        Label {
            objectName: "startupErrorAdvice"
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: page._advice(page.initNotifier.failure)
            font.pixelSize: 15
            color: AppTheme.onSurface
            wrapMode: Text.Wrap
        }

        TextEdit {
            objectName: "startupErrorPath"
            Layout.fillWidth: true
            visible: page.initNotifier.failurePath !== ""
            textFormat: TextEdit.PlainText
            text: page.initNotifier.failurePath
            readOnly: true
            selectByMouse: true
            font.family: "monospace"
            font.pixelSize: 13
            color: AppTheme.onSurfaceVariant
            wrapMode: TextEdit.WrapAnywhere
        }

        TextEdit {
            objectName: "startupErrorDetail"
            Layout.fillWidth: true
            textFormat: TextEdit.PlainText
            text: page.initNotifier.errorMessage
            readOnly: true
            selectByMouse: true
            font.pixelSize: 13
            color: AppTheme.onSurfaceVariant
            wrapMode: TextEdit.Wrap
        }

        Button {
            objectName: "startupRetryButton"
            text: qsTr("Retry")
            highlighted: true
            enabled: page.initNotifier.status === AppInitStatus.Error
            focus: true
            onClicked: page.initNotifier.retry()
            Keys.onReturnPressed: page.initNotifier.retry()
        }
    }
}

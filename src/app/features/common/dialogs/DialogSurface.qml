import QtQuick
import QtQuick.Layouts
import Quorvel.Theme

// The usual dialog body: the surface colour, radius 20, a title, any content and a row of
// buttons on the right. Clicks on it stay inside the dialog.
Rectangle {
    id: surface

    property string title
    default property alias content: body.data
    property alias buttons: buttonRow.data
    property real maximumWidth: 560

    implicitWidth: Math.min(maximumWidth, parent ? parent.width - 80 : maximumWidth)
    implicitHeight: layout.implicitHeight + 48
    width: implicitWidth
    height: implicitHeight
    radius: AppTheme.dialogRadius
    color: AppTheme.surface
    objectName: "dialogSurface"

    MouseArea {
        anchors.fill: parent
    }

    ColumnLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: 24
        spacing: 16

        Text {
            visible: surface.title !== ""
            Layout.fillWidth: true
            textFormat: Text.PlainText
            text: surface.title
            color: AppTheme.onSurface
            font.pixelSize: 22
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            id: body
            Layout.fillWidth: true
            spacing: 12
        }

        RowLayout {
            id: buttonRow
            Layout.alignment: Qt.AlignRight
            spacing: 8
        }
    }
}

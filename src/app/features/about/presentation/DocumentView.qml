import QtQuick
import QtQuick.Controls
import Quorvel.Theme
import Quorvel.About

// A text document of the application's resources: a centred spinner while it loads, then the
// whole text (line height 1.6) in a scroll view with 16 px margins; on failure, centred, the
// failure's text or "Failed to load content".
Item {
    id: view

    property alias source: document.source
    readonly property alias document: document

    DocumentText {
        id: document
    }

    BusyIndicator {
        objectName: "documentSpinner"
        anchors.centerIn: parent
        running: document.status === DocumentText.Loading
        visible: running
    }

    Text {
        objectName: "documentError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 480)
        visible: document.status === DocumentText.Error
        textFormat: Text.PlainText
        text: document.errorMessage !== "" ? document.errorMessage : qsTr("Failed to load content")
        color: AppTheme.onSurfaceVariant
        font.pixelSize: 15
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        visible: document.status === DocumentText.Ready
        contentWidth: width
        contentHeight: body.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.vertical: ScrollBar {}

        Text {
            id: body
            objectName: "documentBody"
            x: Math.max(16, (scroller.width - 760) / 2)
            y: 16
            width: Math.min(scroller.width - 32, 760)
            text: document.text
            textFormat: Text.PlainText
            color: AppTheme.onSurface
            font.pixelSize: 15
            lineHeight: 1.6
            wrapMode: Text.Wrap
        }
    }
}

import QtQuick
import QtQuick.Controls
import Quorvel.Home
import Quorvel.Theme

// A running answer, shown read-only as a list of paragraphs so that only the rows on screen are
// drawn: appending costs the same at 1 KB as at 1 MB (a text editor redraws its whole document
// on every change). Follows `source`'s pieces while `following`, gliding to the end.
ListView {
    id: view

    property alias source: rows.source
    property alias following: rows.following
    readonly property alias rows: rows
    property color textColor: AppTheme.onSurface

    objectName: "streamingText"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // A list view keeps a current row and an (empty) highlight that glides after it at 400 px/s;
    // the first row's estimated place moves while the text scrolls, and that glide alone drew a
    // frame per display refresh. Nothing here is current.
    currentIndex: -1
    highlightFollowsCurrentItem: false
    keyNavigationEnabled: false
    model: StreamingTextModel {
        id: rows
        minimumInterval: 50
        onFlushed: view.scrollToEnd()
    }
    ScrollBar.vertical: ScrollBar {}

    property double _lastScroll: 0

    // Glides to the end in 150 ms. When text comes faster than a glide lasts, each glide would be
    // cut short by the next anyway: the view then jumps, which saves drawing a frame per vsync.
    function scrollToEnd() {
        if (!visible)
            return
        const end = Math.max(originY, originY + contentHeight - height)
        const now = Date.now()
        const sparse = now - _lastScroll >= glide.duration
        _lastScroll = now
        if (Math.abs(contentY - end) < 1)
            return
        if (sparse && !glide.running) {
            glide.to = end
            glide.restart()
        } else {
            glide.stop()
            // Not contentY = end: past the rows laid out so far the view re-estimates their
            // heights over the following frames, which drew up to twice the frames while streaming.
            positionViewAtEnd()
        }
    }

    Connections {
        target: view.Window.window
        function onFrameSwapped() {
            rows.frameDrawn()
        }
    }

    NumberAnimation {
        id: glide
        target: view
        property: "contentY"
        duration: 150
        easing.type: Easing.OutQuad
    }

    delegate: Text {
        required property string line
        required property int index
        width: ListView.view.width
        // An empty paragraph still takes a line.
        text: line === "" ? " " : line
        color: view.textColor
        font.pixelSize: 15
        lineHeight: 1.5
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        topPadding: index === 0 ? 8 : 0
    }
}

import QtQuick
import Quorvel.Home
import QtQuick.Controls
import Quorvel.Theme

// The optimized prompt's editor. While a run streams, each piece is appended to the document
// (never the whole text set again, so a piece costs the same at 1 KB as at 1 MB), the cursor
// stays at the end and the view glides to the bottom; the user cannot type then. Afterwards
// every edit goes to `edited`, and a finished answer replaces the text only while the user has
// left it alone for two seconds.
ScrollView {
    id: root

    required property var engine
    // The user changed the text.
    signal edited(string text)

    readonly property alias editor: editor
    readonly property alias flickable: flick
    readonly property alias userActive: activity.running
    property string _status: ""
    property string _pending: ""
    property bool _programmatic: false

    objectName: "resultEditor"
    clip: true

    function _running(status) {
        return status === "loading" || status === "streaming"
    }

    function _replace(text, keepSelection) {
        const start = editor.selectionStart
        const end = editor.selectionEnd
        _programmatic = true
        editor.text = text
        if (keepSelection)
            editor.select(Math.min(start, editor.length), Math.min(end, editor.length))
        else
            editor.cursorPosition = editor.length
        _programmatic = false
    }

    function _flush() {
        if (_pending === "")
            return
        _programmatic = true
        editor.insert(editor.length, _pending)
        editor.cursorPosition = editor.length
        _programmatic = false
        _pending = ""
        _scrollToBottom()
    }

    function _scrollToBottom() {
        const bottom = Math.max(0, flick.contentHeight - flick.height)
        if (flick.contentY === bottom)
            return
        scroll.to = bottom
        scroll.restart()
    }

    function _userActivity() {
        if (_programmatic || _status === "streaming")
            return
        activity.restart()
    }

    Component.onCompleted: {
        _status = engine.state.statusName
        // Formatting the document counts as a text change; it is not the user's.
        _programmatic = true
        lineHeight.document = editor.textDocument
        _replace(engine.state.optimizedPrompt, false)
    }

    Connections {
        target: root.engine

        function onStateChanged() {
            const next = root.engine.state.statusName
            const previous = root._status
            if (next === previous)
                return
            root._status = next
            if (root._running(next) && !root._running(previous))
                activity.stop()
            if (previous === "streaming") {
                root._flush()
                // A finished answer is taken over unless the user is working on the text.
                if (next === "success" && !activity.running && editor.text !== root.engine.state.optimizedPrompt)
                    root._replace(root.engine.state.optimizedPrompt, true)
            }
        }

        function onPieceAppended(piece) {
            if (root._status !== "streaming")
                return
            root._pending += piece
            Qt.callLater(root._flush)
        }

        function onOptimizedPromptReplaced() {
            const text = root.engine.state.optimizedPrompt
            if (root._running(root._status)) {
                root._pending = ""
                root._replace(text, false)
            } else if (root._status === "success" && !activity.running && editor.text !== text) {
                root._replace(text, true)
            }
        }
    }

    Timer {
        id: activity
        interval: 2000
    }

    NumberAnimation {
        id: scroll
        target: flick
        property: "contentY"
        duration: 150
        easing.type: Easing.OutQuad
    }

    Flickable {
        id: flick
        boundsBehavior: Flickable.StopAtBounds

        TextArea.flickable: TextArea {
            id: editor
            objectName: "resultTextArea"
            readOnly: root._running(root._status)
            color: AppTheme.onSurface
            selectionColor: AppTheme.withAlpha(AppTheme.primary, 0.35)
            selectedTextColor: AppTheme.onSurface
            font.pixelSize: 15
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            selectByMouse: true
            persistentSelection: true
            leftPadding: 0
            rightPadding: 0
            topPadding: 8
            bottomPadding: 8
            background: null
            onTextChanged: {
                if (root._programmatic)
                    return
                root._userActivity()
                root.edited(text)
            }
            onCursorPositionChanged: root._userActivity()
            onSelectionStartChanged: root._userActivity()
            onSelectionEndChanged: root._userActivity()
        }
    }

    TextLineHeight {
        id: lineHeight
        factor: 1.5
    }
}

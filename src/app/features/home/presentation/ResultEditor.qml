import QtQuick
import Quorvel.Home
import Quorvel.Optimization
import QtQuick.Controls
import Quorvel.Theme

// The optimized prompt's editor. While a run streams, each piece is appended to a read-only
// paragraph list that only draws the rows on screen (so a piece costs the same at 1 KB as at
// 1 MB) and glides to the bottom. When the run ends, the whole text moves into the editor with
// the cursor at the end. Afterwards every edit goes to `edited`, and a finished answer replaces
// the text only while the user has left it alone for two seconds. An answer longer than
// `editableLength` stays in the paragraph list, read-only: an editor lays out and keeps its whole
// document, many times the text's own size, and holds up the window while it does.
Item {
    id: root

    // The user changed the text.
    signal edited(string text)

    readonly property alias editor: editor
    readonly property alias flickable: flick
    readonly property alias streamView: stream
    readonly property alias userActive: activity.running
    readonly property bool streaming: _streamShown && stream.following
    readonly property bool tooLongToEdit: _streamShown && !stream.following
    readonly property int editableLength: 512 * 1024
    property int _status: OptimizationStatus.Idle
    property bool _programmatic: false
    property bool _streamShown: false

    objectName: "resultEditor"

    function _running(status) {
        return status === OptimizationStatus.Loading || status === OptimizationStatus.Streaming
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

    function _showStream(text) {
        stream.rows.reset(text)
        stream.following = true
        _streamShown = true
        stream.positionViewAtEnd()
    }

    // The run is over: the text so far becomes editable, cursor and view at its end; a text too
    // long to edit stays where it is.
    function _handOver() {
        stream.following = false
        if (OptimizationNotifier.view.optimizedLength > editableLength) {
            stream.rows.flush()
            _replace("", false)
            return
        }
        _replace(OptimizationNotifier.state.optimizedPrompt, false)
        _streamShown = false
        const later = Qt.callLater
        later(() => flick.contentY = Math.max(0, flick.contentHeight - flick.height))
    }

    // A finished text: in the editor, or read-only in the list when it is too long to edit.
    function _showFinished(text, keepSelection) {
        if (text.length <= editableLength) {
            _streamShown = false
            _replace(text, keepSelection)
            return
        }
        stream.following = false
        stream.rows.reset(text)
        _streamShown = true
        _replace("", false)
    }

    function _userActivity() {
        if (_programmatic || _streamShown)
            return
        activity.restart()
    }

    Component.onCompleted: {
        _status = OptimizationNotifier.view.status
        // Formatting the document counts as a text change; it is not the user's.
        _programmatic = true
        lineHeight.document = editor.textDocument
        _programmatic = false
        if (_running(_status))
            _showStream(OptimizationNotifier.state.optimizedPrompt)
        else
            _showFinished(OptimizationNotifier.state.optimizedPrompt, false)
    }

    Connections {
        target: OptimizationNotifier

        function onViewChanged() {
            // The running time changes every 100 ms and redraws the window: the text that came
            // since the last flush goes on screen in that same frame, and once more half-way to
            // the next tick, so a piece waits at most 50 ms and no frame shows the text alone
            // a moment before the timer's.
            if (root._streamShown) {
                stream.rows.flush()
                halfTick.restart()
            }
            const next = OptimizationNotifier.view.status
            const previous = root._status
            if (next === previous)
                return
            root._status = next
            if (root._running(next) && !root._running(previous)) {
                activity.stop()
                root._showStream(OptimizationNotifier.state.optimizedPrompt)
            } else if (!root._running(next) && root._streamShown) {
                root._handOver()
            }
        }

        function onOptimizedPromptReplaced() {
            const text = OptimizationNotifier.state.optimizedPrompt
            if (root.streaming)
                root._showStream(text)
            else if (root.tooLongToEdit)
                root._showFinished(text, false)
            else if (root._status === OptimizationStatus.Success && !activity.running && editor.text !== text)
                root._showFinished(text, true)
        }
    }

    Timer {
        id: activity
        interval: 2000
    }

    Timer {
        id: halfTick
        interval: 50
        onTriggered: stream.rows.flush()
    }

    StreamingText {
        id: stream
        anchors.fill: parent
        visible: root._streamShown
        source: OptimizationNotifier
        // Flushed on the timer's ticks (above); this is only the fallback without ticks.
        rows.minimumInterval: 100
    }

    ScrollView {
        anchors.fill: parent
        visible: !root._streamShown
        clip: true

        Flickable {
            id: flick
            boundsBehavior: Flickable.StopAtBounds

            TextArea.flickable: TextArea {
                id: editor
                objectName: "resultTextArea"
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
                // Ctrl+C with nothing selected copies the whole result, as the copy button does.
                Keys.onPressed: event => {
                    if (event.matches(StandardKey.Copy) && editor.selectedText === "") {
                        event.accepted = true
                        HomeActions.copyResult()
                    }
                }
                // One blink, the style's delegate: see PromptInput.
                onCursorVisibleChanged: {
                    if (!cursorVisible)
                        return
                    const later = Qt.callLater
                    later(() => editor.cursorVisible = false)
                }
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
    }

    TextLineHeight {
        id: lineHeight
        factor: 1.5
    }
}

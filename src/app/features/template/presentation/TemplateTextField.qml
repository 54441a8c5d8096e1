import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme

// A labelled text field of the template form: one line, or `lines` lines that scroll beyond
// that. The error text, when set, shows under the field and colours its border.
// `submitOnEnter`: Enter (without Shift) emits `submitted` instead of starting a new line.
ColumnLayout {
    id: field

    property string label
    property string placeholder
    property string errorText
    property int lines: 1
    property bool submitOnEnter: lines === 1
    property alias text: editor.text
    readonly property alias editor: editor
    signal submitted

    spacing: 6

    function focusEditor() {
        editor.forceActiveFocus()
    }

    Text {
        Layout.fillWidth: true
        visible: field.label !== ""
        textFormat: Text.PlainText
        text: field.label
        color: AppTheme.onSurface
        font.pixelSize: 14
        font.weight: Font.Medium
        elide: Text.ElideRight
    }

    Rectangle {
        id: frame
        Layout.fillWidth: true
        implicitHeight: field.lines === 1 ? 48 : Math.ceil(metrics.height * field.lines) + 2 * AppTheme.fieldPaddingVertical
        radius: AppTheme.fieldRadius
        color: AppTheme.mix(Qt.rgba(1, 1, 1, 0.55), Qt.rgba(1, 1, 1, 0.05), AppTheme.darkness)
        border.width: editor.activeFocus ? AppTheme.fieldFocusedBorderWidth : 1
        border.color: field.errorText !== "" ? AppTheme.error : (editor.activeFocus ? AppTheme.primary : AppTheme.fieldBorderColor)

        FontMetrics {
            id: metrics
            font: editor.font
        }

        ScrollView {
            id: scroller
            anchors.fill: parent
            anchors.margins: 1
            clip: true

            TextArea {
                id: editor
                objectName: "editor"
                placeholderText: field.placeholder
                placeholderTextColor: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.8)
                color: AppTheme.onSurface
                selectionColor: AppTheme.withAlpha(AppTheme.primary, 0.35)
                selectedTextColor: AppTheme.onSurface
                font.pixelSize: 15
                wrapMode: field.lines === 1 ? TextEdit.NoWrap : TextEdit.Wrap
                textFormat: TextEdit.PlainText
                selectByMouse: true
                leftPadding: AppTheme.fieldPaddingHorizontal - 1
                rightPadding: AppTheme.fieldPaddingHorizontal - 1
                topPadding: field.lines === 1 ? (frame.height - 2 - metrics.height) / 2 : AppTheme.fieldPaddingVertical - 1
                bottomPadding: topPadding
                background: null
                Accessible.name: field.label

                Keys.onPressed: event => {
                    if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                            && (field.submitOnEnter && !(event.modifiers & Qt.ShiftModifier) || field.lines === 1)) {
                        event.accepted = true
                        field.submitted()
                    }
                }
                // One-line fields take no line breaks from a paste either.
                onTextChanged: if (field.lines === 1 && text.indexOf("\n") >= 0)
                                   text = text.replace(/\n/g, " ")
            }
        }
    }

    Text {
        objectName: "errorText"
        Layout.fillWidth: true
        Layout.leftMargin: 12
        visible: field.errorText !== ""
        textFormat: Text.PlainText
        text: field.errorText
        color: AppTheme.error
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}

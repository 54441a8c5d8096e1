import QtQuick
import QtQuick.Controls
import Quorvel.Theme

// A label, a one-line field with its hint, and the field's validation text under it.
Column {
    id: field

    property string label
    property string hint
    // Empty when the text is valid.
    property string errorText
    property alias text: input.text
    readonly property alias input: input

    // Return was pressed in the field.
    signal accepted

    spacing: 8

    Text {
        textFormat: Text.PlainText
        text: field.label
        color: AppTheme.onSurface
        font.pixelSize: 14
        font.weight: Font.Medium
    }

    TextField {
        id: input
        width: field.width
        placeholderText: field.hint
        placeholderTextColor: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.7)
        color: AppTheme.onSurface
        font.pixelSize: 15
        selectByMouse: true
        onAccepted: field.accepted()
        leftPadding: AppTheme.fieldPaddingHorizontal
        rightPadding: AppTheme.fieldPaddingHorizontal
        topPadding: AppTheme.fieldPaddingVertical
        bottomPadding: AppTheme.fieldPaddingVertical
        background: Rectangle {
            radius: AppTheme.fieldRadius
            color: AppTheme.withAlpha(AppTheme.surface, 0.6)
            border.width: input.activeFocus ? AppTheme.fieldFocusedBorderWidth : 1
            border.color: field.errorText !== "" ? AppTheme.error : (input.activeFocus ? AppTheme.primary :
                                                                                         AppTheme.fieldBorderColor)
        }
    }

    Text {
        objectName: "fieldError"
        visible: field.errorText !== ""
        leftPadding: 12
        textFormat: Text.PlainText
        text: field.errorText
        color: AppTheme.error
        font.pixelSize: 12
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme

// A labelled single-line field with its validation message below. `password` hides the text and
// keeps it from being selected, copied or dragged out.
ColumnLayout {
    id: field

    property string label
    property alias text: editor.text
    property alias placeholderText: editor.placeholderText
    property alias input: editor
    property string errorText
    property bool password: false
    property bool readOnlyMask: false
    property Item trailing: null
    // Enter in the field; the form moves on to the next one.
    signal accepted

    spacing: 6

    Text {
        textFormat: Text.PlainText
        text: field.label
        color: AppTheme.onSurfaceVariant
        font.pixelSize: 13
        font.weight: Font.Medium
    }

    TextField {
        id: editor
        objectName: field.objectName + "Input"
        Layout.fillWidth: true
        enabled: !field.readOnlyMask
        echoMode: field.password ? TextInput.Password : TextInput.Normal
        passwordCharacter: "\u2022"
        selectByMouse: !field.password
        persistentSelection: false
        inputMethodHints: field.password ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase : Qt.ImhNone
        color: AppTheme.onSurface
        placeholderTextColor: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.6)
        font.pixelSize: 15
        leftPadding: AppTheme.fieldPaddingHorizontal
        rightPadding: AppTheme.fieldPaddingHorizontal + (field.trailing ? field.trailing.width : 0)
        topPadding: 12
        bottomPadding: 12
        Accessible.name: field.label
        background: Rectangle {
            radius: AppTheme.fieldRadius
            color: AppTheme.withAlpha(AppTheme.surface, editor.enabled ? 0.55 : 0.3)
            border.width: editor.activeFocus ? AppTheme.fieldFocusedBorderWidth : 1
            border.color: field.errorText !== "" ? AppTheme.error : editor.activeFocus ? AppTheme.primary : AppTheme.fieldBorderColor
        }
        onAccepted: field.accepted()
        // Secrets never reach the clipboard, whatever the key binding.
        Keys.onPressed: event => {
            if (field.password && (event.matches(StandardKey.Copy) || event.matches(StandardKey.Cut)))
                event.accepted = true
        }

        Item {
            id: trailingSlot
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            width: field.trailing ? field.trailing.width : 0
            height: field.trailing ? field.trailing.height : 0
        }
    }

    Text {
        objectName: field.objectName + "Error"
        visible: field.errorText !== ""
        Layout.fillWidth: true
        leftPadding: 4
        textFormat: Text.PlainText
        text: field.errorText
        color: AppTheme.error
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }

    onTrailingChanged: if (trailing)
        trailing.parent = trailingSlot
    Component.onCompleted: if (trailing)
        trailing.parent = trailingSlot
}

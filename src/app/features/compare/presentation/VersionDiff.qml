import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.History

// Two versions of the prompt as a diff: the history screen's word and character diff, with its
// colours.
ColumnLayout {
    id: diff

    required property var versions
    property int from: 0
    property int to: Math.max(0, versions.length - 1)

    spacing: 8

    RowLayout {
        spacing: 8
        Text {
            text: qsTr("Changes from")
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 13
        }
        ComboBox {
            objectName: "diffFrom"
            model: diff.versions.map((v, i) => "v" + (i + 1))
            currentIndex: diff.from
            onActivated: index => diff.from = index
        }
        Text {
            text: qsTr("to")
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 13
        }
        ComboBox {
            objectName: "diffTo"
            model: diff.versions.map((v, i) => "v" + (i + 1))
            currentIndex: diff.to
            onActivated: index => diff.to = index
        }
    }

    TextEdit {
        objectName: "diffText"
        Layout.fillWidth: true
        readOnly: true
        selectByMouse: true
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.RichText
        color: AppTheme.onSurface
        font.pixelSize: 14
        text: diff.from < diff.versions.length && diff.to < diff.versions.length
              ? HistoryDiff.toRichText(diff.versions[diff.from], diff.versions[diff.to],
                                       AppTheme.dark ? "#a5e3a9" : "#1b5e20",
                                       AppTheme.dark ? Qt.rgba(0.30, 0.69, 0.31, 0.28) : Qt.rgba(0.30, 0.69, 0.31, 0.22),
                                       AppTheme.dark ? "#ffaba6" : "#b3261e",
                                       AppTheme.dark ? Qt.rgba(0.96, 0.26, 0.21, 0.26) : Qt.rgba(0.96, 0.26, 0.21, 0.16))
              : ""
    }
}

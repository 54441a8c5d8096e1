import QtQuick
import Quorvel.Theme
import Quorvel.Animation

// One strength bar: its label and percentage over a thin bar in its colour. It rises 20 px and
// fades in over 400 ms when created; the percentage follows `value` with a 100 ms smoothing.
Item {
    id: item

    property string label
    property color barColor
    // 0 … 100.
    property real value: 0
    property real shownValue: value
    property real entrance: 0

    readonly property string percentText: Math.trunc(shownValue) + "%"

    implicitHeight: header.height + 6 + 6
    opacity: Curves.easeOut(entrance)
    transform: Translate {
        y: 20 * (1 - Curves.easeOutCubic(item.entrance))
    }

    Behavior on shownValue {
        NumberAnimation {
            duration: 100
        }
    }

    Item {
        id: header
        width: parent.width
        height: Math.max(labelText.implicitHeight, percent.implicitHeight)

        Text {
            id: labelText
            anchors.left: parent.left
            anchors.right: percent.left
            anchors.rightMargin: 8
            text: item.label
            color: AppTheme.onSurface
            font.pixelSize: 14
            font.weight: Font.Medium
            elide: Text.ElideRight
        }

        Text {
            id: percent
            objectName: "percentText"
            anchors.right: parent.right
            text: item.percentText
            color: item.barColor
            font.pixelSize: 14
            font.bold: true
        }
    }

    Rectangle {
        id: track
        anchors.bottom: parent.bottom
        width: parent.width
        height: 6
        radius: 4
        color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.1)

        Rectangle {
            height: parent.height
            width: parent.width * Math.min(1, Math.max(0, item.value / 100))
            radius: 4
            color: item.barColor
        }
    }

    NumberAnimation {
        target: item
        property: "entrance"
        from: 0
        to: 1
        duration: 400
        running: true
    }
}

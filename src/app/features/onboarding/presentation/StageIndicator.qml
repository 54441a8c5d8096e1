import QtQuick
import Quorvel.Theme

// Three bars in a row: bar i is lit (32 × 4, primary) once the stage's position is at least i,
// else short and faint (8 × 4); changes animate over 300 ms.
Item {
    id: indicator

    // 0 problem, 1 upgrade, 2 result, 3 cta.
    property int stage: 0

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight + 32

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8

        Repeater {
            model: 3

            Rectangle {
                required property int index
                readonly property bool lit: indicator.stage >= index

                objectName: "stageBar" + index
                width: lit ? 32 : 8
                height: 4
                radius: 2
                color: lit ? AppTheme.primary : AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.3)

                Behavior on width {
                    NumberAnimation {
                        duration: 300
                    }
                }
                Behavior on color {
                    ColorAnimation {
                        duration: 300
                    }
                }
            }
        }
    }
}

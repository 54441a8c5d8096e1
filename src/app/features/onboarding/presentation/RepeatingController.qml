import QtQuick

// A value that runs from 0 to 1 and back over `duration` each way, for as long as it lives.
QtObject {
    id: controller

    property int duration: 1000
    property real value: 0

    readonly property SequentialAnimation animation: SequentialAnimation {
        running: true
        loops: Animation.Infinite

        NumberAnimation {
            target: controller
            property: "value"
            from: 0
            to: 1
            duration: controller.duration
        }
        NumberAnimation {
            target: controller
            property: "value"
            from: 1
            to: 0
            duration: controller.duration
        }
    }
}

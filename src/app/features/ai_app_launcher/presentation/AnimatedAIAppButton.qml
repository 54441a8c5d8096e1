import QtQuick
import Quorvel.Animation
import Quorvel.AIApp

// An AIAppButton that enters once, when it is created: after `delay` it fades in over 300 ms
// (ease in-out) while it slides down from 0.6 of its height above its place. A button destroyed
// before its delay ends starts nothing; a button that stays never enters again.
Item {
    id: animated

    enum AnimationMode {
        Single, // starts at once
        Multiple // waits index × 100 ms, so a group's buttons appear one after another
    }

    required property aiAppConfigModel app
    property var tapAction: null
    property var removeAction: null
    property var addAction: null
    property bool showRemove: false
    property bool showAdd: false
    property bool highlighted: false
    property int animationMode: AnimatedAIAppButton.Multiple
    // The button's place in its group when it was created.
    property int buttonIndex: 0

    readonly property int delay: animationMode === AnimatedAIAppButton.Multiple ? buttonIndex * 100 : 0
    readonly property int duration: 300
    readonly property alias button: pill
    readonly property bool entering: delayTimer.running || entrance.running
    // 0 before the entrance, 1 after it.
    property real progress: MotionSettings.reduceMotion ? 1 : 0

    implicitWidth: pill.implicitWidth
    implicitHeight: pill.implicitHeight

    AIAppButton {
        id: pill
        width: animated.width
        height: animated.height
        app: animated.app
        tapAction: animated.tapAction
        removeAction: animated.removeAction
        addAction: animated.addAction
        showRemove: animated.showRemove
        showAdd: animated.showAdd
        highlighted: animated.highlighted
        opacity: animated.progress
        transform: Translate {
            y: -0.6 * pill.height * (1 - animated.progress)
        }
    }

    Timer {
        id: delayTimer
        interval: animated.delay
        onTriggered: entrance.start()
    }

    NumberAnimation {
        id: entrance
        target: animated
        property: "progress"
        from: 0
        to: 1
        duration: animated.duration
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0.0, 0.58, 1.0, 1.0, 1.0]
    }

    Component.onCompleted: {
        if (MotionSettings.reduceMotion)
            return
        if (delay > 0)
            delayTimer.start()
        else
            entrance.start()
    }
}

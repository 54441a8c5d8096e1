import QtQuick

// A value that runs from 0 to 1 over `duration`, owned by a screen and listened to by its parts
// (DelayedEntrance, the toasts' countdown). forward() and reverse() run it from where it stands,
// with the time scaled to the distance left; `value` may also be set by hand.
QtObject {
    id: controller

    property real value: 0
    property int duration: 300
    // A running animation's curve (Easing.Linear by default).
    property int easingType: Easing.Linear
    property var easingPoints: []
    readonly property bool running: animation.running
    readonly property bool paused: animation.paused

    // Reached 1 through forward() / 0 through reverse().
    signal completed
    signal dismissed

    function forward(from) {
        if (from !== undefined)
            value = from
        _run(1, duration)
    }

    function reverse(from) {
        if (from !== undefined)
            value = from
        _run(0, duration)
    }

    // Runs to `target` in `ms` milliseconds (the full duration when not given).
    function animateTo(target, ms) {
        _run(target, ms === undefined ? duration * Math.abs(target - value) : ms, true)
    }

    function stop() {
        animation.stop()
    }

    function pause() {
        if (animation.running && !animation.paused)
            animation.pause()
    }

    function resume() {
        if (animation.paused)
            animation.resume()
    }

    function reset() {
        animation.stop()
        value = 0
    }

    function _run(target, ms, exact) {
        animation.stop()
        const span = exact ? ms : ms * Math.abs(target - value)
        if (span <= 0 || value === target) {
            value = target
            _settled(target)
            return
        }
        animation.from = value
        animation.to = target
        animation.duration = Math.max(1, Math.round(span))
        animation.start()
    }

    function _settled(target) {
        if (target >= 1)
            completed()
        else if (target <= 0)
            dismissed()
    }

    readonly property NumberAnimation animation: NumberAnimation {
        target: controller
        property: "value"
        easing.type: controller.easingPoints.length > 0 ? Easing.Bezier : controller.easingType
        easing.bezierCurve: controller.easingPoints
        onFinished: controller._settled(to)
    }
}

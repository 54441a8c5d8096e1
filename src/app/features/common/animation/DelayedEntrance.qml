import QtQuick
import Quorvel.Animation

// Fades its child in while it rises 20 px into place, over the part of `controller`'s run from
// `startFraction` to the end (ease-out cubic). Several entrances on one controller stagger.
Item {
    id: entrance

    // Anything with a 0..1 `value`, usually an AnimationController owned by the screen.
    required property AnimationController controller
    property real startFraction: 0
    default property Item child

    readonly property real progress: Curves.easeOutCubic(
                                         Curves.interval(controller ? controller.value : 1, startFraction, 1.0))
    readonly property real offset: 20 * (1 - progress)

    implicitWidth: child ? child.implicitWidth : 0
    implicitHeight: child ? child.implicitHeight : 0
    opacity: progress
    transform: Translate {
        y: entrance.offset
    }

    function _adopt() {
        if (!child)
            return
        child.parent = entrance
        child.anchors.fill = entrance
    }

    onChildChanged: _adopt()
    Component.onCompleted: _adopt()
}

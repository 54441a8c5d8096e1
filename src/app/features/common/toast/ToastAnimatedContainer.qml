import QtQuick
import Quorvel.Animation

// Places one notice 16 px below the top edge and moves it: in from 100 px above with a slight
// overshoot (400 ms), out upwards (400 ms), and up or back when swiped.
Item {
    id: container

    property var request: null
    property bool exiting: false
    property bool reduceMotion: false
    property real topInset: 0

    // Slide and fade values (0 hidden … 1 in place), the vertical drag offset.
    property real slide: 0
    property real fade: 0
    property real dragOffset: 0
    property bool dragged: false
    property bool dismissing: false
    // Swiped away: it already left the screen and needs no exit of its own.
    property bool swipedAway: false

    readonly property real dragOpacity: dragged || dismissing
                                        ? Math.max(0.3, Math.min(1, 1 - Math.abs(dragOffset) / 200)) : 1
    readonly property alias content: content
    readonly property alias dragArea: dragArea

    // The swipe took the notice away: the controller should drop it.
    signal dismissRequested(var request)
    signal exitCompleted

    x: 16
    y: topInset + 16
    width: parent ? parent.width - 32 : 0
    height: content.implicitHeight
    opacity: fade * dragOpacity
    transform: Translate {
        y: (container.slide - 1) * 100 + container.dragOffset
    }

    function _dismissWithAnimation() {
        if (dismissing)
            return
        dismissing = true
        snapBack.stop()
        swipeAway.start()
        fadeOut.from = fade
        fadeOut.duration = Math.max(1, Math.round(400 * fade))
        fadeOut.start()
    }

    function _snapBack() {
        snapBack.from = dragOffset
        snapBack.start()
    }

    Component.onCompleted: entrance.start()

    onExitingChanged: {
        if (!exiting)
            return
        entrance.stop()
        snapBack.stop()
        dragged = false
        exitSlide.from = slide
        exitSlide.duration = Math.max(1, Math.round(400 * Math.min(1, slide)))
        exitFade.from = fade
        exitFade.duration = Math.max(1, Math.round(400 * fade))
        exitOffset.from = dragOffset
        exitAnimation.start()
    }

    ToastContent {
        id: content
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(container.parent ? container.parent.width * 0.95 : 0, container.width)
        request: container.request
        exiting: container.exiting
        reduceMotion: container.reduceMotion
        held: dragArea.pressed
        z: 1

        VerticalDragArea {
            id: dragArea
            anchors.fill: parent
            z: -1
            enabled: !container.exiting && !container.dismissing

            onDragStarted: container.dragged = true
            onDragUpdated: delta => {
                               if (!container.dragged)
                                   return
                               container.dragOffset = Math.max(-200, Math.min(20, container.dragOffset + delta))
                           }
            onDragEnded: velocity => {
                             if (!container.dragged || container.exiting)
                                 return
                             if (container.dragOffset < -50 || velocity < -500)
                                 container._dismissWithAnimation()
                             else
                                 container._snapBack()
                             container.dragged = false
                         }
        }
    }

    ParallelAnimation {
        id: entrance
        NumberAnimation {
            target: container
            property: "slide"
            from: 0
            to: 1
            duration: 400
            easing.type: Easing.Bezier
            easing.bezierCurve: Curves.easeOutBackPoints
        }
        NumberAnimation {
            target: container
            property: "fade"
            from: 0
            to: 1
            duration: 400
            easing.type: Easing.Bezier
            easing.bezierCurve: Curves.easeOutPoints
        }
    }

    // The entrance run backwards with ease-out: it rises 100 px while it fades.
    ParallelAnimation {
        id: exitAnimation
        NumberAnimation {
            id: exitSlide
            target: container
            property: "slide"
            to: 0
            easing.type: Easing.Bezier
            easing.bezierCurve: Curves.easeInPoints
        }
        NumberAnimation {
            id: exitFade
            target: container
            property: "fade"
            to: 0
            easing.type: Easing.Bezier
            easing.bezierCurve: Curves.easeInPoints
        }
        NumberAnimation {
            id: exitOffset
            target: container
            property: "dragOffset"
            to: 0
            duration: 200
            easing.type: Easing.Bezier
            easing.bezierCurve: Curves.easeOutPoints
        }
        onFinished: container.exitCompleted()
    }

    NumberAnimation {
        id: snapBack
        target: container
        property: "dragOffset"
        to: 0
        duration: 200
        easing.type: Easing.Bezier
        easing.bezierCurve: Curves.easeOutPoints
    }

    NumberAnimation {
        id: swipeAway
        target: container
        property: "dragOffset"
        to: -300
        duration: 200
        easing.type: Easing.Bezier
        easing.bezierCurve: Curves.easeOutPoints
        onFinished: {
            container.swipedAway = true
            container.dismissRequested(container.request)
        }
    }

    NumberAnimation {
        id: fadeOut
        target: container
        property: "fade"
        to: 0
        easing.type: Easing.Bezier
        easing.bezierCurve: Curves.easeInPoints
    }
}

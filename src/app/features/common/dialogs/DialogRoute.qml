import QtQuick
import Quorvel.Animation
import Quorvel.Focus

// One open dialog: the transparent barrier and the dialog's content with its transition. While it
// is open it keeps the keyboard: focus starts on its first control and Tab stays inside it.
FocusScope {
    id: route

    property Component contentComponent
    property var closedCallback: null
    // Initial properties of the content.
    property var contentProperties: ({})
    // The route's animation value: 0 closed … 1 open, linear over 300 ms each way.
    property real progress: 0
    property bool closing: false
    readonly property real curved: closing ? Curves.easeInCubic(progress) : Curves.easeOutCubic(progress)
    readonly property Item content: _content

    property Item _content: null

    // The close animation ended; the host removes the route.
    signal finished

    anchors.fill: parent
    objectName: "dialogRoute"

    function open() {
        KeyboardNavigation.enterModal(route)
        _content = contentComponent.createObject(container, contentProperties)
        if (_content && !_content.anchors.fill && !_content.anchors.centerIn)
            _content.anchors.centerIn = container
        // A dialog that put focus somewhere of its own (a search field) keeps it.
        if (Window.activeFocusItem === route)
            KeyboardNavigation.focusFirst(route)
        animation.from = 0
        animation.to = 1
        animation.duration = 300
        animation.start()
    }

    function close(value) {
        if (closing)
            return
        closing = true
        KeyboardNavigation.leaveModal(route)
        // The caller learns the outcome at once; the dialog still animates away.
        const callback = closedCallback
        if (typeof callback === "function")
            callback(value)
        animation.stop()
        animation.from = progress
        animation.to = 0
        animation.duration = Math.max(1, Math.round(300 * progress))
        animation.start()
    }

    Keys.onEscapePressed: close(undefined)

    MouseArea {
        id: barrier
        objectName: "dialogBarrier"
        anchors.fill: parent
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Dismiss")
        onClicked: mouse => {
                       const inside = route._content
                       && route._content.contains(route._content.mapFromItem(barrier, mouse.x, mouse.y))
                       if (!inside)
                           route.close(undefined)
                   }
        // Keeps the wheel from scrolling the page behind.
        onWheel: wheel => wheel.accepted = true
    }

    Item {
        id: container
        anchors.fill: parent
        opacity: route.curved
        scale: 0.6 + 0.4 * route.curved
        transform: Translate {
            y: (1 - route.curved) * 0.1 * container.height
        }
    }

    NumberAnimation {
        id: animation
        target: route
        property: "progress"
        onFinished: {
            if (route.closing)
                route.finished()
        }
    }
}

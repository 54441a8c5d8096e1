import QtQuick

// Lays the toast overlay over its child (the routed pages): the controller's current notice
// shows on top of every screen; swiping it away dismisses it in the controller.
//
//   ToastHost { controller: ToastController; AppNavigator { … } }
Item {
    id: host

    property var controller: null
    property bool reduceMotion: false
    default property Item child
    readonly property alias overlay: overlay

    objectName: "toastHost"

    function _adopt() {
        if (!child)
            return
        child.parent = childSlot
        child.anchors.fill = childSlot
    }

    onChildChanged: _adopt()
    Component.onCompleted: _adopt()

    Item {
        id: childSlot
        anchors.fill: parent
    }

    ToastOverlay {
        id: overlay
        objectName: "toastOverlay"
        anchors.fill: parent
        controller: host.controller
        reduceMotion: host.reduceMotion
    }
}

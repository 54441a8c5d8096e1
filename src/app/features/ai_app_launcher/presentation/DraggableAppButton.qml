import QtQuick
import Quorvel.AIApp

// A pill of the enabled group: "×" disables its app; a press of 500 ms starts dragging it (see
// EnabledAppsSection); Ctrl+Left / Ctrl+Right move it one place while it has the focus.
AnimatedAIAppButton {
    id: draggable

    required property int index
    required property string appId
    required property int createdIndex
    // The EnabledAppsSection that owns the pill.
    required property var group

    readonly property bool isAppPill: true

    objectName: "enabledApp_" + app.name
    app: group.pills.appsById[appId]
    buttonIndex: createdIndex
    showRemove: true
    removeAction: () => group.removeApp(appId)
    tapAction: () => {}
    highlighted: group.dropIndex === index
    activeFocusOnTab: true
    // The place it left while it is dragged.
    opacity: group.dragIndex === index ? 0.3 : 1

    Keys.onPressed: event => {
                        if (!(event.modifiers & Qt.ControlModifier))
                            return
                        if (event.key === Qt.Key_Left) {
                            group.moveByKey(index, index - 1)
                            event.accepted = true
                        } else if (event.key === Qt.Key_Right) {
                            group.moveByKey(index, index + 1)
                            event.accepted = true
                        }
                    }

    Rectangle {
        // Focus ring.
        anchors.fill: parent
        anchors.margins: -3
        radius: 26
        color: "transparent"
        border.width: 2
        border.color: draggable.group.focusColor
        visible: draggable.activeFocus
    }

    Connections {
        target: draggable.button.pressArea

        function onPressAndHold(mouse) {
            draggable.button.pressArea.preventStealing = true
            draggable.forceActiveFocus()
            draggable.group.startDrag(draggable.index, draggable.button.pressArea.mapToItem(draggable.group.dragSpace, mouse.x, mouse.y),
                                        Qt.point(mouse.x, mouse.y))
        }

        function onPositionChanged(mouse) {
            if (draggable.group.dragIndex === draggable.index)
                draggable.group.moveDrag(draggable.button.pressArea.mapToItem(draggable.group.dragSpace, mouse.x, mouse.y))
        }

        function onReleased() {
            draggable.button.pressArea.preventStealing = false
            if (draggable.group.dragIndex === draggable.index)
                draggable.group.endDrag()
        }

        function onCanceled() {
            draggable.button.pressArea.preventStealing = false
            if (draggable.group.dragIndex === draggable.index)
                draggable.group.endDrag()
        }
    }

    Component.onCompleted: button.pressArea.pressAndHoldInterval = 500
}

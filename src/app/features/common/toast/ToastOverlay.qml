import QtQuick

// Shows the controller's current notice above the page. It keeps the notice on screen
// (entering) and one that is animating away (exiting): a new notice with the same text takes the
// old one's place without any animation; otherwise the old one leaves while the new one enters.
Item {
    id: overlay

    property var controller: null
    property bool reduceMotion: false
    property real topInset: 0

    property Item entering: null
    property Item exiting: null
    property var _current: null

    function _snapshot() {
        if (!controller || !controller.hasCurrent)
            return null
        const request = controller.current
        return {
            "id": request.id,
            "hasId": request.hasId,
            "type": request.type,
            "message": request.message,
            "durationMs": request.durationMs,
            "progress": request.progress,
            "hasPrimaryAction": request.hasPrimaryAction,
            "primaryActionLabel": request.primaryActionLabel,
            "gadget": request
        }
    }

    function sync() {
        const next = _snapshot()
        const previous = _current
        _current = next
        const oldText = previous ? previous.message : null
        const newText = next ? next.message : null
        if (oldText === newText) {
            if (!next)
                return
            if (entering && !entering.swipedAway) {
                entering.request = next
                return
            }
            // The one with this text was swiped away: the next one comes in afresh.
            _retire(entering)
            entering = _enter(next)
            return
        }
        if (previous)
            _retire(entering)
        else
            _drop(exiting)
        entering = next ? _enter(next) : null
    }

    function _enter(request) {
        return containerComponent.createObject(overlay, {
                                                   "request": request,
                                                   "objectName": "enter_" + request.message
                                               })
    }

    function _retire(item) {
        if (!item)
            return
        if (entering === item)
            entering = null
        _drop(exiting)
        if (item.swipedAway) {
            item.destroy()
            return
        }
        exiting = item
        item.objectName = "exit_" + item.request.message
        item.exiting = true
    }

    function _drop(item) {
        if (!item)
            return
        if (exiting === item)
            exiting = null
        item.destroy()
    }

    onControllerChanged: sync()

    Connections {
        target: overlay.controller

        function onStateChanged() {
            overlay.sync()
        }
    }

    Component {
        id: containerComponent

        ToastAnimatedContainer {
            id: notice
            reduceMotion: overlay.reduceMotion
            topInset: overlay.topInset
            onExitCompleted: {
                if (overlay.exiting === notice)
                    overlay.exiting = null
                notice.destroy()
            }
            onDismissRequested: request => {
                                    // Only while it is still the notice on screen: the timer may
                                    // have moved on in the meantime.
                                    if (overlay.entering === notice && overlay.controller)
                                        overlay.controller.dismissToast(request.hasId ? request.id : undefined)
                                }
        }
    }
}

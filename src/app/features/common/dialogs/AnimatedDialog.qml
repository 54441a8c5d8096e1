pragma Singleton

import QtQuick

// Opens the application's dialogs with one transition: over 300 ms the dialog fades in, grows
// from 0.6 and rises from a tenth of its height below, while the page behind blurs (Gaussian
// sigma 4 at the end). The barrier is transparent; tapping outside the dialog, or Escape, closes
// it with no value.
//
//   AnimatedDialog.show(someItem, confirmComponent, function (result) {
//       if (result === true) deleteTheThing()      // undefined when dismissed from outside
//   })
//   // inside confirmComponent: AnimatedDialog.close(true)
//
// `properties`, when given, are the dialog's initial properties.
// show() returns the dialog (with close(value)); `onClosed` runs once, as soon as the dialog
// starts to close. The dialog goes over the page of the nearest DialogHost above `context`
// (the application root has one), and is centred there unless it anchors itself.
QtObject {
    id: dialogs

    property var _hosts: []

    function show(context, component, onClosed, properties) {
        const host = _hostFor(context)
        if (!host) {
            console.warn("AnimatedDialog: no place to show a dialog from", context)
            return null
        }
        return host.open(component, onClosed, properties)
    }

    // Closes the dialog opened last with `value`.
    function close(value) {
        for (let i = _hosts.length - 1; i >= 0; --i) {
            if (_hosts[i].closeTop(value))
                return true
        }
        return false
    }

    readonly property bool anyOpen: {
        for (let i = 0; i < _hosts.length; ++i) {
            if (_hosts[i].openCount > 0)
                return true
        }
        return false
    }

    function _register(host) {
        _hosts = _hosts.concat([host])
    }

    function _unregister(host) {
        _hosts = _hosts.filter(h => h !== host)
    }

    function _hostFor(item) {
        let top = null
        for (let node = item; node; node = node.parent) {
            if (node.animatedDialogHost === true)
                return node
            top = node
        }
        if (!top)
            return null
        // No host above: one that covers the window's root, without a page to blur.
        return _fallbackHost.createObject(top, {
                                              "width": Qt.binding(() => top.width),
                                              "height": Qt.binding(() => top.height),
                                              "z": 1000
                                          })
    }

    property Component _fallbackHost: Component {
        DialogHost {}
    }
}

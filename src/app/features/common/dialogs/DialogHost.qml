import QtQuick
import Qt5Compat.GraphicalEffects

// The place where AnimatedDialog opens dialogs: over its `page` (the routed screens), which it
// blurs while a dialog is open. Glass cards inside a dialog blur this page as their backdrop.
Item {
    id: host

    readonly property bool animatedDialogHost: true
    default property Item page
    readonly property int openCount: _routes.length
    // The route animation of the dialog on top (0 closed … 1 open); the page blur follows it.
    readonly property real blurProgress: {
        let value = 0
        for (let i = 0; i < _routes.length; ++i)
            value = Math.max(value, _routes[i].progress)
        return value
    }
    readonly property real blurSigma: 4 * blurProgress

    property var _routes: []

    function open(component, onClosed, properties) {
        const route = routeComponent.createObject(routeLayer, {
                                                      "contentComponent": component,
                                                      "closedCallback": onClosed || null,
                                                      "contentProperties": properties || {}
                                                  })
        _routes = _routes.concat([route])
        route.finished.connect(() => {
                                   _routes = _routes.filter(r => r !== route)
                                   route.destroy()
                               })
        route.open()
        return route
    }

    function closeTop(value) {
        for (let i = _routes.length - 1; i >= 0; --i) {
            if (!_routes[i].closing) {
                _routes[i].close(value)
                return true
            }
        }
        return false
    }

    Component.onCompleted: {
        AnimatedDialog._register(host)
        if (page) {
            page.parent = pageSlot
            page.anchors.fill = pageSlot
        }
    }
    Component.onDestruction: AnimatedDialog._unregister(host)
    onPageChanged: {
        if (page) {
            page.parent = pageSlot
            page.anchors.fill = pageSlot
        }
    }

    Item {
        id: pageSlot
        anchors.fill: parent
    }

    ShaderEffectSource {
        id: pageSnapshot
        anchors.fill: parent
        visible: false
        live: true
        sourceItem: host.blurProgress > 0 ? pageSlot : null
        hideSource: host.blurProgress > 0
    }

    GaussianBlur {
        objectName: "dialogPageBlur"
        anchors.fill: parent
        visible: host.blurProgress > 0
        source: pageSnapshot
        deviation: host.blurSigma
        radius: 12
        samples: 25
        transparentBorder: false
    }

    Item {
        id: routeLayer
        anchors.fill: parent
        // Glass inside a dialog frosts the page, not itself.
        readonly property Item glassBackdrop: pageSlot
    }

    Component {
        id: routeComponent
        DialogRoute {}
    }
}

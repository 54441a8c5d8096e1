import QtQuick
import Quorvel.Glass
import Quorvel.Animation

// A glass card (radius 12, padding 16) that rises 30 px into place (ease-out cubic) and fades in
// (ease-out) over 400 ms the first time it shows.
GlassCard {
    id: card

    // 0 before the entrance … 1 in place.
    property real entrance: 0

    radius: 12
    padding: 16
    opacity: Curves.easeOut(entrance)
    transform: Translate {
        y: 30 * (1 - Curves.easeOutCubic(card.entrance))
    }

    function _enter() {
        if (visible && entrance === 0 && !_enterAnimation.running)
            _enterAnimation.start()
    }

    onVisibleChanged: _enter()
    Component.onCompleted: _enter()

    // Not a child: a glass card adopts its one child item.
    readonly property NumberAnimation _enterAnimation: NumberAnimation {
        target: card
        property: "entrance"
        from: 0
        to: 1
        duration: 400
    }
}

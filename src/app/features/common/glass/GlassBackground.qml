import QtQuick
import Quorvel.Glass
import Quorvel.Theme

// The page background: a solid base and three soft coloured glows (their colours follow the
// theme), with the child on top. Glass panels inside sample the base and glows as their backdrop.
Item {
    id: background

    default property Item child
    // Read by the glass panels below (BackdropRegion): what lies behind them.
    readonly property Item glassBackdrop: backdropLayer
    // Glows far wider than any panel's blur: panels show them unblurred (BackdropBlur).
    readonly property bool glassBackdropSmooth: true

    // Light and dark values of the base and the three glows, blended while the theme changes.
    readonly property real darkness: AppTheme.darkness
    readonly property color baseColor: AppTheme.mix("#F5F7FA", "#080810", darkness)

    GlowField {
        id: backdropLayer
        objectName: "glassBase"
        anchors.fill: parent
        color: background.baseColor
        glows: [{
                "color": AppTheme.mix("#F3C4FB", "#E040FB", background.darkness),
                "strength": 0.7 + (0.6 - 0.7) * background.darkness,
                "radius": 1.0 + (0.8 - 1.0) * background.darkness,
                "alignX": -0.8,
                "alignY": -1.0
            }, {
                "color": AppTheme.mix("#D4C4FB", "#5C3FE6", background.darkness),
                "strength": 0.6 + (0.55 - 0.6) * background.darkness,
                "radius": 1.2 + (0.9 - 1.2) * background.darkness,
                "alignX": -0.6,
                "alignY": -0.5
            }, {
                "color": AppTheme.mix("#B2EBF2", "#00BCD4", background.darkness),
                "strength": 0.5 + (0.4 - 0.5) * background.darkness,
                "radius": 0.8 + (0.6 - 0.8) * background.darkness,
                "alignX": -1.0,
                "alignY": -0.2
            }]
    }

    Item {
        id: contentLayer
        anchors.fill: parent
    }

    function _adopt() {
        if (!child)
            return
        child.parent = contentLayer
        child.anchors.fill = contentLayer
    }

    onChildChanged: _adopt()
    Component.onCompleted: _adopt()
}

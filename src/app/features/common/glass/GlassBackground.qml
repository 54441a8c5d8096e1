import QtQuick
import Quorvel.Theme

// The page background: a solid base and three soft coloured glows (their colours follow the
// theme), with the child on top. Glass panels inside sample the base and glows as their backdrop.
Item {
    id: background

    default property Item child
    // Read by the glass panels below (BackdropRegion): the layer they blur.
    readonly property Item glassBackdrop: backdropLayer

    // Light and dark values of the base and the three glows, blended while the theme changes.
    readonly property real darkness: AppTheme.darkness
    readonly property color baseColor: AppTheme.mix("#F5F7FA", "#080810", darkness)

    Item {
        id: backdropLayer
        objectName: "glassBackdropLayer"
        anchors.fill: parent
        // Drawn once into a texture (again only when the theme or the size changes): every frame
        // and every glass panel's sample then cost one textured quad instead of four gradients.
        layer.enabled: true
        // No mipmaps: the texture is drawn every frame at its own size, and on a software
        // rasteriser trilinear sampling of the whole window doubles that frame's cost.
        layer.smooth: true

        Rectangle {
            objectName: "glassBase"
            anchors.fill: parent
            color: background.baseColor
        }

        GlassGlow {
            objectName: "glow1"
            anchors.fill: parent
            alignX: -0.8
            alignY: -1.0
            color: AppTheme.mix("#F3C4FB", "#E040FB", background.darkness)
            strength: 0.7 + (0.6 - 0.7) * background.darkness
            radius: 1.0 + (0.8 - 1.0) * background.darkness
        }

        GlassGlow {
            objectName: "glow2"
            anchors.fill: parent
            alignX: -0.6
            alignY: -0.5
            color: AppTheme.mix("#D4C4FB", "#5C3FE6", background.darkness)
            strength: 0.6 + (0.55 - 0.6) * background.darkness
            radius: 1.2 + (0.9 - 1.2) * background.darkness
        }

        GlassGlow {
            objectName: "glow3"
            anchors.fill: parent
            alignX: -1.0
            alignY: -0.2
            color: AppTheme.mix("#B2EBF2", "#00BCD4", background.darkness)
            strength: 0.5 + (0.4 - 0.5) * background.darkness
            radius: 0.8 + (0.6 - 0.8) * background.darkness
        }
    }

    Item {
        id: contentLayer
        anchors.fill: parent
    }

    // The background blurred with `sigma`, made on first request and kept: glass panels on this
    // background show their part of it (BackdropBlur) instead of blurring it again.
    function blurredBackdrop(sigma) {
        const key = "sigma" + sigma
        if (!_blurred[key])
            _blurred[key] = sharedBlur.createObject(background, {
                                                        "sigma": sigma
                                                    })
        return _blurred[key]
    }

    property var _blurred: ({})

    Component {
        id: sharedBlur

        BackdropBlurLayer {
            source: backdropLayer
            cached: true
        }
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

import QtQuick
import QtQuick.Shapes

// One soft radial glow over the whole area: `color` at `strength` in the centre, fading to
// transparent at `radius` × the shorter side. The centre is in alignment coordinates
// (-1,-1 top left … 1,1 bottom right).
Shape {
    id: glow

    property color color
    property real strength: 1
    property real radius: 1
    property real alignX: 0
    property real alignY: 0

    readonly property real centreX: (alignX + 1) / 2 * width
    readonly property real centreY: (alignY + 1) / 2 * height

    ShapePath {
        strokeWidth: -1
        fillGradient: RadialGradient {
            centerX: glow.centreX
            centerY: glow.centreY
            centerRadius: glow.radius * Math.min(glow.width, glow.height)
            focalX: glow.centreX
            focalY: glow.centreY
            focalRadius: 0
            GradientStop {
                position: 0
                color: Qt.rgba(glow.color.r, glow.color.g, glow.color.b, glow.strength)
            }
            GradientStop {
                position: 1
                color: Qt.rgba(glow.color.r, glow.color.g, glow.color.b, 0)
            }
        }
        startX: 0
        startY: 0
        PathLine { x: glow.width; y: 0 }
        PathLine { x: glow.width; y: glow.height }
        PathLine { x: 0; y: glow.height }
        PathLine { x: 0; y: 0 }
    }
}

import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvel.Theme

// Touch feedback for a tappable surface: a hover tint, and on press an ink circle that spreads
// from the pointer and fades after release, clipped to `radius`. Drive it from a MouseArea:
//   onPressed: (mouse) => ink.press(mouse.x, mouse.y); onReleased: ink.release(); onCanceled: ink.release()
Item {
    id: ink

    property real radius: 16
    property color color: AppTheme.onSurface
    property bool hovered: false
    readonly property bool pressed: _held !== null

    property var _held: null
    property int _splashes: 0

    function press(x, y) {
        release()
        _held = splash.createObject(splashLayer, {
                                        "centreX": x,
                                        "centreY": y,
                                        "targetRadius": _farthestCorner(x, y)
                                    })
    }

    function release() {
        if (_held)
            _held.fadeOut()
        _held = null
    }

    function _farthestCorner(x, y) {
        const dx = Math.max(x, width - x)
        const dy = Math.max(y, height - y)
        return Math.sqrt(dx * dx + dy * dy)
    }

    Rectangle {
        anchors.fill: parent
        radius: ink.radius
        color: ink.color
        opacity: ink.pressed ? 0.1 : ink.hovered ? 0.08 : 0
        Behavior on opacity {
            NumberAnimation {
                duration: 150
            }
        }
    }

    Item {
        id: splashLayer
        anchors.fill: parent
        visible: ink._splashes > 0
        layer.enabled: visible
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: splashLayer.width
                height: splashLayer.height
                radius: ink.radius
            }
        }
    }

    Component {
        id: splash

        Rectangle {
            id: circle

            property real centreX
            property real centreY
            property real targetRadius
            property real grow: 0

            x: centreX - width / 2
            y: centreY - height / 2
            width: 2 * targetRadius * (0.1 + 0.9 * grow)
            height: width
            radius: width / 2
            color: ink.color
            opacity: 0.12

            function fadeOut() {
                fade.start()
            }

            Component.onCompleted: {
                ink._splashes += 1
                spread.start()
            }
            Component.onDestruction: ink._splashes -= 1

            NumberAnimation {
                id: spread
                target: circle
                property: "grow"
                to: 1
                duration: 300
                easing.type: Easing.OutCubic
            }

            SequentialAnimation {
                id: fade
                NumberAnimation {
                    target: circle
                    property: "opacity"
                    to: 0
                    duration: 300
                }
                ScriptAction {
                    script: circle.destroy()
                }
            }
        }
    }
}

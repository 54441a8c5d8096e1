import QtQuick
import Quorvel.Glass
import Quorvel.Theme
import Qt5Compat.GraphicalEffects

// What lies behind this item on its backdrop, Gaussian-blurred with `sigma` and clipped to a
// rounded rectangle, every frame the backdrop changes. A page background holds only glows far
// wider than any blur (it says so with `glassBackdropSmooth`): blurred it would look the same, so
// the panel leaves it as it is and lets it show through, which costs no texture and no pass.
Item {
    id: blur

    property Item backdrop: null
    property real sigma: 20
    property real radius: 16
    readonly property bool active: region.effectiveBackdrop !== null && !smoothBackdrop && region.inWindow && sigma > 0
                                   && width > 0 && height > 0
    readonly property alias effectiveBackdrop: region.effectiveBackdrop
    readonly property bool smoothBackdrop: region.backdropSmooth

    BackdropRegion {
        id: region
        anchors.fill: parent
        backdrop: blur.backdrop
        // Three sigmas around the panel, for the blur to see the neighbourhood.
        margin: Math.ceil(blur.sigma * 3)
    }

    // Built only while it blurs: over a page background it never does, and its effects would
    // cost objects and shader compiles at start-up for nothing.
    Loader {
        anchors.fill: parent
        active: blur.active
        sourceComponent: Item {
            // The neighbourhood blurred, then this panel's part of it.
            BackdropBlurLayer {
                id: own
                source: region.effectiveBackdrop
                sourceRect: region.sourceRect
                sigma: blur.sigma
            }

            ShaderEffectSource {
                id: ownPart
                visible: false
                live: true
                sourceItem: own.output
                sourceRect: Qt.rect(region.innerRect.x / own.downsample, region.innerRect.y / own.downsample,
                                    region.innerRect.width / own.downsample, region.innerRect.height / own.downsample)
                width: blur.width
                height: blur.height
                smooth: true
            }

            Rectangle {
                id: shape
                visible: false
                anchors.fill: parent
                radius: blur.radius
                antialiasing: true
            }

            OpacityMask {
                objectName: "backdropBlurMask"
                anchors.fill: parent
                source: ownPart
                maskSource: shape
            }
        }
    }
}

import QtQuick
import Quorvel.Glass
import Qt5Compat.GraphicalEffects

// What lies behind this item on its backdrop, Gaussian-blurred with `sigma` and clipped to a
// rounded rectangle. The backdrop is sampled at a reduced resolution (a large blur hides it),
// which keeps the kernel small enough to scroll smoothly.
Item {
    id: blur

    property Item backdrop: null
    property real sigma: 20
    property real radius: 16
    readonly property bool active: region.effectiveBackdrop !== null && sigma > 0 && width > 0 && height > 0
    readonly property alias effectiveBackdrop: region.effectiveBackdrop

    // Texels per logical pixel: sigma 20 blurs at a quarter, 12 to 15 at a third.
    readonly property int downsample: Math.max(1, Math.min(4, Math.floor(sigma / 4)))
    readonly property real texelSigma: sigma / downsample
    readonly property int kernelRadius: Math.max(1, Math.ceil(texelSigma * 3))

    BackdropRegion {
        id: region
        anchors.fill: parent
        backdrop: blur.backdrop
        // Three sigmas around the panel: enough for the blur at its edges to see the neighbourhood.
        margin: Math.ceil(blur.sigma * 3)
    }

    ShaderEffectSource {
        id: sampled
        visible: false
        live: true
        sourceItem: blur.active ? region.effectiveBackdrop : null
        sourceRect: region.sourceRect
        width: Math.max(1, Math.ceil(region.sourceRect.width / blur.downsample))
        height: Math.max(1, Math.ceil(region.sourceRect.height / blur.downsample))
        textureSize: Qt.size(width, height)
        smooth: true
    }

    GaussianBlur {
        id: blurred
        visible: false
        width: sampled.width
        height: sampled.height
        source: sampled
        deviation: blur.texelSigma
        radius: blur.kernelRadius
        samples: blur.kernelRadius * 2 + 1
        transparentBorder: false
        cached: false
    }

    // The panel's own part of the blurred neighbourhood.
    ShaderEffectSource {
        id: cropped
        visible: false
        live: true
        sourceItem: blur.active ? blurred : null
        sourceRect: Qt.rect(region.innerRect.x / blur.downsample, region.innerRect.y / blur.downsample,
                            region.innerRect.width / blur.downsample, region.innerRect.height / blur.downsample)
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
        visible: blur.active
        source: cropped
        maskSource: shape
    }
}

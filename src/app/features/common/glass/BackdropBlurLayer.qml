import QtQuick
import Qt5Compat.GraphicalEffects

// `source` (or its `sourceRect`) Gaussian-blurred with `sigma`, computed at a fraction of the
// size: a large blur hides the lower resolution, and the kernel stays at about 21 taps.
// `output` has the reduced size; `downsample` logical pixels make one of its pixels.
Item {
    id: layer
    // Whole pixels: the source's texture is sized in integers.
    readonly property var _textureSize: Qt.size(Math.round(width), Math.round(height))

    property Item source: null
    property rect sourceRect: Qt.rect(0, 0, 0, 0)
    property real sigma: 20

    // Logical pixels per texel: sigma 20 blurs at a sixth of the resolution, 15 at a fifth, 12 at
    // a quarter, so the blur itself always spans about 3 texels.
    readonly property int downsample: Math.max(1, Math.min(8, Math.floor(sigma / 3)))
    readonly property real texelSigma: sigma / downsample
    readonly property int kernelRadius: Math.max(1, Math.ceil(texelSigma * 3))
    readonly property alias output: blurred
    readonly property rect area: sourceRect.width > 0 ? sourceRect : Qt.rect(0, 0, source ? source.width : 0,
                                                                                source ? source.height : 0)

    visible: false
    width: Math.max(1, Math.ceil(area.width / downsample))
    height: Math.max(1, Math.ceil(area.height / downsample))

    ShaderEffectSource {
        id: sampled
        anchors.fill: parent
        visible: false
        live: true
        sourceItem: layer.source
        sourceRect: layer.sourceRect
        textureSize: layer._textureSize
        smooth: true
    }

    GaussianBlur {
        id: blurred
        anchors.fill: parent
        source: sampled
        deviation: layer.texelSigma
        radius: layer.kernelRadius
        samples: layer.kernelRadius * 2 + 1
        transparentBorder: false
    }
}

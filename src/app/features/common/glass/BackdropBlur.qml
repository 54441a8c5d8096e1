import QtQuick
import Quorvel.Glass
import Quorvel.Theme
import Qt5Compat.GraphicalEffects

// What lies behind this item on its backdrop, Gaussian-blurred with `sigma` and clipped to a
// rounded rectangle. Over a page background the blurred background is shared: it is made once
// per sigma and each panel only shows its part of it. Other backdrops (the page behind a dialog,
// one set by hand) are blurred here, around this panel, every frame they change.
Item {
    id: blur

    property Item backdrop: null
    property real sigma: 20
    property real radius: 16
    readonly property bool active: region.effectiveBackdrop !== null && region.inWindow && sigma > 0 && width > 0
                                   && height > 0
    readonly property alias effectiveBackdrop: region.effectiveBackdrop
    readonly property BackdropBlurLayer shared: {
        const owner = region.backdropOwner
        return owner && sigma > 0 && typeof owner.blurredBackdrop === "function" ? owner.blurredBackdrop(sigma) : null
    }

    BackdropRegion {
        id: region
        anchors.fill: parent
        backdrop: blur.backdrop
        // Three sigmas around the panel, for a blur of its own to see the neighbourhood.
        margin: blur.shared ? 0 : Math.ceil(blur.sigma * 3)
    }

    // Over a page background: this panel's part of the shared blurred background. It is not cut
    // to the rounding: the blurred glows differ from the glows themselves by a level or two at
    // most, so past the corners it cannot be told from the page, and a mask pass per panel is the
    // dearest step of the blur on a software rasteriser.
    // The shared blur is a still picture, so the part is taken again only when the panel moves or
    // the picture changes: live copies of one source keep each other redrawing every frame.
    ShaderEffectSource {
        id: sharedPart
        objectName: "sharedBlurPart"
        visible: blur.active && blur.shared !== null
        live: false
        sourceItem: blur.active && blur.shared ? blur.shared.output : null
        sourceRect: blur.shared ? Qt.rect(region.itemRect.x / blur.shared.downsample,
                                          region.itemRect.y / blur.shared.downsample,
                                          region.itemRect.width / blur.shared.downsample,
                                          region.itemRect.height / blur.shared.downsample) : Qt.rect(0, 0, 0, 0)
        width: blur.width
        height: blur.height
        smooth: true
        onSourceItemChanged: scheduleUpdate()
        onSourceRectChanged: scheduleUpdate()
        onWidthChanged: scheduleUpdate()
        onHeightChanged: scheduleUpdate()
        onVisibleChanged: scheduleUpdate()
    }

    Connections {
        target: blur.shared ? blur.shared.output : null
        function onWidthChanged() {
            sharedPart.scheduleUpdate()
        }
        function onHeightChanged() {
            sharedPart.scheduleUpdate()
        }
    }

    Connections {
        target: AppTheme
        function onDarknessChanged() {
            sharedPart.scheduleUpdate()
        }
    }

    // Elsewhere: the neighbourhood blurred here, then this panel's part of it.
    BackdropBlurLayer {
        id: own
        source: blur.active && !blur.shared ? region.effectiveBackdrop : null
        sourceRect: region.sourceRect
        sigma: blur.sigma
    }

    ShaderEffectSource {
        id: ownPart
        visible: false
        live: true
        sourceItem: blur.active && !blur.shared ? own.output : null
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
        visible: blur.active && !blur.shared
        source: blur.shared ? null : ownPart
        maskSource: shape
    }
}

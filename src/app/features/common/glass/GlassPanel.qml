import QtQuick
import Quorvel.Theme

// The frosted surface of a glass card: the blurred backdrop, a translucent fill (white in the
// light theme, black in the dark) and a thin light border, all with the same rounding.
Item {
    id: panel

    property real radius: 16
    property real blurSigma: 20
    property real lightOpacity: 0.6
    property real darkOpacity: 0.4
    // What to blur; by default the nearest page background (or the page behind a dialog). It is
    // blurred as it is, so a backdrop of your own should be opaque (a GlassBackground, say).
    property Item backdrop: null

    readonly property color fillColor: AppTheme.mix(Qt.rgba(1, 1, 1, lightOpacity), Qt.rgba(0, 0, 0, darkOpacity),
                                                    AppTheme.darkness)
    property color borderColor: AppTheme.mix(Qt.rgba(1, 1, 1, 0.5), Qt.rgba(1, 1, 1, 0.1), AppTheme.darkness)
    readonly property alias blurActive: blur.active

    BackdropBlur {
        id: blur
        anchors.fill: parent
        backdrop: panel.backdrop
        sigma: panel.blurSigma
        radius: panel.radius
    }

    Rectangle {
        objectName: "glassFill"
        anchors.fill: parent
        radius: panel.radius
        color: panel.fillColor
        border.width: 1
        border.color: panel.borderColor
        antialiasing: true
    }
}

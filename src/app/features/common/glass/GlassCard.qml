import QtQuick

// A frosted panel around one child: `margins` outside, then the blurred backdrop, fill and border
// rounded by `radius`, then `padding` around the child, which fills the rest.
//
//   GlassCard { margins: 16; padding: 16; blurSigma: 15; ColumnLayout { … } }
Item {
    id: card

    default property Item child
    property real radius: 16
    property real blurSigma: 20
    property real lightOpacity: 0.6
    property real darkOpacity: 0.4
    property Item backdrop: null

    property real margins: 0
    property real leftMargin: margins
    property real rightMargin: margins
    property real topMargin: margins
    property real bottomMargin: margins
    property real padding: 0
    property real leftPadding: padding
    property real rightPadding: padding
    property real topPadding: padding
    property real bottomPadding: padding
    // The child is clipped to the panel's bounds (rectangular; the panel itself is rounded).
    property bool clipContent: true

    readonly property alias panel: panel
    readonly property alias contentItem: body

    implicitWidth: (child ? child.implicitWidth : 0) + leftPadding + rightPadding + leftMargin + rightMargin
    implicitHeight: (child ? child.implicitHeight : 0) + topPadding + bottomPadding + topMargin + bottomMargin

    GlassPanel {
        id: panel
        objectName: "glassPanel"
        anchors.fill: parent
        anchors.leftMargin: card.leftMargin
        anchors.rightMargin: card.rightMargin
        anchors.topMargin: card.topMargin
        anchors.bottomMargin: card.bottomMargin
        radius: card.radius
        blurSigma: card.blurSigma
        lightOpacity: card.lightOpacity
        darkOpacity: card.darkOpacity
        backdrop: card.backdrop

        Item {
            id: body
            anchors.fill: parent
            anchors.leftMargin: card.leftPadding
            anchors.rightMargin: card.rightPadding
            anchors.topMargin: card.topPadding
            anchors.bottomMargin: card.bottomPadding
            clip: card.clipContent
        }
    }

    function _adopt() {
        if (!child)
            return
        child.parent = body
        child.anchors.fill = body
    }

    onChildChanged: _adopt()
    Component.onCompleted: _adopt()
}

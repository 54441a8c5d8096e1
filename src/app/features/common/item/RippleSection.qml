import QtQuick
import Quorvel.Glass

// Rows sharing one glass card (radius 16, blur 15), stacked in order with no outer space. Rows
// inside (RippleListTile, RippleExpansionTile) find the section above them and leave out their
// own cards. Put a SectionDivider between rows.
Item {
    id: section

    default property alias rows: column.data

    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight
    objectName: "rippleSection"

    GlassCard {
        id: card
        anchors.fill: parent
        radius: 16
        blurSigma: 15

        Column {
            id: column
            // The marker the rows look for.
            readonly property bool rippleSectionScope: true

            onChildrenChanged: section._stretchRows()
        }
    }

    function _stretchRows() {
        for (let i = 0; i < column.children.length; ++i) {
            const row = column.children[i]
            row.width = Qt.binding(() => column.width)
        }
    }

    Component.onCompleted: _stretchRows()
}

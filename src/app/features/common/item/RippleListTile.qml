import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Focus

// One list row: optional leading icon, title, optional subtitle, optional chevron (or any
// `trailing` item), with ink on tap. Alone it sits on its own glass card with 4 px of space left
// and right and 2 px above and below; inside a RippleSection it shares the section's card and
// has no outer space.
Item {
    id: tile

    property string title
    property string subtitle
    // An icon name of the icon font ("palette", "language").
    property string leading
    property bool showChevron: false
    property Item trailing: null
    // Rows without an action show no ink.
    property bool tappable: true

    signal tap

    readonly property bool inSection: _sectionAbove(parent)
    readonly property real horizontalSpace: inSection ? 0 : 4
    readonly property real verticalSpace: inSection ? 0 : 2
    readonly property bool hasCard: cardLoader.active

    function _sectionAbove(item) {
        for (let node = item; node; node = node.parent) {
            if (node.rippleSectionScope === true)
                return true
        }
        return false
    }

    implicitWidth: 320
    implicitHeight: Math.max(subtitle !== "" ? 72 : 56, content.implicitHeight + 2 * AppTheme.listTilePaddingVertical)
                    + 2 * verticalSpace
    objectName: "rippleListTile"
    Accessible.role: Accessible.Button
    Accessible.name: title
    activeFocusOnTab: tile.tappable
    Keys.onSpacePressed: tile.tap()
    Keys.onReturnPressed: tile.tap()
    Keys.onEnterPressed: tile.tap()

    Loader {
        id: cardLoader
        anchors.fill: surface
        active: !tile.inSection
        sourceComponent: GlassPanel {
            objectName: "glassPanel"
        }
    }

    Item {
        id: surface
        objectName: "tileSurface"
        anchors.fill: parent
        anchors.leftMargin: tile.horizontalSpace
        anchors.rightMargin: tile.horizontalSpace
        anchors.topMargin: tile.verticalSpace
        anchors.bottomMargin: tile.verticalSpace

        InkRipple {
            id: ink
            anchors.fill: parent
            radius: 16
            visible: tile.tappable
            hovered: area.containsMouse
        }

        Row {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: AppTheme.listTilePaddingHorizontal
            anchors.rightMargin: AppTheme.listTilePaddingHorizontal
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16

            AppIcon {
                id: leadingIcon
                objectName: "tileLeading"
                visible: tile.leading !== ""
                anchors.verticalCenter: parent.verticalCenter
                name: tile.leading
                color: AppTheme.onSurfaceVariant
            }

            Column {
                id: texts
                anchors.verticalCenter: parent.verticalCenter
                width: content.width - (leadingIcon.visible ? leadingIcon.width + content.spacing : 0)
                       - (trailingSlot.visible ? trailingSlot.width + content.spacing : 0)

                Text {
                    objectName: "tileTitle"
                    width: parent.width
                    textFormat: Text.PlainText
                    text: tile.title
                    color: AppTheme.onSurface
                    font.pixelSize: 16
                    wrapMode: Text.Wrap
                }

                Text {
                    objectName: "tileSubtitle"
                    width: parent.width
                    visible: tile.subtitle !== ""
                    textFormat: Text.PlainText
                    text: tile.subtitle
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }
            }

            Item {
                id: trailingSlot
                visible: tile.trailing !== null || tile.showChevron
                anchors.verticalCenter: parent.verticalCenter
                width: tile.trailing ? tile.trailing.implicitWidth : 24
                height: tile.trailing ? tile.trailing.implicitHeight : 24

                AppIcon {
                    objectName: "tileChevron"
                    visible: tile.trailing === null && tile.showChevron
                    name: "chevron_right"
                    color: AppTheme.onSurfaceVariant
                }
            }
        }

        FocusRing {
            control: tile
            radius: 16
        }

        MouseArea {
            id: area
            anchors.fill: parent
            enabled: tile.tappable && tile.enabled
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: mouse => ink.press(mouse.x, mouse.y)
            onReleased: ink.release()
            onCanceled: ink.release()
            onClicked: tile.tap()
        }
    }

    onTrailingChanged: if (trailing) trailing.parent = trailingSlot
    Component.onCompleted: if (trailing) trailing.parent = trailingSlot
}

import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Animation
import Quorvel.Focus

// An expandable row: leading icon, title, optional subtitle and a turning arrow; tapping it
// shows or hides its children (200 ms). Starts collapsed. Alone it has its own glass card with
// 4/2 px of outer space; inside a RippleSection it shares the section's card.
Item {
    id: tile

    property string title
    property string subtitle
    property string leading
    property bool expanded: false
    default property alias content: childColumn.data

    readonly property bool inSection: _sectionAbove(parent)
    readonly property real horizontalSpace: inSection ? 0 : 4
    readonly property real verticalSpace: inSection ? 0 : 2
    readonly property bool hasCard: cardLoader.active
    // 0 collapsed … 1 expanded.
    property real openness: expanded ? 1 : 0

    function _sectionAbove(item) {
        for (let node = item; node; node = node.parent) {
            if (node.rippleSectionScope === true)
                return true
        }
        return false
    }

    function toggle() {
        expanded = !expanded
    }

    Behavior on openness {
        NumberAnimation {
            duration: 200
            easing.type: Easing.Bezier
            easing.bezierCurve: Curves.easeInPoints
        }
    }

    implicitWidth: 320
    implicitHeight: header.height + childClip.height + 2 * verticalSpace
    objectName: "rippleExpansionTile"
    Accessible.role: Accessible.Button
    Accessible.name: title
    activeFocusOnTab: true
    Keys.onSpacePressed: tile.toggle()
    Keys.onReturnPressed: tile.toggle()
    Keys.onEnterPressed: tile.toggle()
    Accessible.checkable: true
    Accessible.checked: expanded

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
        anchors.fill: parent
        anchors.leftMargin: tile.horizontalSpace
        anchors.rightMargin: tile.horizontalSpace
        anchors.topMargin: tile.verticalSpace
        anchors.bottomMargin: tile.verticalSpace
        clip: true

        Item {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            height: Math.max(tile.subtitle !== "" ? 72 : 56, headerRow.implicitHeight + 2 * AppTheme.listTilePaddingVertical)

            InkRipple {
                id: ink
                anchors.fill: parent
                radius: 16
                hovered: area.containsMouse
            }

            Row {
                id: headerRow
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.leftMargin: AppTheme.listTilePaddingHorizontal
                anchors.rightMargin: AppTheme.listTilePaddingHorizontal
                anchors.verticalCenter: parent.verticalCenter
                spacing: 16

                AppIcon {
                    id: leadingIcon
                    visible: tile.leading !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    name: tile.leading
                    color: tile.expanded ? AppTheme.primary : AppTheme.onSurfaceVariant
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: headerRow.width - 24 - headerRow.spacing
                           - (leadingIcon.visible ? leadingIcon.width + headerRow.spacing : 0)

                    Text {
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

                AppIcon {
                    objectName: "expandIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    name: "expand_more"
                    color: tile.expanded ? AppTheme.primary : AppTheme.onSurfaceVariant
                    rotation: 180 * tile.openness
                }
            }

            FocusRing {
                control: tile
                radius: 16
            }

            MouseArea {
                id: area
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onPressed: mouse => ink.press(mouse.x, mouse.y)
                onReleased: ink.release()
                onCanceled: ink.release()
                onClicked: tile.toggle()
            }
        }

        Item {
            id: childClip
            objectName: "expansionBody"
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            height: childColumn.implicitHeight * tile.openness
            visible: tile.openness > 0
            clip: true

            Column {
                id: childColumn
                width: parent.width
                onChildrenChanged: {
                    for (let i = 0; i < children.length; ++i)
                        children[i].width = Qt.binding(() => childColumn.width)
                }
            }
        }
    }
}

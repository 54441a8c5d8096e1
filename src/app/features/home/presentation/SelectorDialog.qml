import QtQuick
import QtQuick.Controls
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Dialogs

// A titled glass list of choices; picking one calls `picked` with its id and closes the dialog.
// The list is as tall as its entries and scrolls beyond 480 px in all.
Item {
    id: dialog

    property string title
    // [{ id, title, subtitle }]
    property var entries: []
    property string selectedId
    property var picked: null

    objectName: "selectorDialog"
    width: Math.min((parent ? parent.width : 464) - 64, 400)
    height: Math.min(480, header.height + 1 + list.contentHeight)
    anchors.centerIn: parent

    function pick(id) {
        const callback = picked
        if (typeof callback === "function")
            callback(id)
        AnimatedDialog.close(id)
    }

    // Clicks on the panel stay inside the dialog.
    MouseArea {
        anchors.fill: parent
    }

    GlassPanel {
        anchors.fill: parent
        radius: 20
        blurSigma: 15
        lightOpacity: 0.8
        darkOpacity: 0.5
        borderColor: Qt.rgba(1, 1, 1, 0.15)
    }

    Text {
        id: header
        objectName: "selectorTitle"
        anchors.left: parent.left
        anchors.right: parent.right
        leftPadding: 20
        rightPadding: 20
        topPadding: 20
        bottomPadding: 8
        text: dialog.title
        color: AppTheme.onSurface
        font.pixelSize: 18
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }

    Rectangle {
        id: divider
        anchors.top: header.bottom
        width: parent.width
        height: 1
        color: AppTheme.dividerColor
    }

    ListView {
        id: list
        objectName: "selectorList"
        anchors.top: divider.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        topMargin: 4
        bottomMargin: 4
        boundsBehavior: Flickable.StopAtBounds
        model: dialog.entries
        ScrollBar.vertical: ScrollBar {}

        delegate: GlassSelectionItem {
            required property var modelData
            width: ListView.view.width
            title: modelData.title
            subtitle: modelData.subtitle || ""
            isSelected: modelData.id === dialog.selectedId
            onTapped: dialog.pick(modelData.id)
        }
    }
}

import QtQuick
import Quorvel.Theme

// The transparent top bar of a glass page: a back button when there is a page to go back to,
// the title centred (18 px, semi-bold) and optional action buttons on the right.
Item {
    id: bar

    property string title
    // Replaces the back button when set.
    property Item leading: null
    property list<Item> actions
    // Whether a back button shows when the page was opened over another one.
    property bool automaticallyImplyLeading: true
    // Whether the page was opened over another one; its scaffold passes this on.
    property bool canGoBack: false
    readonly property bool showBackButton: automaticallyImplyLeading && canGoBack

    // The back button's action; the scaffold passes it on to whoever shows the page.
    signal backRequested

    implicitHeight: 56
    implicitWidth: 320
    objectName: "glassAppBar"

    onLeadingChanged: if (leading) leading.parent = leadingSlot
    onActionsChanged: _placeActions()
    Component.onCompleted: _placeActions()

    function _placeActions() {
        for (let i = 0; i < actions.length; ++i)
            actions[i].parent = actionRow
    }

    Item {
        id: leadingSlot
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: bar.leading ? bar.leading.width : (backButton.visible ? backButton.width : 0)
        height: 48

        AppIconButton {
            id: backButton
            objectName: "backButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: !bar.leading && bar.showBackButton
            icon: "arrow_back"
            toolTip: qsTr("Back")
            onClicked: bar.backRequested()
        }
    }

    Text {
        id: titleText
        objectName: "appBarTitle"
        anchors.centerIn: parent
        // Centred on the bar, but never under the side buttons.
        width: Math.min(implicitWidth, bar.width - 2 * Math.max(leadingSlot.width + 8, actionRow.width + 8))
        textFormat: Text.PlainText
        text: bar.title
        color: AppTheme.onSurface
        font.pixelSize: AppTheme.titleFontSize
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
    }

    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
    }
}

import QtQuick
import QtQuick.Controls

// The frame of a full page: the glass background, an optional top bar, the body below it and
// an optional floating button 16 px from the bottom right corner.
//
//   GlassScaffold { appBar: GlassAppBar { title: qsTr("Settings") }; ColumnLayout { … } }
Item {
    id: scaffold

    property GlassAppBar appBar: null
    default property Item body
    property Item floatingActionButton: null
    // Accepted for the pages that pass it; there is no on-screen keyboard on the desktop.
    property var resizeToAvoidBottomInset

    // Set by whoever shows the page when it opens over another one: the bar offers a back button.
    property bool canGoBack: false
    // Escape and Alt+Left go back as the bar's back button does; a page whose own keys decide
    // how it is left turns this off.
    property bool backKeys: true

    readonly property alias background: background

    // The bar's back button was pressed.
    signal backRequested

    objectName: "glassScaffold"

    GlassBackground {
        id: background
        anchors.fill: parent

        Item {
            id: frame

            Item {
                id: appBarSlot
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                height: scaffold.appBar ? scaffold.appBar.implicitHeight : 0
            }

            Item {
                id: bodySlot
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: appBarSlot.bottom
                anchors.bottom: parent.bottom
            }

            Item {
                id: fabSlot
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                width: scaffold.floatingActionButton ? scaffold.floatingActionButton.implicitWidth : 0
                height: scaffold.floatingActionButton ? scaffold.floatingActionButton.implicitHeight : 0
            }
        }
    }

    Shortcut {
        objectName: "backShortcut"
        sequences: ["Escape", "Alt+Left"]
        enabled: scaffold.backKeys && scaffold.canGoBack && scaffold.StackView.status === StackView.Active
        onActivated: scaffold.backRequested()
    }

    Binding {
        target: scaffold.appBar
        property: "canGoBack"
        value: scaffold.canGoBack
        when: scaffold.appBar !== null
    }

    Connections {
        target: scaffold.appBar
        function onBackRequested() {
            scaffold.backRequested()
        }
    }

    function _place(item, slot) {
        if (!item)
            return
        item.parent = slot
        item.anchors.fill = slot
    }

    onAppBarChanged: _place(appBar, appBarSlot)
    onBodyChanged: _place(body, bodySlot)
    onFloatingActionButtonChanged: _place(floatingActionButton, fabSlot)
    Component.onCompleted: {
        _place(appBar, appBarSlot)
        _place(body, bodySlot)
        _place(floatingActionButton, fabSlot)
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.ApiConfig
import Quorvel.ApiConfigScreens

// The stored API configurations, newest first; tap one to edit it, "+" to add one. Arrow keys
// move through the list, Enter opens, Space toggles.
GlassScaffold {
    id: page

    readonly property alias list: list

    objectName: "apiConfigListPage"

    appBar: GlassAppBar {
        title: qsTr("API Configuration")
    }

    floatingActionButton: Rectangle {
        objectName: "addConfigButton"
        implicitWidth: 56
        implicitHeight: 56
        radius: AppTheme.fabRadius
        color: AppTheme.primary
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Add API Config")

        InkRipple {
            id: fabInk
            anchors.fill: parent
            radius: parent.radius
            hovered: fabArea.containsMouse
            color: AppTheme.onPrimary
        }
        AppIcon {
            anchors.centerIn: parent
            name: "add"
            size: 26
            color: AppTheme.onPrimary
        }
        MouseArea {
            id: fabArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: mouse => fabInk.press(mouse.x, mouse.y)
            onReleased: fabInk.release()
            onCanceled: fabInk.release()
            onClicked: page.addConfig()
        }
    }

    function addConfig() {
        AppRouter.open(Route.NewApiConfig)
    }

    function openConfig(id) {
        AppRouter.open(Route.EditApiConfig, id)
    }

    // Arrow keys work at once, also after coming back from the form.
    StackView.onActivated: list.forceActiveFocus()

    function toggle(id) {
        actions.toggleEnabled(id)
    }

    Item {
        ApiConfigListActions {
            id: actions
            // The check runs once the list was reloaded, after the next frame, and only while the
            // list is still shown.
            onToggled: (id, stored) => {
                if (stored)
                    checkAfterFrame.enabled = true
            }
        }

        Connections {
            id: checkAfterFrame
            enabled: false
            target: page.Window.window
            function onFrameSwapped() {
                checkAfterFrame.enabled = false
                if (page.visible && page.StackView.status === StackView.Active)
                    ApiConfigSelection.ensureEnabledSelection()
            }
        }

        Shortcut {
            sequences: ["Ctrl+N"]
            enabled: page.StackView.status === StackView.Active
            onActivated: page.addConfig()
        }

        BusyIndicator {
            objectName: "listLoading"
            anchors.centerIn: parent
            // Only before anything was loaded: later reloads keep the list (and its focus) in place.
            running: ApiConfigListNotifier.loading && ApiConfigListNotifier.count === 0
            visible: running
        }

        ColumnLayout {
            objectName: "emptyState"
            anchors.centerIn: parent
            visible: !ApiConfigListNotifier.loading && ApiConfigListNotifier.count === 0
            spacing: 12
            AppIcon {
                Layout.alignment: Qt.AlignHCenter
                name: "cloud_off"
                size: 64
                color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.6)
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: qsTr("No API configurations yet")
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 16
            }
        }

        ListView {
            id: list
            objectName: "apiConfigList"
            anchors.fill: parent
            anchors.leftMargin: Math.max(12, (parent.width - 720) / 2)
            anchors.rightMargin: anchors.leftMargin
            topMargin: 8
            bottomMargin: 88
            spacing: 4
            clip: true
            focus: true
            keyNavigationEnabled: true
            highlightMoveDuration: 150
            boundsBehavior: Flickable.StopAtBounds
            // A reload with as many entries (a toggle) updates the rows in place, so the delegates
            // and the keyboard position stay.
            model: ApiConfigListNotifier
            ScrollBar.vertical: ScrollBar {
            }

            delegate: ApiConfigCard {
                required property int index
                width: ListView.view.width
                margins: 4
                highlighted: list.activeFocus && list.currentIndex === index
                onTapped: page.openConfig(record.id)
                onToggleRequested: page.toggle(record.id)
            }

            Keys.onReturnPressed: if (currentIndex >= 0)
                page.openConfig(ApiConfigListNotifier.at(currentIndex).id)
            Keys.onEnterPressed: if (currentIndex >= 0)
                page.openConfig(ApiConfigListNotifier.at(currentIndex).id)
            Keys.onSpacePressed: if (currentIndex >= 0)
                page.toggle(ApiConfigListNotifier.at(currentIndex).id)
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.Template

// The templates of one kind (or all), newest change first; a card opens its form, "+" adds one.
GlassScaffold {
    id: page

    readonly property var filters: [{
            "label": qsTr("All"),
            "value": TemplateFilter.All,
            "name": "all"
        }, {
            "label": qsTr("User Prompt Optimize"),
            "value": TemplateFilter.UserOptimize,
            "name": "user"
        }, {
            "label": qsTr("System Prompt Optimize"),
            "value": TemplateFilter.SystemOptimize,
            "name": "system"
        }]

    objectName: "templateListPage"

    appBar: GlassAppBar {
        title: qsTr("Template Management")
    }

    floatingActionButton: Rectangle {
        id: fab
        objectName: "addTemplateButton"
        implicitWidth: 56
        implicitHeight: 56
        radius: AppTheme.fabRadius
        color: AppTheme.primary
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Add Template")
        Keys.onReturnPressed: fabArea.clicked(null)
        Keys.onEnterPressed: fabArea.clicked(null)
        Keys.onSpacePressed: fabArea.clicked(null)

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: AppTheme.fabElevation
            z: -1
            radius: parent.radius
            color: AppTheme.cardShadowColor
        }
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
            color: AppTheme.onPrimary
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: parent.radius + 3
            color: "transparent"
            border.width: 2
            border.color: AppTheme.onSurface
            visible: fab.activeFocus
        }
        MouseArea {
            id: fabArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onPressed: mouse => fabInk.press(mouse.x, mouse.y)
            onReleased: fabInk.release()
            onCanceled: fabInk.release()
            onClicked: AppRouter.open(Route.NewTemplate)
        }
    }

    Item {
        id: body

        Shortcut {
            sequence: "Ctrl+N"
            enabled: page.StackView.status === StackView.Active
            onActivated: AppRouter.open(Route.NewTemplate)
        }

        Flickable {
            id: chipStrip
            objectName: "filterChips"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            height: chipRow.implicitHeight + 16
            contentWidth: chipRow.x + chipRow.implicitWidth + 16
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chipRow
                // In line with the cards below.
                x: list.anchors.leftMargin + 16
                y: 8
                spacing: 8

                Repeater {
                    model: page.filters

                    delegate: TemplateFilterChip {
                        required property var modelData
                        objectName: "filterChip_" + modelData.name
                        text: modelData.label
                        selected: TemplateListNotifier.filter === modelData.value
                        onClicked: TemplateListNotifier.setFilter(modelData.value)
                    }
                }
            }
        }

        Item {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: chipStrip.bottom
            anchors.bottom: parent.bottom

            BusyIndicator {
                objectName: "templatesLoading"
                anchors.centerIn: parent
                running: visible
                visible: TemplateListNotifier.loading
            }

            Column {
                objectName: "templatesEmpty"
                anchors.centerIn: parent
                spacing: 12
                visible: !TemplateListNotifier.loading && list.count === 0

                AppIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "description"
                    size: 64
                    color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.6)
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("No templates yet")
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 16
                }
            }

            ListView {
                id: list
                objectName: "templateList"
                anchors.fill: parent
                // Readable lines on a wide window.
                anchors.leftMargin: Math.max(0, (parent.width - 880) / 2)
                anchors.rightMargin: anchors.leftMargin
                visible: !TemplateListNotifier.loading
                model: TemplateListNotifier
                clip: true
                bottomMargin: 88
                topMargin: 2
                boundsBehavior: Flickable.StopAtBounds
                keyNavigationEnabled: true
                ScrollBar.vertical: ScrollBar {}

                delegate: TemplateCard {
                    width: ListView.view.width
                    onClicked: AppRouter.open(Route.EditTemplate, record.id)
                }
            }
        }
    }
}

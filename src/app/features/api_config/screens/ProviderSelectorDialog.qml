import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Dialogs
import Quorvel.ApiConfigScreens

// The model providers in order; picking one closes the dialog with its index, Cancel with none.
Rectangle {
    id: dialog

    // [{ index, name, icon }]
    required property ProviderOptionList providers

    objectName: "providerDialog"
    width: Math.min(360, (parent ? parent.width : 400) - 48)
    height: Math.min(column.implicitHeight, (parent ? parent.height : 600) - 48)
    radius: AppTheme.dialogRadius
    color: AppTheme.surface
    focus: true

    function pick(index) {
        AnimatedDialog.close(index)
    }

    MouseArea {
        anchors.fill: parent
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        Text {
            Layout.fillWidth: true
            Layout.margins: 20
            Layout.bottomMargin: 8
            text: qsTr("Select Provider")
            color: AppTheme.onSurface
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }

        ListView {
            id: list
            objectName: "providerList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            implicitHeight: contentHeight
            clip: true
            focus: true
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.providers
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            ScrollBar.vertical: ScrollBar {
            }

            delegate: Item {
                id: row
                required property int index
                required property int provider
                required property string name
                required property string icon
                objectName: "providerRow_" + provider
                width: ListView.view.width
                height: 52
                signal picked
                onPicked: dialog.pick(provider)

                Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    radius: 12
                    color: AppTheme.withAlpha(AppTheme.primary, 0.08)
                    visible: row.ListView.isCurrentItem && row.ListView.view.activeFocus
                }
                InkRipple {
                    id: ink
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    radius: 12
                    hovered: area.containsMouse
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 24
                    anchors.rightMargin: 20
                    spacing: 16
                    AppIcon {
                        name: row.icon
                        size: 22
                        color: AppTheme.primary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.name
                        color: AppTheme.onSurface
                        font.pixelSize: 15
                        elide: Text.ElideRight
                    }
                    AppIcon {
                        name: "chevron_right"
                        size: 20
                        color: AppTheme.onSurfaceVariant
                    }
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onPressed: mouse => ink.press(mouse.x - 8, mouse.y)
                    onReleased: ink.release()
                    onCanceled: ink.release()
                    onClicked: row.picked()
                }
            }

            Keys.onReturnPressed: if (currentIndex >= 0)
                dialog.pick(dialog.providers.at(currentIndex).provider)
            Keys.onEnterPressed: if (currentIndex >= 0)
                dialog.pick(dialog.providers.at(currentIndex).provider)
        }

        DialogButton {
            objectName: "providerCancel"
            Layout.fillWidth: true
            Layout.margins: 12
            text: qsTr("Cancel")
            onClicked: AnimatedDialog.close(undefined)
        }
    }
}

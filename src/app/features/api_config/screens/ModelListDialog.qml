import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Dialogs
import Quorvel.ApiConfigScreens

// A fetched model list; picking a row closes the dialog with the model id, the close button
// with none. Long lists get a search field.
Rectangle {
    id: dialog

    // The models in the order to show.
    required property ModelOptionList models
    property string providerName
    readonly property bool searchable: models.count > 8
    // The models that match the search, as modelOption values.
    readonly property var shown: {
        const query = search.text.trim().toLowerCase()
        const all = []
        for (let i = 0; i < models.count; ++i)
            all.push(models.at(i))
        if (query === "")
            return all
        return all.filter(m => m.id.toLowerCase().indexOf(query) >= 0 || m.owner.toLowerCase().indexOf(query) >= 0)
    }

    objectName: "modelDialog"
    width: Math.min(420, (parent ? parent.width : 460) - 48)
    height: Math.min(520, (parent ? parent.height : 600) - 48, column.implicitHeight)
    radius: AppTheme.dialogRadius
    color: AppTheme.surface

    function pick(id) {
        AnimatedDialog.close(id)
    }

    MouseArea {
        anchors.fill: parent
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 8
            Layout.topMargin: 12
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: qsTr("Select Model")
                    color: AppTheme.onSurface
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "modelDialogSubtitle"
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: dialog.providerName + " · " + qsTr("%n models", "", dialog.models.count)
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 13
                    elide: Text.ElideRight
                }
            }
            AppIconButton {
                objectName: "modelDialogClose"
                icon: "close"
                toolTip: qsTr("Close")
                onClicked: AnimatedDialog.close(undefined)
            }
        }

        TextField {
            id: search
            objectName: "modelSearch"
            visible: dialog.searchable
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.topMargin: 8
            placeholderText: qsTr("Search models")
            color: AppTheme.onSurface
            focus: dialog.searchable
            leftPadding: 12
            rightPadding: 12
            background: Rectangle {
                radius: AppTheme.fieldRadius
                color: "transparent"
                border.width: 1
                border.color: search.activeFocus ? AppTheme.primary : AppTheme.fieldBorderColor
            }
            Keys.onDownPressed: {
                list.forceActiveFocus()
                list.currentIndex = 0
            }
            onAccepted: if (dialog.shown.length > 0)
                dialog.pick(dialog.shown[0].id)
        }

        Text {
            visible: dialog.models.count === 0 || dialog.shown.length === 0
            Layout.fillWidth: true
            Layout.margins: 24
            horizontalAlignment: Text.AlignHCenter
            text: qsTr("No models found")
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 14
        }

        ListView {
            id: list
            objectName: "modelList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            Layout.bottomMargin: 12
            implicitHeight: contentHeight
            clip: true
            focus: !dialog.searchable
            boundsBehavior: Flickable.StopAtBounds
            model: dialog.shown
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            ScrollBar.vertical: ScrollBar {
            }

            delegate: Item {
                id: row
                required property modelOption modelData
                required property int index
                objectName: "modelRow_" + index
                width: ListView.view.width
                height: modelData.owner !== "" ? 60 : 48
                signal picked
                onPicked: dialog.pick(modelData.id)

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
                    spacing: 14
                    AppIcon {
                        name: "smart_toy"
                        size: 20
                        color: AppTheme.primary
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: row.modelData.id
                            color: AppTheme.onSurface
                            font.pixelSize: 14
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Text {
                            Layout.fillWidth: true
                            visible: row.modelData.owner !== ""
                            textFormat: Text.PlainText
                            text: row.modelData.owner
                            color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.8)
                            font.pixelSize: 12
                            elide: Text.ElideRight
                        }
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
                dialog.pick(dialog.shown[currentIndex].id)
            Keys.onEnterPressed: if (currentIndex >= 0)
                dialog.pick(dialog.shown[currentIndex].id)
        }
    }
}

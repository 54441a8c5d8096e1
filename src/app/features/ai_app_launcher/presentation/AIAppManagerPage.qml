import QtQuick
import QtQuick.Controls
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.AIApp

// The AI app manager: the enabled apps (reorderable by dragging) and the disabled apps, each in
// its own card, and a floating button that opens the add sheet.
GlassScaffold {
    id: page

    readonly property bool loading: AIAppListNotifier.loading && !AIAppListNotifier.hasError
    readonly property alias enabledSection: enabledSection
    readonly property alias disabledSection: disabledSection
    // The open add sheet, or null.
    property AddAppBottomSheet addSheet: null
    property Component _sheetComponent: Component {
        AddAppBottomSheet {}
    }

    objectName: "aiAppManagerPage"

    appBar: GlassAppBar {
        title: qsTr("AI App Manager")
    }

    floatingActionButton: ExtendedFloatingButton {
        objectName: "addAppButton"
        icon: "add"
        text: qsTr("Add App")
        onClicked: page.showAddAppBottomSheet()
    }

    function showAddAppBottomSheet() {
        if (addSheet)
            return addSheet
        const sheet = _sheetComponent.createObject(_sheetLayer(), {
                                                      "backdrop": page,
                                                      "z": 100
                                                  })
        sheet.closed.connect(() => {
                                 if (page.addSheet === sheet)
                                     page.addSheet = null
                                 sheet.destroy()
                             })
        addSheet = sheet
        sheet.open()
        return sheet
    }

    // Beside the routed pages of the nearest dialog host, so that the sheet can blur the page;
    // else over the whole window.
    function _sheetLayer() {
        for (let node = page.parent; node; node = node.parent) {
            if (node.animatedDialogHost === true && node.page && node.page.parent)
                return node.page.parent
        }
        return page.Window.contentItem
    }

    Component.onDestruction: {
        if (addSheet)
            addSheet.destroy()
    }

    Item {
        Shortcut {
            sequence: "Ctrl+N"
            enabled: page.StackView.status === StackView.Active
            onActivated: page.showAddAppBottomSheet()
        }

        BusyIndicator {
            objectName: "loadingIndicator"
            anchors.centerIn: parent
            visible: page.loading
            running: visible
        }

        Text {
            objectName: "loadError"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 48)
            visible: AIAppListNotifier.hasError
            textFormat: Text.PlainText
            text: "加载失败: " + AIAppListNotifier.errorMessage
            color: AppTheme.error
            font.pixelSize: 14
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }

        Flickable {
            id: flick
            objectName: "appGroups"
            anchors.fill: parent
            visible: !page.loading && !AIAppListNotifier.hasError
            contentWidth: width
            contentHeight: column.implicitHeight + 16 + 96 // room for the floating button
            boundsBehavior: Flickable.StopAtBounds
            interactive: !enabledSection.dragging
            clip: true

            Column {
                id: column
                width: Math.min(flick.width - 32, 880)
                x: (flick.width - width) / 2
                y: 8
                spacing: 12

                Text {
                    objectName: "enabledHeader"
                    topPadding: 4
                    leftPadding: 4
                    text: qsTr("Enabled")
                    color: AppTheme.onSurface
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }

                EnabledAppsSection {
                    id: enabledSection
                    width: column.width
                    apps: AIAppListNotifier.enabledApps
                }

                Text {
                    objectName: "disabledHeader"
                    topPadding: 12
                    leftPadding: 4
                    text: qsTr("Disabled")
                    color: AppTheme.onSurface
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }

                DisabledAppsSection {
                    id: disabledSection
                    width: column.width
                    apps: AIAppListNotifier.disabledApps
                }
            }
        }
    }
}

import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.AIApp

// The disabled apps as pills in a wrapping row; "+" enables an app.
GlassCard {
    id: section

    // The disabled apps in list order.
    required property AIAppList apps

    readonly property AppPillModel pills: AppPillModel {}

    objectName: "disabledAppsSection"
    radius: 16
    padding: 16

    onAppsChanged: pills.sync(pills.arrayOf(apps))
    Component.onCompleted: pills.sync(pills.arrayOf(apps))

    // A property, not a child: the card's children are its content items.
    readonly property Connections appsWatch: Connections {
        target: section.apps as QtObject
        function onStateChanged() {
            section.pills.sync(section.pills.arrayOf(section.apps))
        }
    }

    function addApp(id) {
        HapticFeedback.pulse("light")
        AIAppManager.toggleAppEnabled(id)
    }

    Item {
        implicitHeight: section.apps.count === 0 ? emptyText.implicitHeight + 16 : flow.implicitHeight

        Text {
            id: emptyText
            objectName: "disabledEmptyText"
            anchors.centerIn: parent
            visible: section.apps.count === 0
            text: "所有应用已启用"
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 14
        }

        Flow {
            id: flow
            width: parent.width
            spacing: 8

            Repeater {
                model: section.pills

                AnimatedAIAppButton {
                    required property string appId
                    required property int createdIndex

                    objectName: "disabledApp_" + app.name
                    app: section.pills.appsById[appId]
                    buttonIndex: createdIndex
                    showAdd: true
                    addAction: () => section.addApp(appId)
                    tapAction: () => {}
                }
            }
        }
    }
}

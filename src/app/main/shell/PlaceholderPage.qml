import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Shell
import Quorvel.Glass
import Quorvel.Item

// Stands in for a screen that is not built in yet: titled with its route, it names the screen
// and shows the location's parameters. The first page also lists every route to open.
GlassScaffold {
    id: page

    property string location
    property string pattern
    property string pageName
    property var params: ({})

    readonly property var paramNames: Object.keys(params || {})

    objectName: "placeholderPage"

    appBar: GlassAppBar {
        title: page.pattern
    }

    Flickable {
        id: flick
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            x: Math.max(16, (flick.width - width) / 2)
            y: 8
            width: Math.min(flick.width - 32, 720)
            spacing: 12

            GlassCard {
                Layout.fillWidth: true
                padding: 24

                ColumnLayout {
                    spacing: 8

                    Text {
                        objectName: "placeholderPageName"
                        Layout.fillWidth: true
                        text: page.pageName
                        color: AppTheme.onSurface
                        font.pixelSize: 22
                        font.weight: Font.DemiBold
                    }

                    Text {
                        Layout.fillWidth: true
                        text: qsTr("This screen is not built yet.")
                        color: AppTheme.onSurfaceVariant
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                    }

                    Text {
                        objectName: "placeholderLocation"
                        Layout.fillWidth: true
                        text: qsTr("Location: %1").arg(page.location)
                        color: AppTheme.onSurface
                        font.pixelSize: 14
                        wrapMode: Text.WrapAnywhere
                    }

                    Repeater {
                        model: page.paramNames

                        Text {
                            objectName: "placeholderParam_" + modelData
                            required property string modelData
                            Layout.fillWidth: true
                            text: modelData + " = " + page.params[modelData]
                            color: AppTheme.primary
                            font.pixelSize: 14
                            font.weight: Font.Medium
                            wrapMode: Text.WrapAnywhere
                        }
                    }
                }
            }

            Text {
                visible: routeList.visible
                Layout.topMargin: 8
                Layout.leftMargin: 4
                text: qsTr("All routes")
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 13
                font.weight: Font.Medium
            }

            RippleSection {
                id: routeList
                visible: page.location === AppRouter.path(Route.Home)
                Layout.fillWidth: true

                Repeater {
                    model: [Route.Result, Route.Settings, Route.AboutApp, Route.ApiConfigs, Route.NewApiConfig,
                        Route.EditApiConfig, Route.Templates, Route.NewTemplate, Route.EditTemplate,
                        Route.PrivacyPolicy, Route.UserAgreement, Route.OpenSource, Route.DiscussionGroup,
                        Route.AIAppManager, Route.History, Route.HistoryDetail]

                    RippleListTile {
                        required property int modelData
                        required property int index
                        readonly property string routeLocation: AppRouter.path(modelData, "example-id")
                        title: ShellPages.name(modelData)
                        subtitle: routeLocation
                        showChevron: true
                        onTap: AppRouter.push(routeLocation)
                    }
                }
            }
        }
    }
}

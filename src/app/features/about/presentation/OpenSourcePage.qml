import QtQuick
import QtQuick.Controls
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Item
import Quorvel.About

// The licences of everything built into or shipped with the application: the application's name,
// version and legal notice, then each component with its version and licence; expanding one shows
// its full licence text.
GlassScaffold {
    id: page

    readonly property var components: OpenSourceLicenses.components

    objectName: "openSourcePage"

    appBar: GlassAppBar {
        title: qsTr("Open Source Licenses")
    }

    Item {
        Flickable {
            id: list
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column
                x: Math.max(16, (list.width - 760) / 2)
                width: Math.min(list.width - 32, 760)
                topPadding: 16
                spacing: 6

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 64
                    height: 64
                    source: "qrc:/assets/images/logo.svg"
                    sourceSize.width: 128
                    sourceSize.height: 128
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Quorvel"
                    color: AppTheme.onSurface
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "licenseAppVersion"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "1.0.0"
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 14
                }
                Text {
                    width: parent.width
                    visible: SettingsActions.legalNotice !== ""
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: SettingsActions.legalNotice
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
                Item {
                    width: 1
                    height: 10
                }

                RippleSection {
                    width: column.width

                    Repeater {
                        objectName: "componentList"
                        model: page.components

                        delegate: RippleExpansionTile {
                            id: tile
                            required property var modelData
                            required property int index

                            objectName: "component_" + modelData.name
                            leading: "article"
                            title: modelData.name
                            subtitle: modelData.version + " · " + modelData.license

                            Loader {
                                active: tile.expanded
                                height: item ? (item as Item).implicitHeight : 0
                                sourceComponent: Text {
                                    objectName: "licenseText"
                                    leftPadding: 16
                                    rightPadding: 16
                                    bottomPadding: 16
                                    width: tile.width
                                    text: OpenSourceLicenses.licenseText(tile.modelData.licenseFile)
                                    textFormat: Text.PlainText
                                    color: AppTheme.onSurfaceVariant
                                    font.family: "monospace"
                                    font.pixelSize: 11
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

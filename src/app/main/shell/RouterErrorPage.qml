import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass

// What an unknown location shows: the location and a button back to the first page.
GlassScaffold {
    id: page

    property string location

    objectName: "routerErrorPage"

    appBar: GlassAppBar {
        title: qsTr("Page Not Found")
    }

    Item {
        GlassCard {
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 480)
            padding: 24

            ColumnLayout {
                spacing: 16

                AppIcon {
                    Layout.alignment: Qt.AlignHCenter
                    name: "error"
                    size: 40
                    color: AppTheme.error
                }

                Text {
                    objectName: "routerErrorMessage"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                    text: qsTr("No page at %1").arg(page.location)
                    color: AppTheme.onSurface
                    font.pixelSize: 16
                    wrapMode: Text.WrapAnywhere
                }

                Item {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: homeLabel.implicitWidth + 32
                    implicitHeight: 40

                    InkRipple {
                        id: ink
                        anchors.fill: parent
                        radius: height / 2
                        color: AppTheme.primary
                        hovered: homeArea.containsMouse
                    }

                    Text {
                        id: homeLabel
                        anchors.centerIn: parent
                        text: qsTr("Go to home page")
                        color: AppTheme.primary
                        font.pixelSize: AppTheme.textButtonFontSize
                        font.weight: Font.Medium
                    }

                    MouseArea {
                        id: homeArea
                        objectName: "goHomeButton"
                        anchors.fill: parent
                        hoverEnabled: true
                        cursorShape: Qt.PointingHandCursor
                        onPressed: mouse => ink.press(mouse.x, mouse.y)
                        onReleased: ink.release()
                        onCanceled: ink.release()
                        onClicked: AppRouter.go(AppRouter.path(Route.Home))
                    }
                }
            }
        }
    }
}

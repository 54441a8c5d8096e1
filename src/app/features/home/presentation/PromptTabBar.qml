import QtQuick
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Template
import Quorvel.Focus

// The two prompt kinds as a glass pill with a highlight that slides under the chosen one.
GlassCard {
    id: bar

    property int currentTab: PromptKind.UserOptimize
    signal tabChanged(int kind)

    readonly property var tabs: [{
            "label": qsTr("User Prompt"),
            "kind": PromptKind.UserOptimize,
            "name": "user"
        }, {
            "label": qsTr("System Prompt"),
            "kind": PromptKind.SystemOptimize,
            "name": "system"
        }]
    readonly property int selectedIndex: currentTab === PromptKind.UserOptimize ? 0 : 1

    objectName: "promptTabBar"
    radius: 25
    leftMargin: 16
    rightMargin: 16
    topMargin: 8
    bottomMargin: 8
    padding: 4
    blurSigma: 15
    lightOpacity: 0.4
    darkOpacity: 0.25
    implicitHeight: 44 + topMargin + bottomMargin + 2 * padding

    Item {
        id: strip

        Item {
            id: highlight
            objectName: "tabHighlight"
            width: strip.width / 2
            height: strip.height
            x: bar.selectedIndex * strip.width / 2

            Behavior on x {
                NumberAnimation {
                    duration: 350
                    easing.type: Easing.OutCubic
                }
            }

            Rectangle {
                anchors.fill: parent
                radius: 25
                border.width: 0.5
                border.color: AppTheme.withAlpha(AppTheme.primary, 0.3)
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: AppTheme.withAlpha(AppTheme.primary, 0.85)
                    }
                    GradientStop {
                        position: 1
                        color: AppTheme.withAlpha(AppTheme.primary, 0.65)
                    }
                }
            }
        }

        Row {
            anchors.fill: parent

            Repeater {
                model: bar.tabs

                delegate: Item {
                    id: tab

                    required property var modelData
                    required property int index
                    readonly property bool selected: index === bar.selectedIndex

                    objectName: "tab_" + modelData.name
                    width: strip.width / 2
                    height: strip.height
                    Accessible.role: Accessible.PageTab
                    Accessible.name: label.text
                    activeFocusOnTab: true
                    Keys.onSpacePressed: bar.tabChanged(tab.modelData.kind)
                    Keys.onReturnPressed: bar.tabChanged(tab.modelData.kind)
                    Keys.onEnterPressed: bar.tabChanged(tab.modelData.kind)

                    Text {
                        id: label
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 8)
                        elide: Text.ElideRight
                        text: tab.modelData.label
                        font.pixelSize: 14
                        font.weight: tab.selected ? Font.DemiBold : Font.Normal
                        color: tab.selected ? AppTheme.onPrimary : AppTheme.onSurfaceVariant

                        Behavior on color {
                            ColorAnimation {
                                duration: 250
                            }
                        }
                    }

                    FocusRing {
                        radius: height / 2
                    }

                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: bar.tabChanged(tab.modelData.kind)
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Item
import Quorvel.Animation
import Quorvel.Toast

// Every piece of the interface kit on one page, for screenshots and for eyes.
GlassScaffold {
    id: page

    // 0..1: where the staggered entrance demo stands.
    property real entranceValue: 0.6
    readonly property bool wide: width >= 1000
    readonly property alias flickable: flick

    objectName: "galleryPage"

    appBar: GlassAppBar {
        title: qsTr("Interface kit")
    }

    Flickable {
        id: flick
        contentWidth: width
        contentHeight: columns.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        GridLayout {
            id: columns
            x: 16
            y: 8
            width: flick.width - 32
            columns: page.wide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 16

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
                spacing: 12

                GalleryHeading {
                    text: qsTr("Glass cards")
                }

                // Sharp shapes and text behind a card: the blur shows. A backdrop is blurred as it
                // is, so this one is a whole (opaque) page background with the shapes on it.
                Item {
                    id: demo
                    Layout.fillWidth: true
                    implicitHeight: 150
                    layer.enabled: true
                    layer.effect: OpacityMask {
                        maskSource: Rectangle {
                            width: demo.width
                            height: demo.height
                            radius: 16
                        }
                    }

                    GlassBackground {
                        id: pattern
                        anchors.fill: parent

                        Item {
                            Repeater {
                                model: 9

                                Rectangle {
                                    required property int index
                                    x: 12 + index * ((pattern.width - 24) / 9)
                                    y: 18 + (index % 3) * 34
                                    width: 44
                                    height: 44
                                    radius: index % 2 ? 22 : 6
                                    color: ["#635CFA", "#E040FB", "#00BCD4", "#43A047", "#EF6C00"][index % 5]
                                }
                            }

                            Text {
                                anchors.centerIn: parent
                                text: "QUORVEL 玻璃"
                                font.pixelSize: 46
                                font.weight: Font.Black
                                color: AppTheme.onSurface
                            }
                        }
                    }

                    GlassCard {
                        anchors.fill: parent
                        anchors.leftMargin: parent.width * 0.18
                        anchors.rightMargin: parent.width * 0.18
                        anchors.topMargin: 30
                        anchors.bottomMargin: 30
                        backdrop: pattern
                        padding: 16

                        Text {
                            text: qsTr("Blur 20 over shapes")
                            color: AppTheme.onSurface
                            font.pixelSize: 14
                            verticalAlignment: Text.AlignVCenter
                            horizontalAlignment: Text.AlignHCenter
                        }
                    }
                }

                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: 12
                    rowSpacing: 12

                    Repeater {
                        model: [[20, 0.6, 0.4], [15, 0.5, 0.35], [12, 0.4, 0.25], [12, 0.3, 0.2]]

                        GlassCard {
                            id: blurCard
                            required property var modelData
                            Layout.fillWidth: true
                            blurSigma: modelData[0]
                            lightOpacity: modelData[1]
                            darkOpacity: modelData[2]
                            padding: 16

                            ColumnLayout {
                                spacing: 4

                                Text {
                                    text: qsTr("Blur %1").arg(blurCard.modelData[0])
                                    color: AppTheme.onSurface
                                    font.pixelSize: 16
                                    font.weight: Font.DemiBold
                                }

                                Text {
                                    text: qsTr("Fill %1 / %2").arg(blurCard.modelData[1]).arg(blurCard.modelData[2])
                                    color: AppTheme.onSurfaceVariant
                                    font.pixelSize: 13
                                }
                            }
                        }
                    }
                }

                GalleryHeading {
                    text: qsTr("Rows")
                }

                RippleListTile {
                    Layout.fillWidth: true
                    leading: "palette"
                    title: qsTr("A row on its own card")
                    subtitle: qsTr("With a second line")
                    showChevron: true
                }

                RippleSection {
                    Layout.fillWidth: true

                    RippleListTile {
                        leading: "language"
                        title: qsTr("Language")
                        subtitle: "中文 / English"
                        showChevron: true
                    }

                    SectionDivider {}

                    RippleListTile {
                        leading: "dark_mode"
                        title: qsTr("Theme")
                        showChevron: true
                    }

                    SectionDivider {}

                    RippleExpansionTile {
                        leading: "history"
                        title: qsTr("Expandable row")
                        subtitle: qsTr("Opened")
                        expanded: true

                        Text {
                            leftPadding: 56
                            bottomPadding: 16
                            text: qsTr("Children show when it is open.")
                            color: AppTheme.onSurfaceVariant
                            font.pixelSize: 14
                        }
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
                spacing: 12

                GalleryHeading {
                    text: qsTr("Notices")
                }

                Repeater {
                    model: [{
                            "type": ToastType.Normal,
                            "message": qsTr("A plain notice"),
                            "action": ""
                        }, {
                            "type": ToastType.Success,
                            "message": qsTr("Optimization complete"),
                            "action": ""
                        }, {
                            "type": ToastType.Info,
                            "message": qsTr("Copied to clipboard"),
                            "action": ""
                        }, {
                            "type": ToastType.Warning,
                            "message": qsTr("The prompt is empty"),
                            "action": ""
                        }, {
                            "type": ToastType.Error,
                            "message": qsTr("Export failed: disk full"),
                            "action": ""
                        }, {
                            "type": ToastType.Normal,
                            "message": qsTr("No available model config, please add one"),
                            "action": qsTr("Add Now")
                        }, {
                            "type": ToastType.Progress,
                            "message": qsTr("Importing"),
                            "action": ""
                        }]

                    ToastContent {
                        required property var modelData
                        Layout.fillWidth: true
                        request: ({
                                      "type": modelData.type,
                                      "message": modelData.message,
                                      "durationMs": 60000,
                                      "progress": 0.45,
                                      "hasPrimaryAction": modelData.action !== "",
                                      "primaryActionLabel": modelData.action
                                  })
                    }
                }

                GalleryHeading {
                    text: qsTr("Staggered entrance")
                }

                AnimationController {
                    id: entrance
                    value: page.entranceValue
                }

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12

                    Repeater {
                        model: 3

                        DelayedEntrance {
                            id: block
                            required property int index
                            Layout.fillWidth: true
                            controller: entrance
                            startFraction: Math.min(0.99, index * 200 / 800)

                            GlassCard {
                                padding: 16

                                Text {
                                    text: qsTr("Block %1").arg(block.index + 1)
                                    color: AppTheme.onSurface
                                    font.pixelSize: 14
                                    horizontalAlignment: Text.AlignHCenter
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

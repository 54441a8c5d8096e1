import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass

// A page that keeps scrolling three glass cards over the glows, for frame-time measurements.
GlassScaffold {
    id: page

    property bool scrolling: true
    // Off: the same cards without their backdrop blur, to see what the blur costs.
    property bool blur: true

    objectName: "benchScrollPage"

    appBar: GlassAppBar {
        title: "Scrolling glass"
    }

    Flickable {
        id: flick
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: column
            x: 16
            width: flick.width - 32
            spacing: 24

            Repeater {
                model: 3

                ColumnLayout {
                    id: block
                    required property int index
                    Layout.fillWidth: true
                    spacing: 24

                    Text {
                        Layout.fillWidth: true
                        Layout.preferredHeight: 260
                        text: "Block " + (block.index + 1) + " — 提示词优化 — " + "lorem ipsum ".repeat(60)
                        wrapMode: Text.Wrap
                        color: AppTheme.onSurfaceVariant
                        font.pixelSize: 15
                    }

                    GlassCard {
                        Layout.fillWidth: true
                        padding: 20
                        blurSigma: page.blur ? 20 : 0

                        ColumnLayout {
                            spacing: 8

                            Text {
                                text: "Glass card " + (block.index + 1)
                                color: AppTheme.onSurface
                                font.pixelSize: 18
                                font.weight: Font.DemiBold
                            }

                            Text {
                                Layout.fillWidth: true
                                text: "优化后的提示词会显示在这里。The optimized prompt shows here. ".repeat(4)
                                wrapMode: Text.Wrap
                                color: AppTheme.onSurfaceVariant
                                font.pixelSize: 14
                            }
                        }
                    }
                }
            }
        }

        SequentialAnimation on contentY {
            running: page.scrolling && flick.contentHeight > flick.height
            loops: Animation.Infinite
            NumberAnimation {
                from: 0
                to: Math.max(0, flick.contentHeight - flick.height)
                duration: 2400
                easing.type: Easing.InOutSine
            }
            NumberAnimation {
                from: Math.max(0, flick.contentHeight - flick.height)
                to: 0
                duration: 2400
                easing.type: Easing.InOutSine
            }
        }
    }
}

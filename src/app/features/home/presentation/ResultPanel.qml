import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Optimization
import Quorvel.Routing

// The optimized prompt: an empty-state hint until a run starts or text exists, then a card with
// the timer, the copy button, the editor that follows the stream and, after a failure, the error.
Item {
    id: panel

    readonly property optimizationState run: OptimizationNotifier.view
    readonly property bool showsResult: run.hasResult || run.isRunning
    readonly property Item resultEditor: card.visible ? editorLoader.item as Item : null
    // The user edited the text.
    signal changed(string text)

    objectName: "resultPanel"

    Column {
        objectName: "resultEmptyState"
        anchors.centerIn: parent
        width: parent.width - 32
        visible: !panel.showsResult
        spacing: 16

        AppIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "auto_fix_normal"
            size: 64
            color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.4)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTr("Optimized result will be displayed here...")
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 15
        }
    }

    GlassCard {
        id: card
        anchors.fill: parent
        visible: panel.showsResult
        margins: 16
        radius: 16

        ColumnLayout {
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 12
                Layout.topMargin: 8
                Layout.preferredHeight: 48
                spacing: 0

                Text {
                    Layout.fillWidth: true
                    text: qsTr("Optimized Prompt")
                    color: AppTheme.onSurface
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                OptimizationTimerDisplay {
                    color: AppTheme.primary
                    fontSize: 17
                }
                Item {
                    implicitWidth: panel.run.startTime.getTime() ? 8 : 0
                }
                AppIconButton {
                    objectName: "compareButton"
                    visible: panel.run.status === OptimizationStatus.Success && panel.run.optimizedLength > 0
                    implicitWidth: 36
                    implicitHeight: 36
                    icon: "compare_arrows"
                    iconSize: 18
                    toolTip: qsTr("Compare and refine")
                    onClicked: AppRouter.open(Route.Compare)
                }
                Rectangle {
                    implicitWidth: 44
                    implicitHeight: 36
                    radius: 25
                    color: "transparent"
                    border.width: 1
                    border.color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.5)

                    AppIconButton {
                        objectName: "copyButton"
                        anchors.centerIn: parent
                        implicitWidth: 36
                        implicitHeight: 36
                        icon: "content_copy"
                        iconSize: 18
                        toolTip: qsTr("Copy")
                        enabled: panel.run.optimizedLength > 0
                        onClicked: HomeActions.copyResult()
                    }
                }
            }

            Loader {
                id: editorLoader
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                // Created when there is something to show, so an idle panel costs nothing.
                active: panel.showsResult
                sourceComponent: ResultEditor {
                    onEdited: text => panel.changed(text)
                }
            }

            Rectangle {
                objectName: "resultErrorBox"
                visible: panel.run.status === OptimizationStatus.Error
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.bottomMargin: 16
                implicitHeight: errorText.implicitHeight + 24
                radius: 8
                color: AppTheme.withAlpha(AppTheme.error, 0.1)

                Text {
                    id: errorText
                    objectName: "resultErrorText"
                    anchors.fill: parent
                    anchors.margins: 12
                    textFormat: Text.PlainText
                    text: panel.run.errorMessage
                    color: AppTheme.error
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Toast
import Quorvel.Home
import Quorvel.Optimization
import Quorvel.Compare

// One side of a comparison: its title, its own timer and copy button, the answer as it streams
// (a paragraph list, never a growing editor) and, after a failure, the error of this side only.
GlassCard {
    id: pane

    required property AnswerStream stream
    property string title

    radius: 16

    ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            Layout.preferredHeight: 44
            spacing: 8

            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: pane.title
                color: AppTheme.onSurface
                font.pixelSize: 14
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
            Text {
                objectName: "paneTimer"
                visible: pane.stream.status !== OptimizationStatus.Idle
                textFormat: Text.PlainText
                text: pane.stream.firstPieceSeconds >= 0
                      ? qsTr("%1s · first %2s").arg(pane.stream.elapsedSeconds.toFixed(1)).arg(pane.stream.firstPieceSeconds.toFixed(1))
                      : pane.stream.elapsedSeconds.toFixed(1) + "s"
                color: AppTheme.primary
                font.pixelSize: 13
            }
            AppIconButton {
                objectName: "paneCopyButton"
                implicitWidth: 36
                implicitHeight: 36
                icon: "content_copy"
                iconSize: 18
                toolTip: qsTr("Copy")
                enabled: pane.stream.hasText
                onClicked: {
                    ClipboardAccess.setText(pane.stream.text)
                    ToastController.showSuccess(qsTr("Copied to clipboard"))
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16

            StreamingText {
                id: answer
                objectName: "paneAnswer"
                anchors.fill: parent
                source: pane.stream
                following: true
            }
            Connections {
                target: pane.stream
                function onTextReplaced() {
                    answer.rows.reset(pane.stream.text)
                }
            }
            Text {
                objectName: "paneHint"
                anchors.centerIn: parent
                width: parent.width
                visible: pane.stream.status === OptimizationStatus.Idle
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTr("The answer will be displayed here...")
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 14
            }
        }

        Rectangle {
            objectName: "paneErrorBox"
            visible: pane.stream.status === OptimizationStatus.Error
            Layout.fillWidth: true
            Layout.margins: 12
            implicitHeight: errorText.implicitHeight + 24
            radius: 8
            color: AppTheme.withAlpha(AppTheme.error, 0.1)

            Text {
                id: errorText
                objectName: "paneErrorText"
                anchors.fill: parent
                anchors.margins: 12
                textFormat: Text.PlainText
                text: pane.stream.errorMessage
                color: AppTheme.error
                font.pixelSize: 13
                wrapMode: Text.Wrap
            }
        }
    }
}

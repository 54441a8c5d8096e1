import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Home
import Quorvel.Template
import Quorvel.Optimization
import Quorvel.Compare

// The versions made on this screen (v1 is the prompt it started from), the feedback that asks
// for the next one, the version being written, and the diff of any two versions.
GlassCard {
    id: panel

    required property RefineController refine
    property string configId
    property string languageCode: "zh"
    property int selected: Math.max(0, refine.versions.length - 1)
    property bool showChanges: false
    readonly property bool writing: refine.draft.running

    signal useVersion(int index)

    radius: 16
    padding: 16
    implicitHeight: content.implicitHeight + 32

    ColumnLayout {
        id: content
        spacing: 12

        Connections {
            target: panel.refine
            function onVersionsChanged() {
                panel.selected = panel.refine.versions.length - 1
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                text: qsTr("Versions")
                color: AppTheme.onSurface
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
            // A Row of its own: a layout does not always place delegates a Repeater adds later.
            Row {
                spacing: 6

                Repeater {
                    model: panel.refine.versions.length
                    // The chosen version is shown, used and refined.
                    delegate: TemplateFilterChip {
                        required property int index
                        objectName: "versionButton" + (index + 1)
                        text: "v" + (index + 1)
                        selected: panel.selected === index
                        onClicked: panel.selected = index
                    }
                }
            }
            Item {
                Layout.fillWidth: true
            }
            Button {
                objectName: "showChangesButton"
                enabled: panel.refine.versions.length > 1
                checkable: true
                checked: panel.showChanges
                text: qsTr("Show changes")
                onClicked: panel.showChanges = !panel.showChanges
            }
            Button {
                objectName: "useVersionButton"
                enabled: !panel.writing && !panel.refine.saving
                highlighted: true
                text: qsTr("Use this version")
                onClicked: panel.useVersion(panel.selected)
            }
        }

        Text {
            objectName: "versionFeedback"
            Layout.fillWidth: true
            visible: text !== ""
            textFormat: Text.PlainText
            text: panel.selected > 0 && panel.selected < panel.refine.feedbacks.length
                  ? qsTr("Feedback: %1").arg(panel.refine.feedbacks[panel.selected]) : ""
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }

        VersionDiff {
            objectName: "versionDiff"
            Layout.fillWidth: true
            visible: panel.showChanges && !panel.writing
            versions: panel.refine.versions
        }

        TextEdit {
            objectName: "versionText"
            Layout.fillWidth: true
            visible: !panel.showChanges && !panel.writing
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            color: AppTheme.onSurface
            font.pixelSize: 14
            text: panel.refine.versions[panel.selected] ?? ""
        }

        Item {
            Layout.fillWidth: true
            Layout.preferredHeight: 200
            visible: panel.writing

            StreamingText {
                id: draftText
                objectName: "draftText"
                anchors.fill: parent
                source: panel.refine.draft
                following: true
            }
            Connections {
                target: panel.refine.draft
                function onTextReplaced() {
                    draftText.rows.reset(panel.refine.draft.text)
                }
            }
        }

        Text {
            objectName: "draftError"
            Layout.fillWidth: true
            visible: panel.refine.draft.status === OptimizationStatus.Error
            textFormat: Text.PlainText
            text: panel.refine.draft.errorMessage
            color: AppTheme.error
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TextField {
                id: feedback
                objectName: "feedbackField"
                Layout.fillWidth: true
                placeholderText: qsTr("What should change? For example: shorter, add two examples")
                onAccepted: panel.startRefining()
            }
            Button {
                objectName: "refineButton"
                text: panel.writing ? qsTr("Stop") : qsTr("Refine")
                highlighted: !panel.writing
                onClicked: panel.writing ? panel.refine.cancel() : panel.startRefining()
            }
        }
    }

    function startRefining() {
        if (writing)
            return
        refine.refine(feedback.text, configId, languageCode, selected)
        if (refine.draft.running)
            feedback.text = ""
    }
}

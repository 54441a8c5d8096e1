import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.Template

// Adds a template, or edits the one whose id the route carries: name, kind, description and the
// system and user messages. Enter moves to the next field, Ctrl+S saves, Escape leaves.
GlassScaffold {
    id: page

    // { id } on the edit route.
    property var params: ({})
    readonly property string templateId: params && params.id ? params.id : ""
    readonly property bool editMode: templateId !== ""
    readonly property bool canDelete: editMode && controller.hasTemplate && !controller.isBuiltin
    readonly property alias controller: controller
    property string nameError
    property string systemError
    // Why the last save or delete failed; the form stays open.
    property string actionError

    objectName: "templateFormPage"
    backKeys: false

    appBar: GlassAppBar {
        title: page.editMode ? qsTr("Edit Template") : qsTr("Add Template")
    }

    function _validate() {
        nameError = nameField.text.trim() === "" ? qsTr("Name is required") : ""
        systemError = systemField.text.trim() === "" ? qsTr("System role content is required") : ""
        return nameError === "" && systemError === ""
    }

    function _onSave() {
        if (controller.busy || controller.loading || !_validate())
            return
        actionError = ""
        controller.save(nameField.text, typeSelector.value, descriptionField.text, systemField.text, userField.text)
    }

    function _onDelete() {
        if (!canDelete || controller.busy)
            return
        AnimatedDialog.show(page, confirmDelete, result => {
                                if (result === true) {
                                    page.actionError = ""
                                    controller.remove()
                                }
                            })
    }

    function _leave() {
        if (page.StackView.status === StackView.Active)
            AppRouter.pop()
    }

    function _fill() {
        if (!controller.hasTemplate)
            return
        nameField.text = controller.name
        typeSelector.value = controller.kind
        descriptionField.text = controller.description
        systemField.text = controller.systemText
        userField.text = controller.userText
    }

    StackView.onActivated: nameField.focusEditor()

    readonly property bool _active: StackView.status === StackView.Active && !AnimatedDialog.anyOpen

    Item {
        id: body

        TemplateFormController {
            id: controller
            onLoaded: page._fill()
            onSaved: page._leave()
            onRemoved: {
                ToastController.showSuccess(qsTr("Deleted successfully"))
                page._leave()
            }
            onFailed: message => page.actionError = message
        }

        Component.onCompleted: {
            if (page.editMode)
                controller.load(page.templateId)
        }

        Shortcut {
            sequence: "Ctrl+S"
            enabled: page._active
            onActivated: page._onSave()
        }
        Shortcut {
            sequences: ["Escape", "Alt+Left"]
            enabled: page._active
            onActivated: page._leave()
        }

        Flickable {
            id: scroller
            objectName: "formScroller"
            anchors.fill: parent
            contentHeight: card.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            GlassCard {
                id: card
                x: Math.max(0, (scroller.width - width) / 2)
                width: Math.min(scroller.width, 760)
                radius: AppTheme.cardRadius
                leftMargin: 16
                rightMargin: 16
                topMargin: 8
                bottomMargin: 16
                padding: 20
                blurSigma: 15
                clipContent: false

                ColumnLayout {
                    spacing: 16

                    TemplateTextField {
                        id: nameField
                        objectName: "nameField"
                        Layout.fillWidth: true
                        label: qsTr("Template Name")
                        errorText: page.nameError
                        onSubmitted: typeSelector.focusSelector()
                    }

                    TemplateTypeSelector {
                        id: typeSelector
                        objectName: "typeField"
                        Layout.fillWidth: true
                        label: qsTr("Template Type")
                        onSubmitted: descriptionField.focusEditor()
                    }

                    TemplateTextField {
                        id: descriptionField
                        objectName: "descriptionField"
                        Layout.fillWidth: true
                        label: qsTr("Description")
                        lines: 2
                        submitOnEnter: true
                        onSubmitted: systemField.focusEditor()
                    }

                    TemplateTextField {
                        id: systemField
                        objectName: "systemField"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        label: qsTr("System Role Content")
                        placeholder: qsTr("Use the originalPrompt placeholder for user input")
                        lines: 6
                        errorText: page.systemError
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        spacing: 6

                        Text {
                            Layout.fillWidth: true
                            text: qsTr("User Role Content")
                            color: AppTheme.onSurface
                            font.pixelSize: 14
                            font.weight: Font.Medium
                        }
                        Text {
                            objectName: "placeholderReminder"
                            text: "{{originalPrompt}}"
                            color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.7)
                            font.pixelSize: 13
                            font.family: "monospace"
                        }
                        TemplateTextField {
                            id: userField
                            objectName: "userField"
                            Layout.fillWidth: true
                            placeholder: qsTr("Use the originalPrompt placeholder for user input")
                            lines: 4
                        }
                    }

                    Text {
                        objectName: "actionError"
                        Layout.fillWidth: true
                        visible: page.actionError !== ""
                        textFormat: Text.PlainText
                        text: page.actionError
                        color: AppTheme.error
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }

                    TemplateFormButton {
                        objectName: "saveButton"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        text: qsTr("Save")
                        enabled: !controller.busy && !controller.loading
                        onClicked: page._onSave()
                    }

                    TemplateFormButton {
                        objectName: "deleteButton"
                        Layout.fillWidth: true
                        visible: page.canDelete
                        outlined: true
                        tint: AppTheme.error
                        icon: "delete"
                        text: qsTr("Delete")
                        enabled: !controller.busy
                        onClicked: page._onDelete()
                    }
                }
            }
        }

        Component {
            id: confirmDelete

            DialogSurface {
                objectName: "confirmDeleteDialog"
                anchors.centerIn: parent
                maximumWidth: 400
                title: qsTr("Confirm Delete")

                Text {
                    Layout.fillWidth: true
                    text: qsTr("Are you sure you want to delete this template?")
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 15
                    wrapMode: Text.Wrap
                }

                buttons: [
                    DialogButton {
                        objectName: "cancelButton"
                        text: qsTr("Cancel")
                        onClicked: AnimatedDialog.close(false)
                    },
                    DialogButton {
                        objectName: "confirmButton"
                        text: qsTr("Delete")
                        color: AppTheme.error
                        onClicked: AnimatedDialog.close(true)
                    }
                ]
            }
        }

        BusyIndicator {
            objectName: "formLoading"
            anchors.centerIn: parent
            running: visible
            visible: controller.loading
        }
    }
}

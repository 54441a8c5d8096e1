import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.ApiConfig
import Quorvel.ApiConfigScreens

// Adds a configuration, or edits the one whose id the route carries. Enter moves to the next
// field, Ctrl+S saves, Escape leaves (asking first when something was changed). The stored key
// is never shown: the edit form offers to replace it instead.
GlassScaffold {
    id: page

    property var params: ({})
    readonly property string configId: params && params.id ? params.id : ""
    readonly property alias controller: controller
    property bool keyReset: false
    property bool enabledFlag: true
    property string nameError
    property string keyError
    property string baseUrlError
    property string saveError
    readonly property bool keyEditable: !controller.editMode || keyReset
    property var _initial: null

    objectName: "apiConfigFormPage"
    backKeys: false

    appBar: GlassAppBar {
        title: controller.editMode ? qsTr("Edit API Config") : qsTr("Add API Config")
    }

    // Shown on the screen, not yet leaving: results for a closed form are dropped.
    function _shown() {
        return page.StackView.status === StackView.Active || page.StackView.status === StackView.Activating
    }

    function _snapshot() {
        const sep = "\u0001"
        return nameField.text + sep + keyField.text + sep + baseUrlField.text + sep + modelIdField.text + sep + enabledFlag + sep + keyReset
    }

    function isDirty() {
        return _initial !== null && _snapshot() !== _initial
    }

    function validate() {
        nameError = nameField.text.trim() === "" ? qsTr("Name is required") : ""
        keyError = keyEditable && keyField.text.trim() === "" ? qsTr("API Key is required") : ""
        baseUrlError = controller.baseUrlError(baseUrlField.text)
        return nameError === "" && keyError === "" && baseUrlError === ""
    }

    function save() {
        if (controller.saving)
            return
        saveError = ""
        if (!validate())
            return
        controller.save(nameField.text, keyEditable ? keyField.text : "", baseUrlField.text, modelIdField.text, enabledFlag, keyReset)
    }

    function test() {
        controller.testConnection(baseUrlField.text, modelIdField.text, keyEditable ? keyField.text : "")
    }

    function selectProvider() {
        ApiConfigDialogs.showProviderSelector(page, controller.providers, function (index) {
                if (index === undefined || index === null || !page._shown())
                    return
                // The address first: the explicit choice wins over what the address would match.
                baseUrlField.text = controller.providerChatUrl(index)
                controller.chooseProvider(index)
            })
    }

    function selectModel() {
        if (controller.matchedProvider < 0 || controller.loadingModels)
            return
        controller.loadModels(keyEditable ? keyField.text : "")
    }

    function resetKey() {
        keyReset = true
        keyField.text = ""
        keyField.input.forceActiveFocus()
    }

    function confirmDelete() {
        ApiConfigDialogs.confirm(page, qsTr("Confirm Delete"), qsTr("Are you sure you want to delete this config?"), qsTr("Delete"), function (accepted) {
                if (accepted === true && page._shown())
                    controller.remove()
            })
    }

    function leave() {
        if (!isDirty()) {
            AppRouter.pop()
            return
        }
        ApiConfigDialogs.confirm(page, qsTr("Discard changes?"), qsTr("Your changes to this config will be lost."), qsTr("Discard"), function (accepted) {
                if (accepted === true && page._shown())
                    AppRouter.pop()
            })
    }

    Component.onCompleted: {
        if (!controller.editMode) {
            baseUrlField.text = controller.defaultBaseUrl
            modelIdField.text = controller.defaultModelId
        }
        _initial = _snapshot()
    }
    // Once shown: the navigator focuses the page itself when the transition ends.
    StackView.onActivated: nameField.input.forceActiveFocus()

    Item {
        ApiConfigFormController {
            id: controller
            configId: page.configId

            onConfigLoaded: (name, baseUrl, modelId, enabled) => {
                nameField.text = name
                baseUrlField.text = baseUrl
                modelIdField.text = modelId
                page.enabledFlag = enabled
                page._initial = page._snapshot()
            }
            onNotice: (kind, message) => {
                if (!page._shown())
                    return
                if (kind === ApiConfigFormController.Success)
                    ToastController.showSuccess(message)
                else if (kind === ApiConfigFormController.Warning)
                    ToastController.showWarning(message)
                else
                    ToastController.showError(message)
            }
            onModelsLoaded: providerName => {
                if (!page._shown())
                    return
                ApiConfigDialogs.showModelList(page, controller.models, providerName, function (id) {
                        if (typeof id === "string" && id !== "" && page._shown())
                            modelIdField.text = id
                    })
            }
            onSaved: {
                if (page._shown())
                    AppRouter.pop()
            }
            onSaveFailed: message => {
                if (!page._shown())
                    return
                page.saveError = qsTr("Save failed: ") + message
                ToastController.showError(page.saveError)
            }
            onRemoved: {
                if (!page._shown())
                    return
                ToastController.showSuccess(qsTr("Deleted successfully"))
                ApiConfigSelection.ensureEnabledSelection()
                AppRouter.pop()
            }
            onRemoveFailed: message => {
                if (page._shown())
                    ToastController.showError(qsTr("Delete failed: ") + message)
            }
        }

        Shortcut {
            objectName: "saveShortcut"
            sequence: "Ctrl+S"
            enabled: page._shown() && !AnimatedDialog.anyOpen
            onActivated: page.save()
        }
        Shortcut {
            objectName: "leaveShortcut"
            sequences: ["Escape", "Alt+Left"]
            enabled: page._shown() && !AnimatedDialog.anyOpen
            onActivated: page.leave()
        }

        Flickable {
            id: scroller
            anchors.fill: parent
            contentHeight: column.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {
            }

            ColumnLayout {
                id: column
                x: Math.max(16, (scroller.width - 640) / 2)
                y: 8
                width: Math.min(640, scroller.width - 32)
                spacing: 16

                GlassCard {
                    Layout.fillWidth: true
                    radius: AppTheme.cardRadius
                    padding: 20
                    blurSigma: 15
                    clipContent: false

                    ColumnLayout {
                        spacing: 16

                        FormField {
                            id: nameField
                            objectName: "nameField"
                            Layout.fillWidth: true
                            label: qsTr("Config Name")
                            placeholderText: "我的千问"
                            errorText: page.nameError
                            onAccepted: (page.keyEditable ? keyField.input : baseUrlField.input).forceActiveFocus()
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    text: qsTr("Toggle Enabled")
                                    color: AppTheme.onSurface
                                    font.pixelSize: 15
                                }
                                Text {
                                    objectName: "enabledSubtitle"
                                    textFormat: Text.PlainText
                                    text: page.enabledFlag ? qsTr("Enabled") : qsTr("Disabled")
                                    color: page.enabledFlag ? AppTheme.primary : AppTheme.error
                                    font.pixelSize: 13
                                }
                            }
                            Switch {
                                id: enabledSwitch
                                objectName: "enabledSwitch"
                                checked: page.enabledFlag
                                onToggled: page.enabledFlag = checked
                                Accessible.name: qsTr("Toggle Enabled")
                            }
                        }

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8

                            FormField {
                                id: keyField
                                objectName: "keyField"
                                Layout.fillWidth: true
                                visible: page.keyEditable
                                label: qsTr("API Key")
                                password: true
                                errorText: page.keyError
                                onAccepted: baseUrlField.input.forceActiveFocus()
                            }
                            FormField {
                                objectName: "maskedKeyField"
                                Layout.fillWidth: true
                                visible: !page.keyEditable
                                label: qsTr("API Key")
                                readOnlyMask: true
                                text: "\u2022".repeat(16)
                                errorText: controller.needsApiKey ? qsTr("Please enter the API key again") : ""
                            }
                            DialogButton {
                                objectName: "resetKeyButton"
                                Layout.alignment: Qt.AlignBottom
                                Layout.bottomMargin: 4
                                visible: !page.keyEditable
                                text: qsTr("Reset Key")
                                onClicked: page.resetKey()
                            }
                        }

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            FormField {
                                id: baseUrlField
                                objectName: "baseUrlField"
                                Layout.fillWidth: true
                                label: qsTr("Base URL")
                                errorText: page.baseUrlError
                                onTextChanged: controller.baseUrlEdited(text)
                                onAccepted: modelIdField.input.forceActiveFocus()
                            }
                            Text {
                                objectName: "matchedProvider"
                                visible: controller.matchedProvider >= 0
                                leftPadding: 4
                                textFormat: Text.PlainText
                                text: "✓ 已匹配: " + controller.matchedProviderName
                                color: AppTheme.primary
                                font.pixelSize: 12
                            }
                        }

                        FormField {
                            id: modelIdField
                            objectName: "modelIdField"
                            Layout.fillWidth: true
                            label: qsTr("Model ID")
                            onAccepted: page.save()
                            trailing: AppIconButton {
                                objectName: "clearModelId"
                                visible: modelIdField.text !== ""
                                width: 36
                                height: 36
                                iconSize: 18
                                icon: "clear"
                                toolTip: qsTr("Clear All")
                                color: AppTheme.onSurfaceVariant
                                ToolTip.visible: clearHover.hovered
                                ToolTip.text: toolTip
                                onClicked: {
                                    modelIdField.text = ""
                                    modelIdField.input.forceActiveFocus()
                                }
                                HoverHandler {
                                    id: clearHover
                                }
                            }
                        }

                        // The model toolbar: recognise or pick the provider, then pick one of its models.
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            FormButton {
                                objectName: "providerButton"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                outlined: true
                                icon: controller.matchedProvider >= 0 ? "check_circle" : "cloud"
                                text: controller.matchedProvider >= 0 ? controller.matchedProviderName : qsTr("Provider")
                                onClicked: page.selectProvider()
                            }
                            FormButton {
                                objectName: "modelButton"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                outlined: true
                                enabled: controller.matchedProvider >= 0 && !controller.loadingModels
                                busy: controller.loadingModels
                                icon: "list"
                                text: controller.loadingModels ? qsTr("Loading...") : qsTr("Model")
                                onClicked: page.selectModel()
                            }
                        }
                    }
                }

                FormButton {
                    objectName: "testButton"
                    Layout.fillWidth: true
                    outlined: true
                    enabled: !controller.testing
                    busy: controller.testing
                    icon: "api"
                    text: controller.testing ? qsTr("Testing...") : qsTr("Test")
                    onClicked: page.test()
                }

                FormButton {
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    enabled: !controller.saving
                    busy: controller.saving
                    text: qsTr("Save")
                    onClicked: page.save()
                }

                Text {
                    objectName: "saveError"
                    visible: page.saveError !== ""
                    Layout.fillWidth: true
                    textFormat: Text.PlainText
                    text: page.saveError
                    color: AppTheme.error
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                }

                FormButton {
                    objectName: "deleteButton"
                    Layout.fillWidth: true
                    visible: controller.editMode && controller.hasExisting
                    outlined: true
                    tint: AppTheme.error
                    icon: "delete_outline"
                    text: qsTr("Delete")
                    onClicked: page.confirmDelete()
                }
            }
        }
    }
}

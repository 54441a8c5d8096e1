pragma Singleton
import QtQuick
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Dialogs
import Quorvel.ApiConfigScreens

// The dialogs of the configuration screens, all through the animated dialog presenter.
// Each `onClosed` gets the choice, or undefined when the dialog was dismissed.
QtObject {
    // Completes with the chosen provider's index.
    function showProviderSelector(context, providers, onClosed) {
        return AnimatedDialog.show(context, _providerDialog, onClosed, {
                "providers": providers
            })
    }

    // Completes with the chosen model id.
    function showModelList(context, models, providerName, onClosed) {
        return AnimatedDialog.show(context, _modelDialog, onClosed, {
                "models": models,
                "providerName": providerName
            })
    }

    // Completes with true when the user confirmed.
    function confirm(context, title, text, confirmLabel, onClosed) {
        return AnimatedDialog.show(context, _confirmDialog, onClosed, {
                "title": title,
                "text": text,
                "confirmLabel": confirmLabel
            })
    }

    property Component _providerDialog: Component {
        ProviderSelectorDialog {
        }
    }

    property Component _modelDialog: Component {
        ModelListDialog {
        }
    }

    property Component _confirmDialog: Component {
        DialogSurface {
            id: surface
            property string text
            property string confirmLabel
            objectName: "confirmDialog"
            maximumWidth: 400
            focus: true
            Keys.onReturnPressed: AnimatedDialog.close(true)
            Keys.onEnterPressed: AnimatedDialog.close(true)

            Text {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: surface.text
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 15
                wrapMode: Text.Wrap
            }

            buttons: [
                DialogButton {
                    objectName: "confirmCancel"
                    text: qsTr("Cancel")
                    onClicked: AnimatedDialog.close(false)
                },
                DialogButton {
                    objectName: "confirmAccept"
                    text: surface.confirmLabel
                    color: AppTheme.error
                    onClicked: AnimatedDialog.close(true)
                }
            ]
        }
    }
}

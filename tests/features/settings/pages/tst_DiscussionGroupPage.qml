import QtQuick
import QtTest
import Quorvel.L10n
import Quorvel.Shell
import Quorvel.Routing
import Quorvel.Testing
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.SettingsState
import Quorvel.About
import Quorvel.SettingsTesting

// Saving the community QR code through the save-file dialog (answered by the test).
TestCase {
    id: testCase

    name: "DiscussionGroupPage"
    when: windowShown
    visible: true
    width: 900
    height: 900

    Loader {
        id: appLoader
        anchors.fill: parent
        active: false
        sourceComponent: AppShell {}
    }

    property var app: null
    property var navigator: null
    property var pickerChoice: null
    property string proposedName: ""
    property string proposedFolder: ""

    Connections {
        id: pickerAnswers
        target: null
        function onSaveFileRequested() {
            testCase.proposedName = ImageSaveFilePicker.fileName
            testCase.proposedFolder = ImageSaveFilePicker.folder.toString()
            const choice = testCase.pickerChoice
            if (choice !== null)
                Qt.callLater(() => ImageSaveFilePicker.complete(choice))
        }
    }

    function initTestCase() {
        tryVerify(() => AppTest.ready, 10000, "start-up finishes")
        AppTest.markOnboardingSeen()
        SettingsNotifier.setLocaleCode("en")
        tryCompare(SettingsNotifier, "locale", AppLanguage.En)
        appLoader.active = true
        app = appLoader.item
        navigator = findChild(app, "appNavigator")
        pickerAnswers.target = ImageSaveFilePicker
        tryVerify(() => findChild(app, "updateDialog") !== null, 10000)
        AnimatedDialog.close()
        tryVerify(() => findChild(app, "updateDialog") === null)
        AppRouter.go("/")
        AppRouter.push("/settings")
        AppRouter.push("/settings/discussion-group")
        tryCompare(navigator, "busy", false)
        compare(navigator.currentItem.objectName, "discussionGroupPage")
    }

    function cleanup() {
        ImageSaveFilePicker.cancel()
        tryCompare(AboutSectionNotifier, "status", QrCodeSaveStatus.Idle)
    }

    function init() {
        ToastController.dismissToast(null)
        tryCompare(ToastController, "queueLength", 0)
        tryCompare(ToastController, "hasCurrent", false)
        tryCompare(AboutSectionNotifier, "status", QrCodeSaveStatus.Idle)
    }

    function button() {
        return findChild(navigator.currentItem, "saveQrButton")
    }
    function toastMessage() {
        return ToastController.hasCurrent ? ToastController.current.message : ""
    }
    function waitForToast(message) {
        tryVerify(() => toastMessage() === message, 10000, "toast \"" + message + "\", shown: \"" + toastMessage() + "\"")
    }

    function test_savesThePictureWhereTheUserChooses() {
        const folder = SettingsTest.newFolder()
        pickerChoice = "file://" + folder + "/group.png"
        mouseClick(button())
        waitForToast("QR code saved")
        verify(/^qr_code_\d{13}\.png$/.test(proposedName), proposedName)
        verify(proposedFolder.startsWith("file://"), proposedFolder)
        compare(SettingsTest.fileHead(folder + "/group.png", 8), "89504e470d0a1a0a", "a PNG file")
        tryCompare(AboutSectionNotifier, "status", QrCodeSaveStatus.Idle)
        compare(button().enabled, true)
    }

    function test_buttonIsDisabledWhileSaving() {
        pickerChoice = null
        mouseClick(button())
        tryCompare(AboutSectionNotifier, "status", QrCodeSaveStatus.Saving)
        compare(button().enabled, false)
        verify(findChild(button(), "buttonSpinner").visible)
        // A second press does nothing while the dialog is open.
        mouseClick(button())
        compare(ImageSaveFilePicker.pending, true)
        ImageSaveFilePicker.cancel()
        tryCompare(AboutSectionNotifier, "status", QrCodeSaveStatus.Idle)
        compare(button().enabled, true)
    }

    function test_cancelShowsNothing() {
        pickerChoice = ""
        saved.target = navigator.currentItem
        saved.clear()
        mouseClick(button())
        saved.wait(10000)
        compare(saved.signalArguments[0][0], "cancelled")
        compare(ToastController.hasCurrent, false, "nothing shown")
        compare(AboutSectionNotifier.status, QrCodeSaveStatus.Idle)
    }

    SignalSpy {
        id: saved
        signalName: "saveEnded"
    }

    function test_unwritableTargetShowsTheError() {
        pickerChoice = SettingsTest.newFolder() + "/no/such/folder/qr.png"
        mouseClick(button())
        waitForToast("Save failed, please check folder permission")
        tryCompare(AboutSectionNotifier, "status", QrCodeSaveStatus.Idle)
        compare(button().enabled, true)
    }
}

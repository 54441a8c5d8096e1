import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Animation
import Quorvel.AIApp
import Quorvel.Focus

// The modal sheet that adds a custom app: 70 % of the height, rounded top corners over the blurred
// page, a drag handle (drag it down to dismiss), the name and URL scheme fields and a note on
// schemes. "Confirm" validates, hands the app to AIAppManager without waiting, and closes; the
// manager reports the outcome.
FocusScope {
    id: sheet

    // The page under the sheet, shown blurred behind it.
    property Item backdrop: null

    property string nameError: ""
    property string schemeError: ""
    readonly property alias nameField: nameField
    readonly property alias schemeField: schemeField
    readonly property bool closing: _closing

    // 0 closed … 1 open; the drag handle pulls the sheet down by `dragOffset`.
    property real progress: 0
    property real dragOffset: 0
    property bool _closing: false
    property bool _validated: false

    // After the closing animation; the opener destroys the sheet.
    signal closed

    objectName: "addAppSheet"
    anchors.fill: parent

    function open() {
        closeAnimation.stop()
        openAnimation.start()
        KeyboardNavigation.enterModal(sheet)
        nameField.input.forceActiveFocus()
    }

    function close() {
        if (_closing)
            return
        _closing = true
        KeyboardNavigation.leaveModal(sheet)
        openAnimation.stop()
        closeAnimation.start()
    }

    function validateName(text) {
        return text.trim() === "" ? "请输入应用名称" : ""
    }

    function validateScheme(text) {
        const scheme = text.trim()
        if (scheme === "")
            return "请输入 URL Scheme"
        if (!scheme.includes("://"))
            return "URL Scheme 格式错误，应包含 ://"
        return ""
    }

    function _validate() {
        _validated = true
        nameError = validateName(nameField.text)
        schemeError = validateScheme(schemeField.text)
        return nameError === "" && schemeError === ""
    }

    function _handleSubmit() {
        if (_closing || !_validate())
            return
        AIAppManager.addCustomApp(AIAppManager.newAppId(), nameField.text.trim(), schemeField.text.trim())
        close()
    }

    Keys.onEscapePressed: close()

    NumberAnimation {
        id: openAnimation
        target: sheet
        property: "progress"
        to: 1
        duration: MotionSettings.reduceMotion ? 0 : 300
        easing.type: Easing.OutCubic
    }

    NumberAnimation {
        id: closeAnimation
        target: sheet
        property: "progress"
        to: 0
        duration: MotionSettings.reduceMotion ? 0 : 250
        easing.type: Easing.InCubic
        onFinished: sheet.closed()
    }

    // The page behind, blurred.
    FastBlur {
        objectName: "addAppBlur"
        anchors.fill: parent
        source: sheet.backdrop
        radius: 32
        visible: sheet.backdrop !== null
        opacity: sheet.progress
    }

    Rectangle {
        objectName: "addAppBarrier"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, AppTheme.dark ? 0.45 : 0.25)
        opacity: sheet.progress

        MouseArea {
            anchors.fill: parent
            onClicked: sheet.close()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        id: frame
        objectName: "addAppSheetFrame"
        width: parent.width
        height: Math.round(0.7 * parent.height)
        y: parent.height - height * sheet.progress + sheet.dragOffset

        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }

        // The lower corners are pushed below the window's edge: only the top ones show round.
        Rectangle {
            width: parent.width
            height: parent.height + radius
            radius: 20
            color: AppTheme.mix(Qt.rgba(1, 1, 1, 0.96), Qt.rgba(0.12, 0.12, 0.14, 0.96), AppTheme.darkness)
            border.width: 1
            border.color: AppTheme.mix(Qt.rgba(1, 1, 1, 0.6), Qt.rgba(1, 1, 1, 0.12), AppTheme.darkness)
        }

        Item {
            id: grip
            objectName: "dragHandle"
            width: parent.width
            height: 24

            Rectangle {
                anchors.centerIn: parent
                width: 36
                height: 4
                radius: 2
                color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.4)
            }

            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
                onActiveChanged: {
                    if (active)
                        return
                    if (sheet.dragOffset > frame.height * 0.25) {
                        sheet.close()
                    } else {
                        sheet.dragOffset = 0
                    }
                }
            }
        }

        Item {
            id: header
            anchors.top: grip.bottom
            width: parent.width
            height: 48

            Text {
                anchors.left: parent.left
                anchors.leftMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Add App")
                color: AppTheme.onSurface
                font.pixelSize: AppTheme.titleFontSize
                font.weight: Font.DemiBold
            }

            Button {
                objectName: "confirmButton"
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: qsTr("Confirm")
                font.pixelSize: AppTheme.textButtonFontSize
                font.capitalization: Font.MixedCase
                onClicked: sheet._handleSubmit()
            }
        }

        Flickable {
            id: flick
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentWidth: width
            contentHeight: form.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: form
                x: 24
                y: 8
                width: flick.width - 48
                spacing: 20

                AddAppField {
                    id: nameField
                    objectName: "nameField"
                    width: form.width
                    label: "应用名称"
                    hint: "例如：ChatGPT"
                    errorText: sheet.nameError
                    onTextChanged: if (sheet._validated)
                                       sheet.nameError = sheet.validateName(text)
                    onAccepted: schemeField.input.forceActiveFocus()
                }

                AddAppField {
                    id: schemeField
                    objectName: "schemeField"
                    width: form.width
                    label: "URL Scheme"
                    hint: "例如：chatgpt://"
                    errorText: sheet.schemeError
                    onTextChanged: if (sheet._validated)
                                       sheet.schemeError = sheet.validateScheme(text)
                    onAccepted: sheet._handleSubmit()
                }

                Rectangle {
                    objectName: "schemeInfo"
                    width: form.width
                    height: infoRow.implicitHeight + 24
                    radius: 12
                    color: AppTheme.withAlpha(AppTheme.primary, 0.08)
                    border.width: 1
                    border.color: AppTheme.withAlpha(AppTheme.primary, 0.2)

                    Row {
                        id: infoRow
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 10

                        AppIcon {
                            name: "info_outline"
                            size: 20
                            color: AppTheme.primary
                        }

                        Text {
                            width: infoRow.width - 30
                            text: "URL Scheme 是应用的唯一标识符，用于跳转到该应用。\n例如：doubao:// 可以打开豆包应用。\n您可以在应用的官方文档中找到其 URL Scheme。"
                            color: AppTheme.onSurfaceVariant
                            font.pixelSize: 13
                            lineHeight: 1.4
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import Quorvel.Toast
import Qt5Compat.GraphicalEffects
import Quorvel.Theme
import Quorvel.Animation

// One notice: a rounded bar in its type's colours with icon (or progress spinner), message and
// an optional action button. Behind the content a faint fill counts the notice's time down; it
// stops while the pointer is held on the notice and is absent with reduced motion.
Item {
    id: toast

    // The request as the overlay hands it on: { type, message, durationMs, progress,
    // hasPrimaryAction, primaryActionLabel, gadget }.
    property var request: null
    property bool exiting: false
    property bool reduceMotion: false
    // The pointer is down on the notice.
    property bool held: false

    readonly property int type: request ? request.type : ToastType.Normal
    readonly property bool isProgress: type === ToastType.Progress
    readonly property bool hasAction: request ? request.hasPrimaryAction : false
    readonly property color backgroundColor: ToastTheme.backgroundColor(type)
    readonly property color contentColor: ToastTheme.contentColor(type)
    readonly property string iconName: ToastTheme.icon(type)
    readonly property real progress: request ? request.progress : 0
    readonly property real countdown: countdownController.value
    readonly property bool countdownPaused: countdownController.paused
    readonly property bool showsFill: !exiting && !isProgress && countdown > 0
    readonly property alias shownProgress: progressController.value
    readonly property alias messageItem: message
    readonly property real pixelRatio: Screen.devicePixelRatio > 0 ? Screen.devicePixelRatio : 1

    implicitHeight: Math.max(48, column.implicitHeight + 24)
    objectName: "toastContent"

    AnimationController {
        id: countdownController
        duration: toast.request ? toast.request.durationMs : 2500
    }

    AnimationController {
        id: progressController
        duration: 300
        easingPoints: Curves.easeOutPoints
    }

    Component.onCompleted: {
        if (isProgress)
            progressController.animateTo(progress, 200)
        else if (!reduceMotion && !exiting)
            countdownController.forward()
    }

    onHeldChanged: {
        if (held)
            countdownController.pause()
        else
            countdownController.resume()
    }

    onProgressChanged: {
        if (isProgress && progress !== progressController.animation.to)
            progressController.animateTo(progress, 200)
    }

    RectangularGlow {
        anchors.fill: box
        anchors.topMargin: 3
        anchors.bottomMargin: -3
        glowRadius: 6
        spread: 0.05
        cornerRadius: box.radius + glowRadius
        color: Qt.rgba(0, 0, 0, 0.26)
    }

    Rectangle {
        id: box
        objectName: "toastBox"
        anchors.fill: parent
        radius: 25
        color: toast.backgroundColor
        antialiasing: true
    }

    Item {
        id: fillLayer
        objectName: "toastCountdownFill"
        anchors.fill: box
        visible: toast.showsFill
        // Only while the fill is narrower than the rounding does the box's curve need to cut it;
        // wider, its rounded left end is the box's own.
        layer.enabled: visible && fill.reach < 2 * box.radius
        layer.effect: OpacityMask {
            maskSource: Rectangle {
                width: fillLayer.width
                height: fillLayer.height
                radius: box.radius
            }
        }

        // Its right end is rounded like the box; while it is narrower than that rounding it
        // reaches out to the left, where the box's own curve cuts it.
        Rectangle {
            id: fill
            // Each move of the fill redraws the whole window: it moves in steps of at least a
            // device pixel and at most about 30 times a second, which still reads as a glide.
            readonly property real step: Math.max(1 / toast.pixelRatio,
                                                  fillLayer.width * 33 / Math.max(1, countdownController.duration))
            readonly property real reach: Math.min(fillLayer.width, Math.round(fillLayer.width * toast.countdown / step) * step)
            x: reach - width
            width: Math.max(reach, 2 * box.radius)
            height: fillLayer.height
            radius: box.radius
            color: AppTheme.withAlpha(toast.contentColor, 0.1)
        }
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        Row {
            id: row
            width: parent.width
            spacing: 12

            AppIcon {
                id: icon
                objectName: "toastIcon"
                visible: toast.iconName !== "" && !toast.isProgress
                anchors.verticalCenter: parent.verticalCenter
                name: toast.iconName
                size: 20
                color: ToastTheme.iconColor(toast.type)
            }

            Canvas {
                id: spinner
                objectName: "toastSpinner"
                visible: toast.isProgress
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                property real value: progressController.value
                property color stroke: toast.contentColor
                onValueChanged: requestPaint()
                onStrokeChanged: requestPaint()
                onPaint: {
                    const context = getContext("2d")
                    context.reset()
                    context.lineWidth = 2.5
                    context.strokeStyle = stroke
                    context.beginPath()
                    const start = -Math.PI / 2
                    context.arc(width / 2, height / 2, (width - 2.5) / 2, start, start + 2 * Math.PI * value, false)
                    context.stroke()
                }
            }

            Text {
                id: message
                objectName: "toastMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - (icon.visible ? icon.width + row.spacing : 0)
                       - (spinner.visible ? spinner.width + row.spacing : 0)
                       - (percent.visible ? percent.implicitWidth + row.spacing : 0)
                textFormat: Text.PlainText
                text: toast.request ? toast.request.message : ""
                color: toast.contentColor
                font.pixelSize: 16
                font.weight: Font.Bold
                lineHeightMode: Text.FixedHeight
                lineHeight: 16 * 1.2
                wrapMode: Text.Wrap
                maximumLineCount: toast.hasAction ? 3 : 10
                elide: Text.ElideRight
            }

            Text {
                id: percent
                objectName: "toastPercent"
                visible: toast.isProgress
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                text: Math.floor(toast.progress * 100) + "%"
                color: toast.contentColor
                opacity: 0.8
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }

        Item {
            visible: toast.hasAction
            width: parent.width
            height: actionButton.height

            Item {
                id: actionButton
                objectName: "toastAction"
                anchors.right: parent.right
                width: actionLabel.implicitWidth + 40
                height: actionLabel.implicitHeight + 40
                Accessible.role: Accessible.Button
                Accessible.name: actionLabel.text

                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: toast.contentColor
                    opacity: actionArea.pressed ? 0.1 : actionArea.containsMouse ? 0.08 : 0
                }

                Text {
                    id: actionLabel
                    anchors.centerIn: parent
                    textFormat: Text.PlainText
                    text: toast.request ? toast.request.primaryActionLabel : ""
                    color: toast.contentColor
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }

                MouseArea {
                    id: actionArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: {
                        if (toast.request && toast.request.gadget)
                            toast.request.gadget.pressPrimaryAction()
                    }
                }
            }
        }
    }
}

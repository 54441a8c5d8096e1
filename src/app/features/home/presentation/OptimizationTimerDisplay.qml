import QtQuick
import Quorvel.Theme
import Quorvel.Animation
import Quorvel.Optimization

// The run's time in seconds. Until the first response it shows the running time alone; then
// the time to the first response slides left and the running total comes in beside it, bold.
Item {
    id: display

    property color color: AppTheme.primary
    property real fontSize: 14

    readonly property optimizationState run: OptimizationNotifier.view
    readonly property bool hasStart: !isNaN(run.startTime.getTime())
    readonly property bool hasResponse: !isNaN(run.networkResponseTime.getTime())
    readonly property string firstValue: hasResponse ? _seconds(run.networkResponseTime - run.startTime)
                                                     : _seconds(run.currentDurationMs)
    readonly property string totalValue: _seconds(run.currentDurationMs)
    property bool showTotal: false
    property bool _wasRunning: false

    readonly property real _slide: Curves.easeInOutCubic(controller.value)
    readonly property real _totalFade: Curves.easeIn(Curves.interval(controller.value, 0, 0.6))

    objectName: "optimizationTimerDisplay"
    visible: hasStart
    implicitHeight: hasStart ? fontSize + 4 : 0
    implicitWidth: hasStart ? (showTotal ? Math.max(first.implicitWidth, 3 * fontSize + total.implicitWidth)
                                         : first.implicitWidth) : 0

    function _seconds(ms) {
        return (Math.round(ms / 100) / 10).toFixed(1) + "s"
    }

    function _sync() {
        const running = run.isRunning
        if (running && !_wasRunning) {
            showTotal = false
            controller.reset()
        }
        _wasRunning = running
        if (hasResponse && !showTotal) {
            showTotal = true
            controller.forward()
        }
    }

    Connections {
        target: OptimizationNotifier
        function onViewChanged() {
            display._sync()
        }
    }
    Component.onCompleted: {
        _wasRunning = run.isRunning
        if (hasResponse) {
            showTotal = true
            controller.value = 1
        }
    }

    AnimationController {
        id: controller
        duration: 450
    }

    Text {
        id: first
        objectName: "timerFirstValue"
        anchors.centerIn: parent
        text: display.firstValue
        color: display.color
        font.pixelSize: display.fontSize
        transform: Translate {
            x: -0.6 * first.width * display._slide
        }
    }

    Row {
        objectName: "timerTotal"
        anchors.centerIn: parent
        visible: display.showTotal
        opacity: display._totalFade
        transform: [
            Scale {
                origin.x: total.x + total.width / 2
                origin.y: total.height / 2
                xScale: 0.8 + 0.2 * display._slide
                yScale: xScale
            },
            Translate {
                y: 0.8 * total.height * (1 - display._slide)
            }
        ]

        Item {
            width: 3 * display.fontSize
            height: 1
        }
        Text {
            id: total
            objectName: "timerTotalValue"
            text: display.totalValue
            color: display.color
            font.pixelSize: display.fontSize
            font.weight: Font.Bold
        }
    }
}

import QtQuick
import QtTest
import Quorvel.Animation

// The staggered entrance over a screen's controller.
TestCase {
    id: testCase

    name: "DelayedEntrance"
    when: windowShown
    visible: true
    width: 400
    height: 300

    AnimationController {
        id: controller
        duration: 800
    }

    DelayedEntrance {
        id: late
        y: 100
        width: 200
        controller: controller
        startFraction: 0.75

        Rectangle {
            implicitHeight: 40
            color: "teal"
        }
    }

    function init() {
        controller.stop()
        controller.value = 0
    }

    function test_followsTheControllersValue_data() {
        return [{
                    "tag": "start",
                    "value": 0,
                    "opacity": 0
                }, {
                    "tag": "at its start fraction",
                    "value": 0.75,
                    "opacity": 0
                }, {
                    "tag": "halfway through its interval",
                    "value": 0.875,
                    // ease-out cubic at 0.5
                    "opacity": Curves.easeOutCubic(0.5)
                }, {
                    "tag": "end",
                    "value": 1,
                    "opacity": 1
                }]
    }

    function test_followsTheControllersValue(data) {
        controller.value = data.value
        fuzzyCompare(late.opacity, data.opacity, 1e-6)
        fuzzyCompare(late.offset, 20 * (1 - data.opacity), 1e-6)
        verify(data.opacity > 0 || late.opacity === 0)
        // Only vertical movement, downwards while hidden.
        compare(late.x, 0)
        fuzzyCompare(late.child.mapToItem(testCase, 0, 0).y, 100 + 20 * (1 - data.opacity), 1e-6)
    }

    function test_hiddenAndLowForTheFirst600MillisecondsOfAn800MillisecondRun() {
        const samples = []
        let started = 0
        const record = () => samples.push({
                                              "elapsed": Date.now() - started,
                                              "value": controller.value,
                                              "opacity": late.opacity,
                                              "offset": late.offset
                                          })
        controller.valueChanged.connect(record)
        started = Date.now()
        controller.forward()
        tryCompare(late, "opacity", 1, 2000)
        controller.valueChanged.disconnect(record)
        compare(late.offset, 0)
        verify(samples.length > 3)
        const firstVisible = samples.find(sample => sample.opacity > 0)
        verify(firstVisible.elapsed >= 600, "visible after " + firstVisible.elapsed + " ms")
        for (const sample of samples) {
            if (sample.value <= 0.75) {
                compare(sample.opacity, 0)
                compare(sample.offset, 20)
            }
        }
    }
}

import QtQuick
import QtTest
import Quorvel.Theme
import Quorvel.Glass

// The frosted panel really blurs what lies behind it, and only inside its rounded shape.
// Needs OpenGL: it runs on the xcb platform (under xvfb-run in the test script).
TestCase {
    id: testCase

    name: "GlassBlur"
    when: windowShown
    visible: true
    width: 400
    height: 300

    Item {
        id: stage
        anchors.fill: parent

        Row {
            id: stripes
            anchors.fill: parent

            Repeater {
                model: 80

                Rectangle {
                    required property int index
                    width: 5
                    height: stripes.height
                    color: index % 2 ? "black" : "white"
                }
            }
        }

        GlassCard {
            id: card
            x: 100
            y: 50
            width: 200
            height: 200
            backdrop: stripes
            lightOpacity: 0

            Item {}
        }
    }

    GlassBackground {
        id: page
        visible: false
        anchors.fill: parent

        Item {
            GlassCard {
                id: pageCard
                x: 60
                y: 40
                width: 160
                height: 120
                lightOpacity: 0
                darkOpacity: 0

                Item {}
            }
        }
    }

    function grey(image, x, y) {
        return image.red(x, y)
    }

    function test_blursInsideTheRoundedShapeOnly() {
        tryVerify(() => card.panel.blurActive)
        waitForRendering(stage)
        wait(100)
        const image = grabImage(stage)
        const sharp = value => value < 30 || value > 225
        // Outside the panel the stripes are sharp.
        verify(sharp(grey(image, 92, 150)), "outside: " + grey(image, 92, 150))
        // Inside, even near the edge, they are averaged out.
        for (const x of [110, 150, 200, 290]) {
            const value = grey(image, x, 150)
            verify(value > 70 && value < 185, "inside at " + x + ": " + value)
        }
        // The corner cut off by the radius of 16 shows the sharp backdrop.
        verify(sharp(grey(image, 101, 51)), "corner: " + grey(image, 101, 51))
        verify(sharp(grey(image, 298, 248)), "corner: " + grey(image, 298, 248))
    }

    // On a page background the glows show through a panel unblurred, drawn where they lie.
    function test_panelShowsThePageBackgroundThrough() {
        AppTheme.mode = ThemeMode.Dark
        tryCompare(AppTheme, "darkness", 1)
        stage.visible = false
        page.visible = true
        verify(!pageCard.panel.blurActive)
        waitForRendering(page)
        wait(100)
        const image = grabImage(page)
        // The glows change slowly: inside the panel the background is close to the background
        // just outside it.
        for (const [inside, outside] of [[[64, 100], [56, 100]], [[216, 100], [224, 100]], [[140, 44], [140, 36]],
                                         [[140, 156], [140, 164]]]) {
            for (const channel of ["red", "green", "blue"]) {
                const a = image[channel](inside[0], inside[1])
                const b = image[channel](outside[0], outside[1])
                verify(Math.abs(a - b) <= 8, channel + " at " + inside + ": " + a + " vs " + b)
            }
        }
        page.visible = false
        stage.visible = true
        AppTheme.mode = ThemeMode.Light
    }
}

import QtQuick
import QtTest
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.Item

// The glass components' structure and theme colours (pixels: tst_GlassBlur).
TestCase {
    id: testCase

    name: "GlassKit"
    when: windowShown
    visible: true
    width: 600
    height: 700

    GlassBackground {
        id: background
        anchors.fill: parent

        Column {
            width: parent.width

            RippleListTile {
                id: lone
                width: parent.width
                title: "Alone"
            }

            RippleSection {
                id: section
                width: parent.width

                RippleListTile {
                    id: first
                    title: "First"
                    subtitle: "With a second line"
                    showChevron: true
                }

                SectionDivider {}

                RippleListTile {
                    id: second
                    title: "Second"
                }

                RippleExpansionTile {
                    id: expandable
                    title: "More"

                    Rectangle {
                        implicitHeight: 80
                        color: "red"
                    }
                }
            }

            RippleExpansionTile {
                id: loneExpandable
                width: parent.width
                title: "Alone, expandable"
            }

            GlassCard {
                id: card
                width: 300

                Item {
                    implicitHeight: 100
                }
            }
        }
    }

    function init() {
        AppTheme.mode = ThemeMode.Light
        tryCompare(AppTheme, "darkness", 0)
    }

    function test_rowsShareTheSectionCard_data() {
        return [{
                    "tag": "alone",
                    "tile": lone,
                    "card": true,
                    "horizontal": 4,
                    "vertical": 2
                }, {
                    "tag": "in a section",
                    "tile": first,
                    "card": false,
                    "horizontal": 0,
                    "vertical": 0
                }, {
                    "tag": "expandable alone",
                    "tile": loneExpandable,
                    "card": true,
                    "horizontal": 4,
                    "vertical": 2
                }, {
                    "tag": "expandable in a section",
                    "tile": expandable,
                    "card": false,
                    "horizontal": 0,
                    "vertical": 0
                }]
    }

    function test_rowsShareTheSectionCard(data) {
        const tile = data.tile
        compare(tile.inSection, !data.card)
        compare(tile.hasCard, data.card)
        compare(findChild(tile, "glassPanel") !== null, data.card)
        compare(tile.horizontalSpace, data.horizontal)
        compare(tile.verticalSpace, data.vertical)
        if (data.card) {
            const panel = findChild(tile, "glassPanel")
            const origin = panel.mapToItem(tile, 0, 0)
            compare(origin.x, data.horizontal)
            compare(origin.y, data.vertical)
            compare(panel.width, tile.width - 2 * data.horizontal)
            compare(panel.height, tile.height - 2 * data.vertical)
        }
        // One card for the whole section, with the section's blur.
        compare(findChild(section, "glassPanel").blurSigma, 15)
        compare(section.width, testCase.width)
        compare(first.width, section.width)
    }

    function test_rowLines_data() {
        return [{
                    "tag": "title only",
                    "tile": second,
                    "subtitle": false,
                    "chevron": false,
                    "height": 56
                }, {
                    "tag": "with subtitle and chevron",
                    "tile": first,
                    "subtitle": true,
                    "chevron": true,
                    "height": 72
                }]
    }

    function test_rowLines(data) {
        compare(findChild(data.tile, "tileSubtitle").visible, data.subtitle)
        compare(findChild(data.tile, "tileChevron").visible, data.chevron)
        compare(data.tile.height, data.height)
    }

    function test_tapRunsTheAction() {
        let taps = 0
        const connection = () => taps += 1
        second.tap.connect(connection)
        mouseClick(second)
        second.tap.disconnect(connection)
        compare(taps, 1)
    }

    function test_expansionTileOpensAndCloses() {
        verify(!expandable.expanded)
        compare(findChild(expandable, "expansionBody").height, 0)
        const before = section.height
        mouseClick(expandable, expandable.width / 2, 20)
        verify(expandable.expanded)
        tryCompare(findChild(expandable, "expansionBody"), "height", 80)
        tryCompare(section, "height", before + 80)
        mouseClick(expandable, expandable.width / 2, 20)
        tryCompare(findChild(expandable, "expansionBody"), "height", 0)
    }

    function test_cardDefaults() {
        compare(card.radius, 16)
        compare(card.blurSigma, 20)
        compare(card.lightOpacity, 0.6)
        compare(card.darkOpacity, 0.4)
        compare(card.height, 100)
        compare(findChild(card, "glassFill").radius, 16)
        // On a page background the glows show through as they are: a blur would not change them.
        compare(card.panel.blurActive, false)
    }

    function test_themeSwitchRecoloursEverything() {
        const base = findChild(background, "glassBase")
        const fill = findChild(card, "glassFill")
        const glows = () => base.glows
        verify(Qt.colorEqual(base.color, "#F5F7FA"))
        verify(Qt.colorEqual(fill.color, Qt.rgba(1, 1, 1, 0.6)))
        verify(Qt.colorEqual(fill.border.color, Qt.rgba(1, 1, 1, 0.5)))
        const light = [["#F3C4FB", 0.7, 1.0], ["#D4C4FB", 0.6, 1.2], ["#B2EBF2", 0.5, 0.8]]
        for (let i = 0; i < 3; ++i) {
            verify(Qt.colorEqual(glows()[i].color, light[i][0]))
            fuzzyCompare(glows()[i].strength, light[i][1], 1e-9)
            fuzzyCompare(glows()[i].radius, light[i][2], 1e-9)
        }

        AppTheme.mode = ThemeMode.Dark
        tryCompare(AppTheme, "darkness", 1)
        verify(Qt.colorEqual(base.color, "#080810"))
        verify(Qt.colorEqual(fill.color, Qt.rgba(0, 0, 0, 0.4)))
        verify(Qt.colorEqual(fill.border.color, Qt.rgba(1, 1, 1, 0.1)))
        const dark = [["#E040FB", 0.6, 0.8], ["#5C3FE6", 0.55, 0.9], ["#00BCD4", 0.4, 0.6]]
        for (let i = 0; i < 3; ++i) {
            verify(Qt.colorEqual(glows()[i].color, dark[i][0]))
            fuzzyCompare(glows()[i].strength, dark[i][1], 1e-9)
            fuzzyCompare(glows()[i].radius, dark[i][2], 1e-9)
        }
    }
}

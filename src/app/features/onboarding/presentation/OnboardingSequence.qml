import QtQuick

// The scripted demonstration behind the sheet: what is shown, in which stage, and when. It runs as
// one chain of timed steps on `clock`; each step first checks `active` and ends the chain when the
// sheet is gone. It stops twice for the user: at the upgrade button and, at the end, at the
// closing button (which belongs to the sheet).
QtObject {
    id: sequence

    enum Stage {
        Problem,
        Upgrade,
        Result,
        Cta
    }

    // now() in milliseconds, schedule(ms, callback) → id, cancel(id).
    required property var clock
    property bool active: true
    // The full texts in the current language; each language types its own.
    property string demoPrompt
    property string improvedPrompt

    property int stage: OnboardingSequence.Problem
    property string typedPrompt: ""
    property bool tagsShown: false
    property bool upgradeShown: false
    property bool resultShown: false
    property string typedResult: ""
    property bool detailsShown: false
    property bool bar1Shown: false
    property bool bar2Shown: false
    property bool bar3Shown: false
    property real bar1Value: 0
    property real bar2Value: 0
    property real bar3Value: 0
    property bool postsShown: false
    property bool closingShown: false

    readonly property var barTargets: [95, 85, 90]
    readonly property string stageName: ["problem", "upgrade", "result", "cta"][stage]
    readonly property bool running: _run !== null
    readonly property bool waitingForUpgrade: _awaiting === "upgrade"

    // New content was added: the sheet scrolls to its end after the next frame.
    signal scrollRequested

    property var _run: null
    property var _pending: null
    property string _awaiting: ""
    property real _upgradePressedAt: -1

    function start() {
        stop()
        _run = _timeline()
        _step()
    }

    function stop() {
        if (_pending !== null)
            clock.cancel(_pending)
        _pending = null
        _awaiting = ""
        _run = null
    }

    // The upgrade button: gone at once; the result stage follows 300 ms after the press, also
    // when it was pressed before the sequence got to wait for it.
    function pressUpgrade() {
        if (!upgradeShown)
            return
        upgradeShown = false
        _upgradePressedAt = clock.now()
        if (_awaiting === "upgrade") {
            _awaiting = ""
            _step()
        }
    }

    function _step() {
        _pending = null
        if (_run === null)
            return
        if (!active) {
            stop()
            return
        }
        const next = _run.next()
        if (next.done) {
            _run = null
            return
        }
        if (typeof next.value === "number")
            _pending = clock.schedule(next.value, _step)
        else
            _awaiting = next.value
    }

    // A yielded number is a wait in milliseconds; a yielded name waits for that button.
    function* _timeline() {
        yield 500 // the sheet rises and the problem card enters, still empty
        yield 600
        yield* _type("typedPrompt", () => demoPrompt, 30, 50, 30)
        yield 200
        tagsShown = true
        yield 800
        upgradeShown = true
        scrollRequested()
        yield 300
        stage = OnboardingSequence.Upgrade
        if (_upgradePressedAt < 0)
            yield "upgrade"
        const left = _upgradePressedAt + 300 - clock.now()
        yield Math.max(0, left)
        stage = OnboardingSequence.Result
        resultShown = true
        scrollRequested()
        yield 600
        yield* _type("typedResult", () => improvedPrompt, 50, 30, 20)
        yield 300
        detailsShown = true
        scrollRequested()
        for (let bar = 1; bar <= 3; ++bar) {
            yield 200
            sequence["bar" + bar + "Shown"] = true
            scrollRequested()
            yield* _fill(bar)
        }
        yield 300
        postsShown = true
        scrollRequested()
        yield 800
        stage = OnboardingSequence.Cta
        closingShown = true
        scrollRequested()
    }

    // Shows the first i characters for i = 0 … length, waiting after each: `slowMs` while
    // i < `threshold`, then `fastMs`.
    function* _type(property, fullText, threshold, slowMs, fastMs) {
        for (let i = 0; i <= fullText().length; ++i) {
            sequence[property] = fullText().substring(0, i)
            yield i < threshold ? slowMs : fastMs
        }
    }

    // 31 steps of 20 ms from 0 to the bar's target.
    function* _fill(bar) {
        const target = barTargets[bar - 1]
        for (let i = 0; i <= 30; ++i) {
            sequence["bar" + bar + "Value"] = Math.min(target, Math.max(0, i * target / 30))
            yield 20
        }
    }
}

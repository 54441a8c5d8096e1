pragma Singleton

import QtQuick
import Quorvel.Onboarding

// Shows the first-run sheet from the home screen's start-up hook, once the page has drawn:
//
//   Onboarding.showIfNeeded(homePage, OnboardingFlag).then(sheet => …)   // the sheet, or null
//
// Reads the flag (hasSeen(), markSeen(): OnboardingFlag in the application); when it is not set and the page is
// still on screen after a second, opens the sheet over the routed pages (under the dialogs, so
// an update dialog can open on top). The promise settles once that is decided.
QtObject {
    id: onboarding

    readonly property int showDelayMs: 1000

    function showIfNeeded(page, flag) {
        return new Promise(resolve => {
            if (flag.hasSeen() || !_onScreen(page)) {
                resolve(null)
                return
            }
            const clock = _clock.createObject(onboarding)
            clock.schedule(showDelayMs, () => {
                clock.destroy()
                resolve(_onScreen(page) ? _open(page, flag) : null)
            })
        })
    }

    function _open(page, flag) {
        const sheet = _sheet.createObject(_layerFor(page), {
                                              "flag": flag,
                                              "backdrop": page,
                                              "z": 100
                                          })
        if (!sheet) {
            console.warn("Onboarding: cannot create the sheet:", _sheet.errorString())
            return null
        }
        sheet.closed.connect(() => sheet.destroy())
        return sheet
    }

    // A page that was popped or hidden meanwhile is no longer the caller's screen.
    function _onScreen(page) {
        try {
            return !!page && page.visible === true && page.Window.window !== null
        } catch (e) {
            return false
        }
    }

    // Beside the routed pages of the nearest dialog host, above them and below its dialogs; else
    // over the whole window.
    function _layerFor(page) {
        for (let node = page; node; node = node.parent) {
            if (node.animatedDialogHost === true && node.page && node.page.parent)
                return node.page.parent
        }
        return page.Window.contentItem
    }

    property Component _clock: Component {
        StepClock {}
    }

    // Loaded by name: a static use would make the module's import depend on itself.
    property Component _sheet: Qt.createComponent("OnboardingBottomSheet.qml")
}

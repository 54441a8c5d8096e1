import QtQuick
import QtQuick.Controls
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Shell
import Quorvel.Animation

// Shows AppRouter's stack: one page per location, pushed and popped with the platform's page
// transition. Each route's screen comes from ShellPages. A page whose route has an id gets
// `params` ({ id: … }); a page opened over another one gets `canGoBack`, and its back button goes
// back through the router. Routes whose screen is not built in show a placeholder; unknown
// locations show the router's error page.
StackView {
    id: navigator

    objectName: "appNavigator"

    readonly property bool fadeUpwards: AppTheme.pageTransition === AppTheme.FadeUpwards
    readonly property int transitionDuration: 300

    function _page(location, canGoBack) {
        const found = AppRouter.match(location)
        if (!found.found)
            return [errorPage, {
                        "canGoBack": canGoBack,
                        "location": location
                    }]
        const url = ShellPages.url(found.route).toString()
        if (url === "")
            return [placeholderPage, {
                        "canGoBack": canGoBack,
                        "location": location,
                        "pattern": found.pattern,
                        "pageName": ShellPages.name(found.route),
                        "params": found.id !== "" ? { "id": found.id } : {}
                    }]
        const properties = {
            "canGoBack": canGoBack
        }
        if (found.id !== "")
            properties.params = { "id": found.id }
        return [url, properties]
    }

    // Every page is a GlassScaffold: its bar's back button asks the router to go back.
    function _shown(page) {
        if (page)
            page.backRequested.connect(() => AppRouter.pop())
    }

    Connections {
        target: AppRouter

        function onPushed(location) {
            const page = navigator._page(location, navigator.depth > 0)
            navigator._shown(navigator.push(page[0], page[1]))
        }

        function onPopped() {
            navigator.pop()
        }

        function onReplaced(location) {
            const page = navigator._page(location, navigator.depth > 1)
            navigator._shown(navigator.replace(page[0], page[1]))
        }

        function onReset(location) {
            const page = navigator._page(location, false)
            navigator._shown(navigator.replace(null, page[0], page[1]))
        }
    }

    Component.onCompleted: {
        const locations = AppRouter.stack
        for (let i = 0; i < locations.length; ++i) {
            const page = _page(locations[i], i > 0)
            _shown(push(page[0], page[1], StackView.Immediate))
        }
    }

    // Settings from anywhere, as desktop applications open their preferences.
    Shortcut {
        objectName: "settingsShortcut"
        sequence: "Ctrl+,"
        enabled: AppRouter.currentLocation !== AppRouter.path(Route.Settings)
        onActivated: AppRouter.open(Route.Settings)
    }

    // The mouse's back button goes back, as in a browser.
    TapHandler {
        acceptedButtons: Qt.BackButton
        onTapped: AppRouter.pop()
    }

    Component {
        id: placeholderPage
        PlaceholderPage {}
    }

    Component {
        id: errorPage
        RouterErrorPage {}
    }

    // Linux: the new page rises a quarter of the height while it fades in. Elsewhere: it slides
    // in from the right while the old page moves a third of the way left.
    pushEnter: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: navigator.fadeUpwards ? "y" : "x"
                from: navigator.fadeUpwards ? navigator.height * 0.25 : navigator.width
                to: 0
                duration: navigator.transitionDuration
                easing.type: Easing.Bezier
                easing.bezierCurve: navigator.fadeUpwards ? Curves.fastOutSlowInPoints : Curves.linearToEaseOutPoints
            }
            NumberAnimation {
                property: "opacity"
                from: navigator.fadeUpwards ? 0 : 1
                to: 1
                duration: navigator.transitionDuration
                easing.type: Easing.Bezier
                easing.bezierCurve: Curves.easeInPoints
            }
        }
    }
    pushExit: Transition {
        NumberAnimation {
            property: "x"
            from: 0
            to: navigator.fadeUpwards ? 0 : -navigator.width / 3
            duration: navigator.transitionDuration
            easing.type: Easing.Bezier
            easing.bezierCurve: Curves.linearToEaseOutPoints
        }
    }
    popEnter: Transition {
        NumberAnimation {
            property: "x"
            from: navigator.fadeUpwards ? 0 : -navigator.width / 3
            to: 0
            duration: navigator.transitionDuration
            easing.type: Easing.Bezier
            easing.bezierCurve: Curves.linearToEaseOutPoints
        }
    }
    popExit: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: navigator.fadeUpwards ? "y" : "x"
                from: 0
                to: navigator.fadeUpwards ? navigator.height * 0.25 : navigator.width
                duration: navigator.transitionDuration
                easing.type: Easing.Bezier
                // The opening curves, run backwards.
                easing.bezierCurve: navigator.fadeUpwards ? [0.8, 0.0, 0.6, 1.0, 1, 1] : Curves.linearToEaseOutPoints
            }
            NumberAnimation {
                property: "opacity"
                from: 1
                to: navigator.fadeUpwards ? 0 : 1
                duration: navigator.transitionDuration
                easing.type: Easing.Bezier
                easing.bezierCurve: Curves.easeOutPoints
            }
        }
    }
    replaceEnter: pushEnter
    replaceExit: pushExit
}

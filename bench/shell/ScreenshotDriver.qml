import QtQuick
import Quorvel.Routing
import Quorvel.Theme
import Quorvel.Dialogs

// What the screenshot and benchmark tools do inside the application's engine.
QtObject {
    // The navigator of the running application (untyped: its type lives in the shell's module).
    property var navigator: null

    function go(location) {
        AppRouter.go(location)
    }

    function push(location) {
        AppRouter.push(location)
    }

    // Shows a page that has no route (the gallery, a benchmark page) over the current one.
    function showPage(url, properties) {
        return navigator.push(url, properties || {})
    }

    function openDialog(context, url) {
        const component = Qt.createComponent(url)
        return AnimatedDialog.show(context, component, null)
    }

    function closeDialogs() {
        while (AnimatedDialog.close(undefined)) {}
    }

    function busy() {
        return navigator.busy || AppTheme.darkness % 1 !== 0
    }
}

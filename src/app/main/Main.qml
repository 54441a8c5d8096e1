import QtQuick
import Quorvel.Bootstrap
import Quorvel.Theme

// The window's content: the page background colour, and the gate in front of the application.
Rectangle {
    id: root

    required property AppInitNotifier initNotifier

    // Once the application shows, its pages paint the whole window: no second fill under them.
    color: gate.ready ? "transparent" : AppTheme.mix("#F5F7FA", "#080810", AppTheme.darkness)

    AppBootstrapGate {
        id: gate
        anchors.fill: parent
        initNotifier: root.initNotifier
        appComponent: Component {
            QuorvelApp {}
        }
    }
}

import QtQuick
import Quorvel.Bootstrap
import Quorvel.Theme

// The window's content: the page background colour, and the gate in front of the application.
Rectangle {
    id: root

    required property AppScope rootScope

    color: AppTheme.mix("#F5F7FA", "#080810", AppTheme.darkness)

    AppBootstrapGate {
        anchors.fill: parent
        rootScope: root.rootScope
        appComponent: Component {
            QuorvelApp {}
        }
    }
}

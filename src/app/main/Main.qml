import QtQuick
import Quorvel.Bootstrap

// The window's content: the page background, and the gate in front of the application.
Rectangle {
    id: root

    required property AppScope rootScope

    color: "#F5F7FA"

    AppBootstrapGate {
        anchors.fill: parent
        rootScope: root.rootScope
        appComponent: Component {
            QuorvelApp {}
        }
    }
}

import QtQuick
import Quorvel.Bootstrap

// Shows nothing until start-up is ready, then the application inside the gate's nested scope.
Item {
    id: gate

    required property AppScope rootScope
    // The application root; a component with a `scope` property.
    property Component appComponent

    readonly property bool ready: rootScope.initNotifier.status === AppInitNotifier.Ready
                                  && rootScope.initNotifier.hasResult

    objectName: "appBootstrapGate"
    implicitWidth: 0
    implicitHeight: 0

    Loader {
        id: appLoader
        objectName: "appLoader"
        anchors.fill: parent
        active: gate.ready && gate.appComponent !== null
        sourceComponent: gate.appComponent
        onLoaded: item.scope = gate.rootScope.gateScope()
    }
}

import QtQuick
import Quorvel.Bootstrap

// Shows nothing until start-up is ready, then the application; after a failure, what failed and
// a way to retry. The application's QML reaches
// the state holders of the ready scope through their typed singletons.
Item {
    id: gate

    required property AppInitNotifier initNotifier
    // The application root.
    property Component appComponent

    readonly property bool ready: initNotifier.status === AppInitStatus.Ready && initNotifier.hasResult

    objectName: "appBootstrapGate"
    implicitWidth: 0
    implicitHeight: 0

    Loader {
        id: appLoader
        objectName: "appLoader"
        anchors.fill: parent
        active: gate.ready && gate.appComponent !== null
        sourceComponent: gate.appComponent
    }

    Loader {
        anchors.fill: parent
        active: gate.initNotifier.status === AppInitStatus.Error
        sourceComponent: StartupErrorPage {
            initNotifier: gate.initNotifier
        }
    }
}

import QtQuick
import Quorvel.Theme

// An app's picture at 24 × 24 from its asset path: a vector picture for ".svg", a bitmap
// otherwise. A grey rounded square with the "apps" symbol stands in while a vector picture loads
// and when a picture cannot be loaded.
Item {
    id: icon

    property string path

    readonly property bool vector: path.toLowerCase().endsWith(".svg")
    readonly property bool showsPicture: picture.status === Image.Ready

    implicitWidth: 24
    implicitHeight: 24

    Image {
        id: picture
        objectName: "appIconPicture"
        anchors.fill: parent
        source: icon.path === "" ? "" : (icon.path.startsWith("qrc:") || icon.path.startsWith(":") ? icon.path : "qrc:/"
                                                                                                     + icon.path)
        sourceSize.width: 48
        sourceSize.height: 48
        fillMode: Image.PreserveAspectFit
        asynchronous: icon.vector
        smooth: true
        mipmap: true
        visible: icon.showsPicture
    }

    Rectangle {
        objectName: "appIconFallback"
        anchors.fill: parent
        visible: !icon.showsPicture
        radius: 6
        color: AppTheme.dark ? "#5f6368" : "#bdc1c6"

        AppIcon {
            anchors.centerIn: parent
            name: "apps"
            size: 16
            color: "white"
        }
    }
}

import QtQuick
import Quorvel.Bootstrap

// The application root; the shell with its router and themes takes this place.
Rectangle {
    id: app

    property AppScope scope

    objectName: "quorvelApp"
    color: "#F5F7FA"
}

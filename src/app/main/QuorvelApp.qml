import QtQuick
import Quorvel.Shell

// The application root the gate shows once start-up is ready; `scope` is the gate's scope.
AppShell {
    objectName: "quorvelApp"
}

import QtQuick
import Quorvel.Shell

// The application root the gate shows once start-up is ready.
AppShell {
    objectName: "quorvelApp"
}

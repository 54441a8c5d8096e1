import QtQuick
import Quorvel.Glass

// The privacy policy, the same document in both languages.
GlassScaffold {
    id: page

    property string documentSource: ":/assets/documents/privacy_policy.txt"

    objectName: "privacyPolicyPage"

    appBar: GlassAppBar {
        title: qsTr("Privacy Policy")
    }

    DocumentView {
        source: page.documentSource
    }
}

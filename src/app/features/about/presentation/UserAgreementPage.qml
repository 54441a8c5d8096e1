import QtQuick
import Quorvel.Glass

// The user agreement, the same document in both languages.
GlassScaffold {
    id: page

    property string documentSource: ":/assets/documents/user_agreement.txt"

    objectName: "userAgreementPage"

    appBar: GlassAppBar {
        title: qsTr("User Agreement")
    }

    DocumentView {
        source: page.documentSource
    }
}

import QtQuick
import Quorvel.Glass

// The result on a narrow window: the panel alone, with a copy button in the top bar. Going back
// leaves the run going.
GlassScaffold {
    id: page

    property var scope: null
    readonly property var engine: scope.object("optimizationProvider")

    objectName: "resultPage"

    appBar: GlassAppBar {
        title: qsTr("Optimized Prompt")
        actions: [
            AppIconButton {
                objectName: "resultPageCopyButton"
                icon: "content_copy"
                toolTip: qsTr("Copy")
                enabled: page.engine.view.optimizedLength > 0
                onClicked: HomeActions.copyResult(page.scope)
            }
        ]
    }

    ResultPanel {
        scope: page.scope
        onChanged: text => page.engine.updateOptimizedPrompt(text)
    }
}

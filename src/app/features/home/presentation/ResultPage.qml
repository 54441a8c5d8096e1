import QtQuick
import Quorvel.Glass
import Quorvel.Optimization
import Quorvel.Routing

// The result on a narrow window: the panel alone, with a copy button in the top bar. Going back
// leaves the run going.
GlassScaffold {
    id: page


    objectName: "resultPage"

    appBar: GlassAppBar {
        title: qsTr("Optimized Prompt")
        actions: [
            AppIconButton {
                objectName: "resultPageCompareButton"
                visible: OptimizationNotifier.view.status === OptimizationStatus.Success
                         && OptimizationNotifier.view.optimizedLength > 0
                icon: "compare_arrows"
                toolTip: qsTr("Compare and refine")
                onClicked: AppRouter.open(Route.Compare)
            },
            AppIconButton {
                objectName: "resultPageCopyButton"
                icon: "content_copy"
                toolTip: qsTr("Copy")
                enabled: OptimizationNotifier.view.optimizedLength > 0
                onClicked: HomeActions.copyResult()
            }
        ]
    }

    ResultPanel {
        onChanged: text => OptimizationNotifier.updateOptimizedPrompt(text)
    }
}

pragma Singleton

import QtQuick
import Quorvel.Routing
import Quorvel.Home
import Quorvel.Toast
import Quorvel.Optimization
import Quorvel.ApiConfig

// What the home screen and the result page share: the enabled configurations, the notice that
// offers to add one, and copying the result.
QtObject {
    function enabledConfigs() {
        const enabled = []
        for (let i = 0; i < ApiConfigListNotifier.count; ++i) {
            const config = ApiConfigListNotifier.at(i)
            if (config.isEnabled)
                enabled.push(config)
        }
        return enabled
    }

    function showNoConfigNotice() {
        ToastController.showActionNotice(qsTr("No available model config, please add one"), qsTr("Add Now"), 4000,
                                         function () {
                                             AppRouter.open(Route.NewApiConfig)
                                         })
    }

    function copyResult() {
        const text = OptimizationNotifier.state.optimizedPrompt
        if (text === "")
            return
        ClipboardAccess.setText(text)
        ToastController.showSuccess(qsTr("Copied to clipboard"))
    }
}

pragma Singleton

import QtQuick
import Quorvel.Routing

// What the home screen and the result page share: the enabled configurations, the notice that
// offers to add one, and copying the result.
QtObject {
    function enabledConfigs(scope) {
        const list = scope ? scope.object("apiConfigListProvider") : null
        if (!list)
            return []
        const enabled = []
        const configs = list.configs
        for (let i = 0; i < configs.length; ++i) {
            if (configs[i].isEnabled)
                enabled.push(configs[i])
        }
        return enabled
    }

    function showNoConfigNotice(scope) {
        scope.object("toastProvider").showActionNotice(qsTr("No available model config, please add one"),
                                                       qsTr("Add Now"), 4000, function () {
                                                           AppRouter.push("/settings/api-configs/new")
                                                       })
    }

    function copyResult(scope) {
        const text = scope.object("optimizationProvider").state.optimizedPrompt
        if (text === "")
            return
        scope.object("clipboardAccessProvider").setText(text)
        scope.object("toastProvider").showSuccess(qsTr("Copied to clipboard"))
    }
}

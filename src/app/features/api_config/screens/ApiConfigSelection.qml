pragma Singleton
import QtQuick
import Quorvel.Routing
import Quorvel.Toast
import Quorvel.ApiConfig
import Quorvel.Optimization

// After a configuration was disabled or deleted: the selection for optimization stays on an
// enabled configuration (the newest when it has to move), or is cleared with an offer to add one.
QtObject {
    function ensureEnabledSelection() {
        const enabled = []
        for (let i = 0; i < ApiConfigListNotifier.count; ++i) {
            const config = ApiConfigListNotifier.at(i)
            if (config.isEnabled)
                enabled.push(config.id)
        }
        if (enabled.length > 0) {
            if (enabled.indexOf(OptimizationNotifier.state.selectedApiConfigId) < 0)
                OptimizationNotifier.selectApiConfig(enabled[0])
            return
        }
        OptimizationNotifier.selectApiConfig("")
        ToastController.showActionNotice(qsTr("No available model config, please add one"), qsTr("Add Now"), 4000, function () {
                AppRouter.open(Route.NewApiConfig)
            })
    }
}

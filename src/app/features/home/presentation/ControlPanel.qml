import QtQuick
import QtQuick.Layouts
import Quorvel.Dialogs
import Quorvel.Optimization
import Quorvel.ApiConfig
import Quorvel.Template

// The model and template buttons. Each names the current choice (also a configuration that
// has since been disabled) and opens its selector.
Item {
    id: panel

    readonly property optimizationState run: OptimizationNotifier.view

    readonly property string modelLabel: {
        const id = run.selectedApiConfigId
        for (let i = 0; i < ApiConfigListNotifier.count; ++i) {
            const config = ApiConfigListNotifier.at(i)
            if (run.hasSelectedApiConfig && config.id === id)
                return config.name
        }
        return qsTr("Model")
    }
    readonly property string templateLabel: {
        const id = run.selectedTemplateId
        for (let i = 0; i < TemplateListNotifier.count; ++i) {
            const template = TemplateListNotifier.at(i)
            if (run.hasSelectedTemplate && template.id === id)
                return template.name
        }
        return qsTr("Template")
    }

    objectName: "controlPanel"
    implicitHeight: row.implicitHeight + 8

    function openModelSelector() {
        const enabled = HomeActions.enabledConfigs()
        if (enabled.length === 0) {
            HomeActions.showNoConfigNotice()
            return null
        }
        const entries = enabled.map(c => ({
                                              "id": c.id,
                                              "title": c.name,
                                              "subtitle": c.modelId
                                          }))
        return AnimatedDialog.show(panel, selector, undefined, {
                                       "title": qsTr("Model"),
                                       "entries": entries,
                                       "selectedId": run.selectedApiConfigId,
                                       "picked": id => OptimizationNotifier.selectApiConfig(id)
                                   })
    }

    function openTemplateSelector() {
        const tab = run.currentTab
        const templates = []
        for (let i = 0; i < TemplateListNotifier.count; ++i)
            templates.push(TemplateListNotifier.at(i))
        const entries = templates.filter(t => t.kind === tab).map(t => ({
                                                                                                  "id": t.id,
                                                                                                  "title": t.name,
                                                                                                  "subtitle": t.description
                                                                                              }))
        return AnimatedDialog.show(panel, selector, undefined, {
                                       "title": qsTr("Template"),
                                       "entries": entries,
                                       "selectedId": run.selectedTemplateId,
                                       "picked": id => OptimizationNotifier.selectTemplate(id)
                                   })
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 4
        anchors.bottomMargin: 4
        spacing: 8

        SelectorButton {
            objectName: "modelButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            icon: "smart_toy"
            label: panel.modelLabel
            onTapped: panel.openModelSelector()
        }
        SelectorButton {
            objectName: "templateButton"
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            icon: "description"
            label: panel.templateLabel
            onTapped: panel.openTemplateSelector()
        }
    }

    Component {
        id: selector
        SelectorDialog {}
    }
}

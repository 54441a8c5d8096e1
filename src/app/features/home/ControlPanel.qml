import QtQuick
import QtQuick.Layouts
import Quorvel.Dialogs

// The model and template buttons. Each names the current choice (also a configuration that
// has since been disabled) and opens its selector.
Item {
    id: panel

    required property var scope
    readonly property var engine: scope.object("optimizationProvider")
    readonly property var configList: scope.object("apiConfigListProvider")
    readonly property var templateList: scope.object("templateListProvider")

    readonly property string modelLabel: {
        const id = engine.view.selectedApiConfigId
        const configs = configList.configs
        for (let i = 0; i < configs.length; ++i) {
            if (engine.view.hasSelectedApiConfig && configs[i].id === id)
                return configs[i].name
        }
        return qsTr("Model")
    }
    readonly property string templateLabel: {
        const id = engine.view.selectedTemplateId
        const templates = templateList.templates
        for (let i = 0; i < templates.length; ++i) {
            if (engine.view.hasSelectedTemplate && templates[i].id === id)
                return templates[i].name
        }
        return qsTr("Template")
    }

    objectName: "controlPanel"
    implicitHeight: row.implicitHeight + 8

    function openModelSelector() {
        const enabled = HomeActions.enabledConfigs(scope)
        if (enabled.length === 0) {
            HomeActions.showNoConfigNotice(scope)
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
                                       "selectedId": engine.view.selectedApiConfigId,
                                       "picked": id => engine.selectApiConfig(id)
                                   })
    }

    function openTemplateSelector() {
        const tab = engine.view.currentTab
        const entries = templateList.templates.filter(t => t.templateType === tab).map(t => ({
                                                                                                  "id": t.id,
                                                                                                  "title": t.name,
                                                                                                  "subtitle": t.description
                                                                                              }))
        return AnimatedDialog.show(panel, selector, undefined, {
                                       "title": qsTr("Template"),
                                       "entries": entries,
                                       "selectedId": engine.view.selectedTemplateId,
                                       "picked": id => engine.selectTemplate(id)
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

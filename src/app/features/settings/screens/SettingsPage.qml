import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Quorvel.Theme
import Quorvel.L10n
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.Item
import Quorvel.Dialogs
import Quorvel.Toast
import Quorvel.SettingsState
import Quorvel.About
import Quorvel.Backup

// The hub: management screens, theme and language, backup export and import, about, contact and
// community. Everything shown comes from the stored settings and the interface language.
GlassScaffold {
    id: page

    objectName: "settingsPage"

    // Keeps the progress notice of long transfers following the notifier while this page lives.
    readonly property bool transferNoticeShowing: TransferProgressNotice.showing

    // An export or import flow ended: "done", "cancelled" or "failed", after its notice.
    signal transferEnded(string outcome)

    appBar: GlassAppBar {
        title: qsTr("Settings")
    }

    function themeLabel(mode) {
        if (mode === ThemeMode.Dark)
            return qsTr("Dark")
        if (mode === ThemeMode.Light)
            return qsTr("Light")
        return qsTr("Follow System")
    }

    function languageLabel(locale) {
        return locale === AppLanguage.Zh ? qsTr("Chinese") : qsTr("English")
    }

    // Stores first; the interface follows once stored, and stays as it was when storing fails.
    function setThemeMode(mode) {
        SettingsNotifier.selectThemeMode(mode)
    }

    function setLocale(language) {
        SettingsNotifier.selectLocale(language)
    }

    function copyEmail() {
        SettingsActions.copyText(SettingsActions.contactEmail)
        ToastController.showSuccess(qsTr("Email copied to clipboard"))
    }

    // Copies first; opening WeChat is best effort and silent.
    function launchWeChat() {
        SettingsActions.copyText(SettingsActions.contactWechatId)
        ToastController.showSuccess(qsTr("WeChat ID copied to clipboard"))
        SettingsActions.openWeChat()
    }

    function handleExport() {
        DataTransferNotifier.startExport().then(result => {
                                                    if (result.outcome === "done")
                                                        ToastController.showSuccess(qsTr("Data exported successfully"))
                                                    else if (result.outcome === "failed")
                                                        ToastController.showError(result.message)
                                                    page.transferEnded(result.outcome)
                                                })
    }

    function handleImport() {
        return AnimatedDialog.show(page, importConfirmComponent, confirmed => {
                                       if (confirmed === true)
                                           page._runImport()
                                       else
                                           page.transferEnded("cancelled")
                                   })
    }

    function _runImport() {
        DataTransferNotifier.startImport().then(result => {
                                                    if (result.outcome === "done")
                                                        ToastController.showSuccess(qsTr("Data imported successfully"))
                                                    else if (result.outcome === "failed")
                                                        ToastController.showError(result.message)
                                                    page.transferEnded(result.outcome)
                                                })
    }

    Item {
        id: body

        Flickable {
            id: list
            objectName: "settingsList"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            ScrollBar.vertical: ScrollBar {}

            Column {
                id: column
                x: Math.max(16, (list.width - 720) / 2)
                width: Math.min(list.width - 32, 720)
                topPadding: 0

                SectionHeader {
                    width: column.width
                    text: qsTr("Model Configuration")
                }
                RippleSection {
                    width: column.width

                    RippleListTile {
                        objectName: "apiConfigsRow"
                        leading: "smart_toy"
                        title: qsTr("Model Configuration")
                        showChevron: true
                        onTap: AppRouter.open(Route.ApiConfigs)
                    }
                    SectionDivider {}
                    RippleListTile {
                        objectName: "templatesRow"
                        leading: "description"
                        title: qsTr("Template Management")
                        showChevron: true
                        onTap: AppRouter.open(Route.Templates)
                    }
                    SectionDivider {}
                    RippleListTile {
                        objectName: "aiAppsRow"
                        leading: "apps"
                        title: qsTr("AI App Manager")
                        showChevron: true
                        onTap: AppRouter.open(Route.AIAppManager)
                    }
                }

                SectionHeader {
                    width: column.width
                    text: qsTr("Theme")
                }
                RippleSection {
                    width: column.width

                    RippleExpansionTile {
                        id: themeTile
                        objectName: "themeRow"
                        leading: "palette"
                        title: qsTr("Theme")
                        subtitle: page.themeLabel(SettingsNotifier.themeMode)

                        CardRow {
                            ThemeCard {
                                objectName: "themeCard_light"
                                icon: "light_mode"
                                label: qsTr("Light")
                                selected: SettingsNotifier.themeMode === ThemeMode.Light
                                onTapped: page.setThemeMode(ThemeMode.Light)
                            }
                            ThemeCard {
                                objectName: "themeCard_system"
                                icon: "phone_android"
                                label: qsTr("Follow System")
                                selected: SettingsNotifier.themeMode === ThemeMode.System
                                onTapped: page.setThemeMode(ThemeMode.System)
                            }
                            ThemeCard {
                                objectName: "themeCard_dark"
                                icon: "dark_mode"
                                label: qsTr("Dark")
                                selected: SettingsNotifier.themeMode === ThemeMode.Dark
                                onTapped: page.setThemeMode(ThemeMode.Dark)
                            }
                        }
                    }
                    SectionDivider {}
                    RippleExpansionTile {
                        id: languageTile
                        objectName: "languageRow"
                        leading: "language"
                        title: qsTr("Language")
                        subtitle: page.languageLabel(SettingsNotifier.locale)

                        CardRow {
                            ThemeCard {
                                objectName: "languageCard_zh"
                                icon: "translate"
                                label: qsTr("Chinese")
                                selected: SettingsNotifier.locale === AppLanguage.Zh
                                onTapped: page.setLocale(AppLanguage.Zh)
                            }
                            ThemeCard {
                                objectName: "languageCard_en"
                                icon: "sort_by_alpha"
                                label: qsTr("English")
                                selected: SettingsNotifier.locale === AppLanguage.En
                                onTapped: page.setLocale(AppLanguage.En)
                            }
                        }
                    }
                }

                SectionHeader {
                    width: column.width
                    text: qsTr("History")
                }
                RippleSection {
                    width: column.width

                    RippleListTile {
                        objectName: "historyRow"
                        leading: "history"
                        title: qsTr("History")
                        showChevron: true
                        onTap: AppRouter.open(Route.History)
                    }
                }

                SectionHeader {
                    width: column.width
                    text: qsTr("Data Management")
                }
                RippleSection {
                    width: column.width

                    RippleListTile {
                        objectName: "exportRow"
                        leading: "upload"
                        title: qsTr("Export Data")
                        subtitle: qsTr("Export all configs, templates and history")
                        onTap: page.handleExport()
                    }
                    SectionDivider {}
                    RippleListTile {
                        objectName: "importRow"
                        leading: "download"
                        title: qsTr("Import Data")
                        subtitle: qsTr("Restore data from backup file")
                        onTap: page.handleImport()
                    }
                }

                SectionHeader {
                    width: column.width
                    text: qsTr("About")
                }
                RippleSection {
                    width: column.width

                    RippleListTile {
                        objectName: "aboutRow"
                        leading: "info"
                        title: qsTr("About App")
                        showChevron: true
                        onTap: AppRouter.open(Route.AboutApp)
                    }
                    SectionDivider {}
                    RippleExpansionTile {
                        id: contactTile
                        objectName: "contactRow"
                        leading: "mail"
                        title: qsTr("Contact Author")

                        Item {
                            implicitHeight: contacts.implicitHeight + 16

                            Column {
                                id: contacts
                                x: 16
                                width: parent.width - 32
                                spacing: 12

                                ContactItem {
                                    objectName: "emailContact"
                                    width: contacts.width
                                    icon: "email"
                                    label: qsTr("Email")
                                    value: SettingsActions.contactEmail
                                    onTapped: page.copyEmail()
                                }
                                ContactItem {
                                    objectName: "wechatContact"
                                    width: contacts.width
                                    icon: "chat"
                                    label: qsTr("WeChat")
                                    value: SettingsActions.contactWechatId
                                    onTapped: page.launchWeChat()
                                }
                            }
                        }
                    }
                    SectionDivider {}
                    RippleListTile {
                        objectName: "discussionGroupRow"
                        leading: "groups"
                        title: qsTr("Join Discussion Group")
                        showChevron: true
                        onTap: AppRouter.open(Route.DiscussionGroup)
                    }
                }
            }
        }

        Component {
            id: importConfirmComponent
            ImportConfirmDialog {}
        }

        // The backup's folder and file choices come from the platform's dialogs, opened on the
        // next turn of the event loop unless the request was already answered.
        Connections {
            target: DataTransferFilePicker
            function onDirectoryRequested() {
                openFolderDialog.start()
            }
            function onJsonFileRequested() {
                openFileDialog.start()
            }
            function onPendingChanged() {
                if (!DataTransferFilePicker.pending) {
                    folderDialog.close()
                    fileDialog.close()
                }
            }
        }

        Timer {
            id: openFolderDialog
            interval: 0
            onTriggered: if (DataTransferFilePicker.pending) folderDialog.open()
        }

        Timer {
            id: openFileDialog
            interval: 0
            onTriggered: if (DataTransferFilePicker.pending) fileDialog.open()
        }

        FolderDialog {
            id: folderDialog
            onAccepted: DataTransferFilePicker.complete(String(selectedFolder))
            onRejected: DataTransferFilePicker.cancel()
        }

        FileDialog {
            id: fileDialog
            fileMode: FileDialog.OpenFile
            nameFilters: [qsTr("Backup files (*.json)")]
            onAccepted: DataTransferFilePicker.complete(String(selectedFile))
            onRejected: DataTransferFilePicker.cancel()
        }
    }

    // Cards side by side, equal width, 12 apart, inside an expanded row.
    component CardRow: Item {
        default property alias cards: row.data

        implicitHeight: row.implicitHeight + 16

        Row {
            id: row
            x: 16
            width: parent.width - 32
            spacing: 12

            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i)
                    children[i].width = Qt.binding(() => (row.width - row.spacing * (row.children.length - 1))
                                                   / row.children.length)
            }
        }
    }
}

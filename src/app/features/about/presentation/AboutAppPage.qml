import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.Item
import Quorvel.Toast
import Quorvel.Update
import Quorvel.About

// Who and what the application is: logo, name, slogan and version, the website and repository,
// the manual update check with its postponement line, and the legal pages.
GlassScaffold {
    id: page

    // {versionCode, daysRemaining} while a postponement runs, else empty; read when the page is
    // built and after every change of the check.
    property var ignoredInfo: ({})

    objectName: "aboutAppPage"

    appBar: GlassAppBar {
        title: qsTr("About App")
    }

    function copyVersion(version) {
        SettingsActions.copyText(version)
        ToastController.showSuccess(qsTr("Version copied to clipboard"))
    }

    function launchUrl(address) {
        SettingsActions.launchUrl(address)
    }

    function checkForUpdates() {
        VersionCheckNotifier.checkManually()
    }

    // Only the end of a manual check is reported here; the home screen handles automatic ones.
    function _onVersionCheck() {
        page.ignoredInfo = VersionCheckNotifier.ignoredUpdateInfo()
        if (VersionCheckNotifier.previousStatus !== VersionCheckStatus.Loading
                || VersionCheckNotifier.triggeredBy !== VersionCheckTrigger.Manual)
            return
        if (VersionCheckNotifier.status === VersionCheckStatus.HasUpdate && VersionCheckNotifier.hasVersionInfo)
            UpdateDialogs.open(page, VersionCheckNotifier)
        else if (VersionCheckNotifier.status === VersionCheckStatus.NoUpdate)
            ToastController.showInfo(qsTr("Already the latest version"))
        else if (VersionCheckNotifier.status === VersionCheckStatus.Error)
            ToastController.showError(qsTr("Update check failed: ") + VersionCheckNotifier.errorMessage)
    }

    Component.onCompleted: ignoredInfo = VersionCheckNotifier.ignoredUpdateInfo()

    Item {
        Connections {
            target: VersionCheckNotifier
            function onStateChanged() {
                page._onVersionCheck()
            }
        }

        Flickable {
            id: list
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
                topPadding: 16
                spacing: 0

                Item {
                    width: column.width
                    height: header.implicitHeight + 16

                    Column {
                        id: header
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width
                        spacing: 12

                        Item {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 120
                            height: 120

                            DropShadow {
                                anchors.fill: logo
                                source: logo
                                radius: 24
                                samples: 49
                                verticalOffset: 8
                                color: AppTheme.withAlpha(AppTheme.primary, 0.35)
                            }

                            Image {
                                id: logo
                                objectName: "appLogo"
                                anchors.fill: parent
                                source: "qrc:/assets/images/logo.svg"
                                sourceSize.width: 240
                                sourceSize.height: 240
                                smooth: true
                                mipmap: true
                            }
                        }

                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Quorvel"
                            color: AppTheme.onSurface
                            font.pixelSize: 28
                            font.weight: Font.Bold
                        }

                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignHCenter
                            text: qsTr("Optimize Prompts, Unleash AI Potential")
                            color: AppTheme.onSurfaceVariant
                            font.pixelSize: 14
                            wrapMode: Text.Wrap
                        }

                        VersionChip {
                            anchors.horizontalCenter: parent.horizontalCenter
                            onCopyRequested: version => page.copyVersion(version)
                        }
                    }
                }

                SectionHeader {
                    width: column.width
                    text: qsTr("Official Website")
                }
                RippleSection {
                    width: column.width

                    RippleExpansionTile {
                        objectName: "websiteRow"
                        leading: "public"
                        title: qsTr("Official Website")

                        Column {
                            bottomPadding: 8

                            LinkItem {
                                objectName: "websiteLink"
                                width: parent.width
                                icon: "language"
                                label: "Official Website"
                                linkText: SettingsActions.websiteText
                                onTapped: page.launchUrl(SettingsActions.websiteUrl)
                            }
                            LinkItem {
                                objectName: "repositoryLink"
                                width: parent.width
                                icon: "code"
                                label: "GitHub"
                                linkText: SettingsActions.repositoryText
                                onTapped: page.launchUrl(SettingsActions.repositoryUrl)
                            }
                        }
                    }
                }

                Item {
                    width: 1
                    height: 16
                }
                RippleSection {
                    width: column.width

                    RippleListTile {
                        objectName: "checkUpdatesRow"
                        leading: "system_update"
                        title: qsTr("Check for Updates")
                        trailing: BusyIndicator {
                            implicitWidth: 24
                            implicitHeight: 24
                            padding: 0
                            running: VersionCheckNotifier.status === VersionCheckStatus.Loading
                                     && VersionCheckNotifier.triggeredBy === VersionCheckTrigger.Manual
                            visible: running
                        }
                        onTap: page.checkForUpdates()
                    }
                    SectionDivider {
                        visible: postponement.visible
                    }
                    Item {
                        id: postponement
                        objectName: "postponementLine"
                        readonly property string text: visible ? qsTr("Version %1 ignored, %2 days remaining").arg(
                                                                     page.ignoredInfo.versionCode).arg(
                                                                     page.ignoredInfo.daysRemaining) : ""
                        visible: page.ignoredInfo.versionCode !== undefined
                        implicitHeight: visible ? 44 : 0

                        Row {
                            x: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8

                            AppIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "snooze"
                                size: 16
                                color: AppTheme.onSurfaceVariant
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                textFormat: Text.PlainText
                                text: postponement.text
                                color: AppTheme.onSurfaceVariant
                                font.pixelSize: 12
                            }
                        }
                    }
                }

                Item {
                    width: 1
                    height: 16
                }
                RippleSection {
                    width: column.width

                    RippleListTile {
                        objectName: "privacyRow"
                        leading: "privacy_tip"
                        title: qsTr("Privacy Policy")
                        showChevron: true
                        onTap: AppRouter.open(Route.PrivacyPolicy)
                    }
                    SectionDivider {}
                    RippleListTile {
                        objectName: "agreementRow"
                        leading: "gavel"
                        title: qsTr("User Agreement")
                        showChevron: true
                        onTap: AppRouter.open(Route.UserAgreement)
                    }
                    SectionDivider {}
                    RippleListTile {
                        objectName: "openSourceRow"
                        leading: "code"
                        title: qsTr("Open Source Licenses")
                        showChevron: true
                        onTap: AppRouter.open(Route.OpenSource)
                    }
                }

                Item {
                    width: 1
                    height: 16
                }
                RippleSection {
                    width: column.width

                    RippleExpansionTile {
                        objectName: "shortcutsRow"
                        leading: "keyboard"
                        title: qsTr("Keyboard Shortcuts")

                        Column {
                            objectName: "shortcutList"
                            width: parent.width
                            bottomPadding: 8

                            Repeater {
                                model: [{
                                        "keys": "Ctrl+Enter",
                                        "action": qsTr("Optimize the prompt, or run both prompts when comparing")
                                    }, {
                                        "keys": "Esc",
                                        "action": qsTr("Stop the run; otherwise go back")
                                    }, {
                                        "keys": "Alt+←",
                                        "action": qsTr("Go back")
                                    }, {
                                        "keys": "Ctrl+C",
                                        "action": qsTr("Copy the whole result when it has focus and nothing is selected")
                                    }, {
                                        "keys": "Ctrl+F",
                                        "action": qsTr("Search the history")
                                    }, {
                                        "keys": "Ctrl+N",
                                        "action": qsTr("Add an item on the configuration, template and app lists")
                                    }, {
                                        "keys": "Ctrl+S",
                                        "action": qsTr("Save a form")
                                    }, {
                                        "keys": "Ctrl+,",
                                        "action": qsTr("Open the settings")
                                    }, {
                                        "keys": "Tab / Shift+Tab",
                                        "action": qsTr("Move to the next or previous control")
                                    }]

                                delegate: Row {
                                    id: shortcutRow

                                    required property var modelData

                                    x: 16
                                    width: parent.width - 32
                                    height: Math.max(keysLabel.implicitHeight, actionLabel.implicitHeight) + 12
                                    spacing: 12
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: modelData.keys + ": " + modelData.action

                                    Text {
                                        id: keysLabel
                                        width: 120
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: shortcutRow.modelData.keys
                                        color: AppTheme.primary
                                        font.pixelSize: 13
                                        font.weight: Font.DemiBold
                                    }
                                    Text {
                                        id: actionLabel
                                        width: shortcutRow.width - keysLabel.width - shortcutRow.spacing
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: shortcutRow.modelData.action
                                        color: AppTheme.onSurface
                                        font.pixelSize: 13
                                        wrapMode: Text.Wrap
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

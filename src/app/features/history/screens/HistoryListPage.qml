import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quorvel.Theme
import Quorvel.Routing
import Quorvel.Glass
import Quorvel.Focus
import Quorvel.Dialogs
import Quorvel.History
import Quorvel.Template

// The saved runs, newest first, in a virtualized list (rows exist only for what is in view). A
// search field filters them by any words or characters of either prompt. A row opens its detail;
// swiping it to the left, or Delete on a focused row, deletes it at once. The bar's sweep action
// clears everything after a confirmation.
GlassScaffold {
    id: page

    readonly property bool hasRecords: HistoryListNotifier.count > 0
    readonly property alias listView: list
    readonly property alias searchField: searchField
    property bool _reloaded: false

    objectName: "historyListPage"

    appBar: GlassAppBar {
        title: qsTr("History")
        actions: [
            AppIconButton {
                objectName: "clearHistoryButton"
                visible: page.hasRecords
                icon: "delete_sweep"
                toolTip: qsTr("Clear All History")
                onClicked: page.confirmClear()
            }
        ]
    }

    function confirmClear() {
        return AnimatedDialog.show(page, clearDialog, result => {
                                       if (result === true)
                                           HistoryListNotifier.removeAll()
                                   })
    }

    function openRecord(id) {
        AppRouter.open(Route.HistoryDetail, id)
    }

    // The row slides out, leaves the view at once, and the record is deleted.
    function deleteRow(row, id) {
        historyModel.dismiss(row, id)
        HistoryListNotifier.remove(id)
    }

    Item {
        id: body

        Component {
            id: clearDialog

            DialogSurface {
                objectName: "clearHistoryDialog"
                anchors.centerIn: parent
                maximumWidth: 400
                title: qsTr("Confirm Clear")

                Text {
                    Layout.fillWidth: true
                    text: qsTr("Are you sure you want to clear all history?")
                    color: AppTheme.onSurface
                    font.pixelSize: 14
                    wrapMode: Text.Wrap
                }

                buttons: [
                    DialogButton {
                        objectName: "cancelClearButton"
                        text: qsTr("Cancel")
                        onClicked: AnimatedDialog.close(false)
                    },
                    DialogButton {
                        objectName: "confirmClearButton"
                        text: qsTr("Clear All")
                        color: AppTheme.error
                        onClicked: AnimatedDialog.close(true)
                    }
                ]
            }
        }

        Shortcut {
            sequence: "Ctrl+F"
            enabled: page.StackView.status === StackView.Active && searchField.visible
            onActivated: searchField.focusInput()
        }

        // Fresh every time the screen opens, once its first frame is up.
        Connections {
            target: page.Window.window
            enabled: !page._reloaded
            function onFrameSwapped() {
                page._reloaded = true
                // A load sent a moment ago (the holder's first) brings the fresh list already.
                if (!HistoryListNotifier.loading)
                    HistoryListNotifier.reload()
            }
        }

        // The search starts from nothing each time the screen opens.
        Component.onCompleted: HistorySearchNotifier.query = ""

        HistoryListModel {
            id: historyModel
            notifier: HistoryListNotifier
            search: HistorySearchNotifier
            highlightColor: AppTheme.primary
        }

        SearchField {
            id: searchField
            objectName: "historySearchField"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            visible: page.hasRecords || text !== ""
            onTextChanged: HistorySearchNotifier.query = text
        }

        // A list already on screen stays while it is read again.
        BusyIndicator {
            objectName: "historyLoading"
            anchors.centerIn: parent
            visible: running
            running: HistoryListNotifier.loading && !page.hasRecords
        }

        Column {
            objectName: "historyEmpty"
            anchors.centerIn: parent
            visible: !HistoryListNotifier.loading && !page.hasRecords
            spacing: 16

            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "history"
                size: 64
                color: AppTheme.onSurfaceVariant
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("No optimization history yet")
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 16
            }
        }

        Column {
            objectName: "historyNoMatch"
            anchors.centerIn: parent
            visible: page.hasRecords && HistorySearchNotifier.active && !HistorySearchNotifier.isSearching
                     && historyModel.count === 0
            spacing: 16

            AppIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "search_off"
                size: 64
                color: AppTheme.onSurfaceVariant
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("No records match the search")
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 16
            }
        }

        ListView {
            id: list
            objectName: "historyList"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: searchField.visible ? searchField.bottom : parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 8
            visible: page.hasRecords
            clip: true
            model: historyModel
            // Rows are built for the view and a screen's worth around it, never for the whole list.
            cacheBuffer: Math.max(0, height)
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            ScrollBar.vertical: ScrollBar {}

            delegate: SwipeRow {
                width: ListView.view.width
            }
        }
    }

    component SwipeRow: Item {
        id: row

        required property int index
        required property string recordId
        required property int kind
        required property string highlightedSummary
        required property string matchSnippet
        required property string formattedTime
        readonly property bool isUser: kind === PromptKind.UserOptimize
        property bool _leaving: false

        implicitHeight: card.implicitHeight
        objectName: "historyRow"
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.name: summaryItem.summary.replace(/<[^>]*>/g, "")

        ListView.onReused: {
            _leaving = false
            slide.stop()
            card.x = 0
        }

        function swipeAway() {
            if (_leaving)
                return
            _leaving = true
            slide.to = -width
            slide.start()
        }

        Keys.onDeletePressed: swipeAway()
        Keys.onReturnPressed: page.openRecord(recordId)
        Keys.onEnterPressed: page.openRecord(recordId)
        Keys.onSpacePressed: page.openRecord(recordId)

        // Behind the row: the error colour and a white delete icon 20 in from the right.
        Rectangle {
            objectName: "swipeBackground"
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            visible: card.x < 0
            radius: 12
            color: AppTheme.error

            AppIcon {
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                name: "delete"
                color: "white"
            }
        }

        FocusRing {
            margin: -2
            radius: 12
        }

        GlassCard {
            id: card
            objectName: "historyCard"
            width: parent.width
            topMargin: 4
            bottomMargin: 4
            radius: 12
            blurSigma: 15
            lightOpacity: 0.6
            darkOpacity: 0.4

            HistoryItem {
                id: summaryItem
                summary: row.highlightedSummary
                snippet: row.matchSnippet
                timeText: row.formattedTime
                badgeText: row.isUser ? "User" : "System"
                isUser: row.isUser
                onTapped: {
                    row.forceActiveFocus()
                    page.openRecord(row.recordId)
                }
            }
        }

        // Only from the end towards the start; past 40 % of the width the row goes.
        DragHandler {
            target: card
            yAxis.enabled: false
            xAxis.maximum: 0
            xAxis.minimum: -row.width
            onActiveChanged: {
                if (active || row._leaving)
                    return
                // A completed swipe deletes at once: the row leaves with the record.
                if (card.x < -row.width * 0.4) {
                    row._leaving = true
                    page.deleteRow(row.index, row.recordId)
                } else {
                    back.start()
                }
            }
        }

        // The keyboard focus shows as a ring around the card.
        Rectangle {
            anchors.fill: card
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            visible: row.activeFocus
            color: "transparent"
            radius: 12
            border.width: 2
            border.color: AppTheme.primary
        }

        NumberAnimation {
            id: slide
            target: card
            property: "x"
            duration: 200
            easing.type: Easing.OutCubic
            onFinished: if (row._leaving)
                            page.deleteRow(row.index, row.recordId)
        }
        NumberAnimation {
            id: back
            target: card
            property: "x"
            to: 0
            duration: 200
            easing.type: Easing.OutCubic
        }
    }

    // A rounded field with a search icon and a clear button.
    component SearchField: Item {
        id: field

        property alias text: input.text

        function focusInput() {
            input.forceActiveFocus(Qt.ShortcutFocusReason)
            input.selectAll()
        }

        implicitHeight: 44

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: 4
            radius: 18
            color: AppTheme.mix(Qt.rgba(1, 1, 1, 0.6), Qt.rgba(1, 1, 1, 0.08), AppTheme.darkness)
            border.width: input.activeFocus ? AppTheme.fieldFocusedBorderWidth : 1
            border.color: input.activeFocus ? AppTheme.primary : AppTheme.fieldBorderColor
        }
        AppIcon {
            id: searchIcon
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            name: "search"
            size: 20
            color: AppTheme.onSurfaceVariant
        }
        TextInput {
            id: input
            objectName: "historySearchInput"
            anchors.left: searchIcon.right
            anchors.right: clearButton.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            color: AppTheme.onSurface
            selectionColor: AppTheme.withAlpha(AppTheme.primary, 0.4)
            selectedTextColor: AppTheme.onSurface
            font.pixelSize: 14
            clip: true
            selectByMouse: true
            Keys.onEscapePressed: text = ""
            Keys.onDownPressed: list.forceActiveFocus()
            // A missing index is built while the user starts typing, not when the screen opens
            // (at 100 000 records that takes the database worker for many seconds).
            onActiveFocusChanged: {
                if (activeFocus)
                    HistorySearchNotifier.prepare()
            }

            Text {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.text === ""
                text: qsTr("Search prompts")
                color: AppTheme.withAlpha(AppTheme.onSurfaceVariant, 0.7)
                font.pixelSize: 14
                elide: Text.ElideRight
            }
        }
        AppIconButton {
            id: clearButton
            objectName: "historySearchClear"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? 40 : 0
            height: 40
            visible: input.text !== ""
            icon: "close"
            iconSize: 18
            color: AppTheme.onSurfaceVariant
            toolTip: qsTr("Clear search")
            onClicked: input.text = ""
        }
    }
}

import QtQuick
import Qt5Compat.GraphicalEffects
import Quorvel.Theme
import Quorvel.Glass
import Quorvel.AIApp

// The enabled apps as pills in a wrapping row, in the order of `_orderedApps`: a copy of the list
// the screen passes in, made again whenever the screen passes a different one. A pill held for
// 500 ms can be dragged onto another pill, which moves it to that pill's place; when a drag ends,
// dropped or not, the whole order is saved.
GlassCard {
    id: section

    // The enabled apps in display order.
    required property AIAppList apps

    property var _orderedApps: []
    readonly property AppPillModel pills: AppPillModel {}
    // The dragged pill's index, and the index of the pill that would take the drop (-1: none).
    property int dragIndex: -1
    property int dropIndex: -1
    readonly property bool dragging: dragIndex >= 0
    readonly property color focusColor: AppTheme.primary
    // The app being dragged (valid while dragging).
    property var draggedApp: null
    // The point drags are measured in: the pills' common parent.
    readonly property Item dragSpace: content

    property string _shownSignature: ""
    property point _grab: Qt.point(0, 0)
    property bool _syncPending: false

    objectName: "enabledAppsSection"
    radius: 16
    padding: 16
    clipContent: false

    function _signature(list) {
        return list.map(app => app.id + "\u0001" + app.name + "\u0001" + app.actualIconPath).join("\u0002")
    }

    // A list passed in while a pill is dragged waits for the drop.
    function _takeList() {
        if (dragging) {
            _syncPending = true
            return
        }
        _syncPending = false
        const apps = pills.arrayOf(section.apps)
        const signature = _signature(apps)
        if (signature === _shownSignature && _orderedApps.length === apps.length)
            return
        _shownSignature = signature
        section.pills.sync(apps)
        _orderedApps = apps.slice()
    }

    onAppsChanged: _takeList()
    Component.onCompleted: _takeList()

    // A property, not a child: the card's children are its content items.
    readonly property Connections appsWatch: Connections {
        target: section.apps as QtObject
        function onStateChanged() {
            section._takeList()
        }
    }

    function removeApp(id) {
        HapticFeedback.pulse("light")
        AIAppManager.toggleAppEnabled(id)
    }

    function _saveOrder() {
        const positions = {}
        for (let i = 0; i < _orderedApps.length; ++i)
            positions[_orderedApps[i].id] = i
        AIAppManager.updateAppPositions(positions)
    }

    function _move(from, to) {
        const ordered = _orderedApps.slice()
        const moved = ordered.splice(from, 1)[0]
        ordered.splice(to, 0, moved)
        _orderedApps = ordered
        section.pills.move(from, to, 1)
        _shownSignature = _signature(ordered)
    }

    function startDrag(index, point, grab) {
        HapticFeedback.pulse("medium")
        _grab = grab
        draggedApp = _orderedApps[index]
        dragIndex = index
        moveDrag(point)
    }

    function moveDrag(point) {
        proxy.x = point.x - _grab.x
        proxy.y = point.y - _grab.y
        const inFlow = flow.mapFromItem(content, point.x, point.y)
        const under = flow.childAt(inFlow.x, inFlow.y)
        dropIndex = under && under.isAppPill === true && under.index !== dragIndex ? under.index : -1
    }

    function endDrag() {
        if (!dragging)
            return
        const from = dragIndex
        const to = dropIndex
        dragIndex = -1
        dropIndex = -1
        if (to >= 0 && to !== from)
            _move(from, to)
        _saveOrder()
        if (_syncPending)
            _takeList()
    }

    function moveByKey(from, to) {
        if (dragging || to < 0 || to >= _orderedApps.length)
            return
        _move(from, to)
        _saveOrder()
    }

    Item {
        id: content
        implicitHeight: section._orderedApps.length === 0 ? emptyText.implicitHeight + 16 : flow.implicitHeight

        Text {
            id: emptyText
            objectName: "enabledEmptyText"
            anchors.centerIn: parent
            visible: section._orderedApps.length === 0
            text: "暂无已启用的应用"
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 14
        }

        Flow {
            id: flow
            objectName: "enabledFlow"
            width: parent.width
            spacing: 8

            Repeater {
                model: section.pills

                DraggableAppButton {
                    group: section
                }
            }
        }

        // The dragged pill under the pointer: 0.8 opacity on a raised shadow.
        Loader {
            id: proxy
            objectName: "dragProxy"
            z: 10
            active: section.dragging
            sourceComponent: AIAppButton {
                app: section.draggedApp
                opacity: 0.8

                // Solid under the half-transparent pill, so the pill below does not show through.
                Rectangle {
                    z: -1
                    anchors.fill: parent
                    radius: 26
                    color: AppTheme.surface
                }
                layer.enabled: true
                layer.effect: DropShadow {
                    radius: 16
                    samples: 33
                    verticalOffset: 6
                    color: AppTheme.withAlpha("black", AppTheme.dark ? 0.6 : 0.3)
                    transparentBorder: true
                }
            }
        }
    }
}

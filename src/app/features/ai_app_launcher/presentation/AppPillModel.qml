import QtQuick

// The pills of a group keyed by app id, so that a pill keeps its item (and does not enter again)
// while the list around it changes: sync() removes, inserts and moves rows to match a new list.
ListModel {
    id: model

    // id → the app value, for the delegates. Ids that left stay, so a pill on its way out still
    // finds its app.
    property var appsById: ({})

    // The apps of an AIAppList as an array.
    function arrayOf(list) {
        const apps = []
        for (let i = 0; i < list.count; ++i)
            apps.push(list.at(i))
        return apps
    }

    function sync(apps) {
        const byId = Object.assign({}, model.appsById)
        const present = {}
        for (let i = 0; i < apps.length; ++i) {
            byId[apps[i].id] = apps[i]
            present[apps[i].id] = true
        }
        model.appsById = byId
        for (let i = model.count - 1; i >= 0; --i) {
            if (present[model.get(i).appId] !== true)
                model.remove(i)
        }
        for (let i = 0; i < apps.length; ++i) {
            let at = -1
            for (let j = i; j < model.count; ++j) {
                if (model.get(j).appId === apps[i].id) {
                    at = j
                    break
                }
            }
            if (at < 0)
                model.insert(i, {
                           "appId": apps[i].id,
                           "createdIndex": i
                       })
            else if (at !== i)
                model.move(at, i, 1)
        }
    }
}

#pragma once

// What a record list shows, as one value: tests record the states a list passes through.

#include "list/recordlistmodel.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace quorvel::test {

template <typename Record> struct ListState {
    QList<Record> records;
    bool loading = false;
    std::optional<QString> errorMessage;

    friend bool operator==(const ListState &, const ListState &) = default;
};

template <typename Record> ListState<Record> stateOf(const RecordList<Record> &list)
{
    return {list.records(), list.loading(), list.error()};
}

/// @brief Every state the list publishes, in order.
template <typename Record> struct StateRecorder {
    QList<ListState<Record>> states;

    explicit StateRecorder(RecordList<Record> &list)
    {
        QObject::connect(
            &list, &RecordListModel::stateChanged, &list, [this, &list] { states.append(stateOf(list)); });
    }
};

} // namespace quorvel::test

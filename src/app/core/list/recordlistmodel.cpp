/*
 * Exposes records held by a subclass through recordAt as model rows, deriving one role per
 * property of the record's meta-object. A "record" role returns the whole gadget. patchState
 * merges loading and error changes without emitting, so callers can send one stateChanged for the
 * whole change.
 */
#include "list/recordlistmodel.h"

#include <QMetaProperty>

namespace quorvel {

RecordListModel::RecordListModel(const QMetaObject &record, QMetaType type, bool loading, QObject *parent)
    : QAbstractListModel(parent)
    , record_(record)
    , type_(type)
    , loading_(loading)
{ }

int RecordListModel::roleOf(const QByteArray &name) const
{
    const int property = record_.indexOfProperty(name.constData());
    // Property roles follow RecordRole. For example, property 0 gets Qt::UserRole + 2 and property
    // 1 gets Qt::UserRole + 3.
    return property < 0 ? -1 : RecordRole + 1 + property;
}

QVariant RecordListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid indexes and indexes that have a parent, so recordAt only ever sees a valid
    // row.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const void *record = recordAt(index.row());
    // Builds a QVariant of the record's meta type from the row's address.
    if (role == RecordRole)
        return QVariant(type_, record);
    // Maps the role back to a property index; any role outside the property range yields an empty
    // QVariant.
    const int property = role - RecordRole - 1;
    if (property < 0 || property >= record_.propertyCount())
        return {};
    return record_.property(property).readOnGadget(record);
}

QHash<int, QByteArray> RecordListModel::roleNames() const
{
    QHash<int, QByteArray> roles {{RecordRole, QByteArrayLiteral("record")}};
    for (int property = 0; property < record_.propertyCount(); ++property)
        roles.insert(RecordRole + 1 + property, record_.property(property).name());
    return roles;
}

void RecordListModel::patchState(const StatePatch &patch)
{
    if (patch.loading)
        loading_ = *patch.loading;
    // If both clearError and errorMessage are set, clearError wins and the message is ignored.
    if (patch.clearError)
        error_.reset();
    else if (patch.errorMessage)
        error_ = patch.errorMessage;
}

} // namespace quorvel

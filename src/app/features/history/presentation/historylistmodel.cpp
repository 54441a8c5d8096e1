#include "presentation/historylistmodel.h"

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

bool sameRecord(const HistoryEntity &a, const HistoryEntity &b)
{
    return a == b || a.id() == b.id();
}

} // namespace

HistoryListModel::HistoryListModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

void HistoryListModel::setNotifier(HistoryListNotifier *notifier)
{
    if (notifier_ == notifier)
        return;
    if (notifier_)
        disconnect(notifier_, nullptr, this, nullptr);
    notifier_ = notifier;
    if (notifier_) {
        connect(notifier_, &HistoryListNotifier::stateChanged, this,
            [this] { follow(notifier_->state().histories); });
        connect(notifier_, &QObject::destroyed, this, [this] {
            follow({});
            Q_EMIT notifierChanged();
        });
    }
    follow(notifier_ ? notifier_->state().histories : QList<HistoryEntity> {});
    Q_EMIT notifierChanged();
}

void HistoryListModel::follow(const QList<HistoryEntity> &next)
{
    // Most state changes (the loading flag, a message) keep the very same list.
    if (next.size() == rows_.size() && (next.isEmpty() || next.constData() == rows_.constData()))
        return;

    const qsizetype oldCount = rows_.size();
    const qsizetype newCount = next.size();
    const qsizetype shorter = std::min(oldCount, newCount);
    qsizetype prefix = 0;
    while (prefix < shorter && sameRecord(rows_.at(prefix), next.at(prefix)))
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix
        && sameRecord(rows_.at(oldCount - 1 - suffix), next.at(newCount - 1 - suffix)))
        ++suffix;
    const int first = static_cast<int>(prefix);
    const int removed = static_cast<int>(oldCount - prefix - suffix);
    const int inserted = static_cast<int>(newCount - prefix - suffix);

    if (removed == 0 && inserted == 0) {
        // The same records, read again: only the role values can differ (an import replaces by id).
        releaseInBackground(std::exchange(rows_, next));
        Q_EMIT dataChanged(index(0), index(static_cast<int>(newCount) - 1));
        return;
    }
    if (inserted == 0) {
        beginRemoveRows({}, first, first + removed - 1);
        releaseInBackground(std::exchange(rows_, next));
        endRemoveRows();
    } else if (removed == 0) {
        beginInsertRows({}, first, first + inserted - 1);
        releaseInBackground(std::exchange(rows_, next));
        endInsertRows();
    } else {
        beginResetModel();
        releaseInBackground(std::exchange(rows_, next));
        endResetModel();
    }
    Q_EMIT countChanged();
}

int HistoryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HistoryEntity &record = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case PromptSummaryRole:
        return record.promptSummary();
    case IdRole:
        return record.id();
    case OriginalPromptRole:
        return record.originalPrompt();
    case OptimizedPromptRole:
        return record.optimizedPrompt();
    case TypeRole:
        return record.type();
    case ModelKeyRole:
        return record.modelKey();
    case TemplateIdRole:
        return record.templateId();
    case TimestampRole:
        return record.timestamp();
    case MetadataRole:
        return record.metadata();
    case DateTimeRole:
        return record.dateTime();
    case FormattedTimeRole:
        return record.formattedTime();
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const
{
    return {
        {IdRole, "id"},
        {OriginalPromptRole, "originalPrompt"},
        {OptimizedPromptRole, "optimizedPrompt"},
        {TypeRole, "type"},
        {ModelKeyRole, "modelKey"},
        {TemplateIdRole, "templateId"},
        {TimestampRole, "timestamp"},
        {MetadataRole, "metadata"},
        {DateTimeRole, "dateTime"},
        {FormattedTimeRole, "formattedTime"},
        {PromptSummaryRole, "promptSummary"},
    };
}

} // namespace quorvel

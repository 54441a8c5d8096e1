#pragma once

#include "presentation/historylistnotifier.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief The history list for a virtualized view: one row per record, newest first.
///
/// Holds a shared copy of the notifier's list (no copy of the records) and produces role values
/// only when a view asks, so the cost of a list change does not depend on how many rows are shown.
/// Rows are matched by id: removing or inserting one contiguous run of records (a delete, a new
/// run at the top) is signalled as such, so the view keeps its position; other changes reset.
class HistoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(quorvel::HistoryListNotifier *notifier READ notifier WRITE setNotifier NOTIFY notifierChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        OriginalPromptRole,
        OptimizedPromptRole,
        TypeRole,
        ModelKeyRole,
        TemplateIdRole,
        TimestampRole,
        MetadataRole,
        DateTimeRole,
        FormattedTimeRole,
        PromptSummaryRole,
    };
    Q_ENUM(Role)

    explicit HistoryListModel(QObject *parent = nullptr);

    [[nodiscard]] HistoryListNotifier *notifier() const { return notifier_; }
    /// Follows `notifier`'s list from now on; null empties the model.
    void setNotifier(HistoryListNotifier *notifier);

    [[nodiscard]] int count() const { return static_cast<int>(rows_.size()); }
    /// The record on `row`; row must be valid.
    [[nodiscard]] const HistoryEntity &at(int row) const { return rows_.at(row); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void notifierChanged();
    void countChanged();

private:
    void follow(const QList<HistoryEntity> &next);

    QPointer<HistoryListNotifier> notifier_;
    QList<HistoryEntity> rows_;
};

} // namespace quorvel

#pragma once

#include "presentation/historylistnotifier.h"
#include "presentation/historysearchnotifier.h"

#include <QColor>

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
    /// While it has a query, the model shows its results instead of the whole list.
    Q_PROPERTY(quorvel::HistorySearchNotifier *search READ search WRITE setSearch NOTIFY searchChanged)
    /// The colour of the matched terms in the highlighted roles.
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY highlightColorChanged)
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
        /// The summary as styled text with the search terms marked.
        HighlightedSummaryRole,
        /// While searching, when no term shows in the summary: the marked passage around the first
        /// match in the prompts; otherwise empty.
        MatchSnippetRole,
        /// The type as a PromptKind.
        KindRole,
        /// The id again, for delegates: a QML property cannot be called "id".
        RecordIdRole,
    };
    Q_ENUM(Role)

    explicit HistoryListModel(QObject *parent = nullptr);

    [[nodiscard]] HistoryListNotifier *notifier() const { return notifier_; }
    /// Follows `notifier`'s list from now on; null empties the model.
    void setNotifier(HistoryListNotifier *notifier);

    [[nodiscard]] HistorySearchNotifier *search() const { return search_; }
    void setSearch(HistorySearchNotifier *search);
    [[nodiscard]] QColor highlightColor() const { return highlightColor_; }
    void setHighlightColor(const QColor &color);

    /// `text` escaped for styled text, with every case-insensitive occurrence of a term in bold
    /// `color`.
    [[nodiscard]] static QString highlighted(
        const QString &text, const QStringList &terms, const QColor &color);
    /// Up to about `length` characters of `text` around its first term, with "…" where cut; empty
    /// when no term occurs.
    [[nodiscard]] static QString passageAround(
        const QString &text, const QStringList &terms, qsizetype length);

    /// Takes the record off the view at once (a swipe, the Delete key) while its deletion and the
    /// reload that confirms it run; a row that is not (or no longer) `id` is left alone.
    Q_INVOKABLE void dismiss(int row, const QString &id);

    [[nodiscard]] int count() const { return static_cast<int>(rows_.size()); }
    /// The record on `row`; row must be valid.
    [[nodiscard]] const HistoryEntity &at(int row) const { return rows_.at(row); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void notifierChanged();
    void searchChanged();
    void highlightColorChanged();
    void countChanged();

private:
    void follow(const QList<HistoryEntity> &next);
    // The list the model should show now: the search results or the whole history.
    void followCurrent();

    QPointer<HistoryListNotifier> notifier_;
    QPointer<HistorySearchNotifier> search_;
    QColor highlightColor_ {0x67, 0x50, 0xA4};
    QStringList terms_;
    QList<HistoryEntity> rows_;
    // The list rows_ was last taken from.
    QList<HistoryEntity> source_;
};

} // namespace quorvel

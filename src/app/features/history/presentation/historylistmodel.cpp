/*
 * Presents the history to QML as a list model. It follows a HistoryListNotifier's full list or,
 * while a search is active, a HistorySearchNotifier's results; followCurrent picks which and
 * follow applies it. follow compares the new list with the current rows by their common prefix and
 * suffix, signalling one contiguous removal or insertion and a reset otherwise. The search terms
 * kept in terms_ drive the two highlight roles, which data() builds as styled text on demand.
 * dismiss drops a row ahead of the reload that confirms its deletion.
 */
#include "presentation/historylistmodel.h"

#include "tables/promptkind.h"

#include <algorithm>
#include <utility>

namespace quorvel {

namespace {

bool sameRecord(const HistoryEntity &a, const HistoryEntity &b)
{
    // Equal ids count as the same row, so a record whose fields changed keeps its place in the
    // comparison.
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
        connect(notifier_, &HistoryListNotifier::stateChanged, this, &HistoryListModel::followCurrent);
        // Re-evaluates the shown list when the notifier goes away.
        connect(notifier_, &QObject::destroyed, this, [this] {
            followCurrent();
            Q_EMIT notifierChanged();
        });
    }
    followCurrent();
    Q_EMIT notifierChanged();
}

void HistoryListModel::setSearch(HistorySearchNotifier *search)
{
    if (search_ == search)
        return;
    if (search_)
        disconnect(search_, nullptr, this, nullptr);
    search_ = search;
    if (search_) {
        // Results, query changes and destruction each re-run followCurrent, which decides between
        // the results and the full list.
        connect(search_, &HistorySearchNotifier::resultsChanged, this, &HistoryListModel::followCurrent);
        connect(search_, &HistorySearchNotifier::queryChanged, this, &HistoryListModel::followCurrent);
        connect(search_, &QObject::destroyed, this, &HistoryListModel::followCurrent);
    }
    followCurrent();
    Q_EMIT searchChanged();
}

void HistoryListModel::setHighlightColor(const QColor &color)
{
    if (color == highlightColor_)
        return;
    highlightColor_ = color;
    Q_EMIT highlightColorChanged();
    // Only the two highlight roles depend on the colour, and only while there are terms.
    if (!terms_.isEmpty() && !rows_.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {HighlightedSummaryRole, MatchSnippetRole});
}

void HistoryListModel::followCurrent()
{
    // While a query waits for its first answer the previous rows stay, so typing does not blink.
    const bool searching = search_ && search_->active();
    const QStringList terms = searching ? search_->terms() : QStringList {};
    // While a search waits with unchanged terms nothing happens; with new terms the old rows get
    // new highlights, but follow waits for the results.
    if (searching && search_->isSearching() && terms_ == terms)
        return;
    const bool termsChanged = terms != terms_;
    terms_ = terms;
    if (searching) {
        if (!search_->isSearching())
            follow(search_->results());
    } else {
        // Outside a search the notifier's list is shown; with no notifier the model empties.
        follow(notifier_ ? notifier_->records() : QList<HistoryEntity> {});
    }
    // The highlight roles change with the terms even when the rows stay, so they are refreshed
    // separately.
    if (termsChanged && !rows_.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1), {HighlightedSummaryRole, MatchSnippetRole});
}

QString HistoryListModel::highlighted(const QString &text, const QStringList &terms, const QColor &color)
{
    // Marked ranges, merged where terms overlap.
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (const QString &term : terms) {
        for (qsizetype at = text.indexOf(term, 0, Qt::CaseInsensitive); at >= 0;
             at = text.indexOf(term, at + term.size(), Qt::CaseInsensitive))
            ranges.append({at, at + term.size()});
    }
    // Sorting by start, then end, lets one pass merge every overlap.
    std::sort(ranges.begin(), ranges.end());
    const QString open = QStringLiteral("<b><font color=\"%1\">").arg(color.name());
    QString out;
    qsizetype position = 0;
    // Ranges that overlap or touch merge. Example: "abcdef" with terms "bc" and "cd" gives [1,3)
    // and [2,4), merged to [1,4): "a", bold "bcd", then "ef".
    for (qsizetype i = 0; i < ranges.size();) {
        qsizetype start = std::max(ranges[i].first, position);
        qsizetype end = ranges[i].second;
        while (++i < ranges.size() && ranges[i].first <= end)
            end = std::max(end, ranges[i].second);
        if (end <= start)
            continue;
        out += text.mid(position, start - position).toHtmlEscaped();
        out += open + text.mid(start, end - start).toHtmlEscaped() + QStringLiteral("</font></b>");
        position = end;
    }
    out += text.mid(position).toHtmlEscaped();
    // Styled text ignores line breaks in its source.
    out.replace(u'\n', QStringLiteral("<br>"));
    return out;
}

QString HistoryListModel::passageAround(const QString &text, const QStringList &terms, qsizetype length)
{
    qsizetype first = -1;
    for (const QString &term : terms) {
        const qsizetype at = text.indexOf(term, 0, Qt::CaseInsensitive);
        if (at >= 0 && (first < 0 || at < first))
            first = at;
    }
    if (first < 0)
        return {};
    // The passage starts about a third of length before the earliest match. Example: match at 100,
    // length 80: start 74, with "…" before, and after when the text runs past 154; simplified()
    // can shorten it.
    const qsizetype start = std::max<qsizetype>(0, first - length / 3);
    QString passage = text.mid(start, length).simplified();
    if (start > 0)
        passage.prepend(u'…');
    if (start + length < text.size())
        passage.append(u'…');
    return passage;
}

void HistoryListModel::follow(const QList<HistoryEntity> &next)
{
    // Most state changes (the loading flag, a message) keep the very same list; rows dismissed
    // from it stay away until a new list comes.
    if (next.size() == source_.size() && (next.isEmpty() || next.constData() == source_.constData())
        && (next.isEmpty() == rows_.isEmpty() || rows_.size() < next.size()))
        return;
    source_ = next;

    const qsizetype oldCount = rows_.size();
    const qsizetype newCount = next.size();
    const qsizetype shorter = std::min(oldCount, newCount);
    qsizetype prefix = 0;
    // The prefix, then a suffix bounded so the two never overlap, isolate one changed middle run.
    // Example: old A B C D, new A X B C D gives prefix 1, suffix 3, so one row inserted at 1.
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
        // rows_ is swapped between begin and end, so views see the old count before the change and
        // the new count after it.
        beginRemoveRows({}, first, first + removed - 1);
        releaseInBackground(std::exchange(rows_, next));
        endRemoveRows();
    } else if (removed == 0) {
        beginInsertRows({}, first, first + inserted - 1);
        releaseInBackground(std::exchange(rows_, next));
        endInsertRows();
    } else {
        // Changes at both ends of the middle run are not expressed as moves; the view resets and
        // loses its position.
        beginResetModel();
        releaseInBackground(std::exchange(rows_, next));
        endResetModel();
    }
    Q_EMIT countChanged();
}

void HistoryListModel::dismiss(int row, const QString &id)
{
    // The id check ignores a row index that went stale after the list changed; source_ stays as it
    // was, so the early return in follow keeps the row away.
    if (row < 0 || row >= count() || rows_.at(row).id() != id)
        return;
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
    Q_EMIT countChanged();
}

int HistoryListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invalid root has rows.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant HistoryListModel::data(const QModelIndex &index, int role) const
{
    // Rejects foreign or out-of-range indexes before rows_.at() runs.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const HistoryEntity &record = rows_.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case PromptSummaryRole:
        return record.promptSummary();
    case IdRole:
    case RecordIdRole:
        return record.id();
    case OriginalPromptRole:
        return record.originalPrompt();
    case OptimizedPromptRole:
        return record.optimizedPrompt();
    case TypeRole:
        return record.type();
    case KindRole:
        // Returned as int so QML compares it with the enum values.
        return int(PromptKind::fromName(record.type()));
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
    case HighlightedSummaryRole:
        return highlighted(record.promptSummary(), terms_, highlightColor_);
    case MatchSnippetRole: {
        // Empty unless searching with no term in the summary; the passage then comes from the
        // original prompt, or the optimized one when the original has no match, and may still be
        // empty.
        if (terms_.isEmpty())
            return QString();
        const QString summary = record.promptSummary();
        for (const QString &term : terms_) {
            if (summary.contains(term, Qt::CaseInsensitive))
                return QString();
        }
        QString passage = passageAround(record.originalPrompt(), terms_, 80);
        if (passage.isEmpty())
            passage = passageAround(record.optimizedPrompt(), terms_, 80);
        return highlighted(passage, terms_, highlightColor_);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const
{
    // DisplayRole gets no name; RecordIdRole repeats the id under a name delegates can use.
    return {
        {IdRole, "id"},
        {OriginalPromptRole, "originalPrompt"},
        {OptimizedPromptRole, "optimizedPrompt"},
        {TypeRole, "type"},
        {KindRole, "kind"},
        {ModelKeyRole, "modelKey"},
        {TemplateIdRole, "templateId"},
        {TimestampRole, "timestamp"},
        {MetadataRole, "metadata"},
        {DateTimeRole, "dateTime"},
        {FormattedTimeRole, "formattedTime"},
        {PromptSummaryRole, "promptSummary"},
        {HighlightedSummaryRole, "highlightedSummary"},
        {MatchSnippetRole, "matchSnippet"},
        {RecordIdRole, "recordId"},
    };
}

} // namespace quorvel

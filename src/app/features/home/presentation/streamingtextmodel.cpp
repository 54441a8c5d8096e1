/*
 * Turns streamed text pieces into list rows stored as start offsets. appendPiece notes line-feed
 * positions and the text length, schedule arms a single-shot timer, and flush moves the noted
 * characters into rows. After a flush the next one waits for frameDrawn, or for 100 ms when no
 * frame comes, and keeps minimumInterval between flushes. Row text is sliced on demand from a
 * GrowingText source or from the model's own copy; reset rebuilds everything from one text without
 * announcing rows one by one.
 */
#include "streamingtextmodel.h"

#include "growingtext.h"

namespace quorvel {

namespace {

// Without a frame (a hidden window) pieces still go on screen now and then.
constexpr int frameWaitLimitMs = 100;

} // namespace

StreamingTextModel::StreamingTextModel(QObject *parent)
    : QAbstractListModel(parent)
{
    timer_.setSingleShot(true);
    // One timer serves both waits, the minimum interval and the frame wait limit; either way it
    // ends in a flush.
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (frameInFlight_) {
            // The frame never came; do not wait for it any longer.
            frameInFlight_ = false;
        }
        flush();
    });
}

int StreamingTextModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rowStarts_.size());
}

QVariant StreamingTextModel::data(const QModelIndex &index, int role) const
{
    const qsizetype row = index.row();
    if (role != LineRole || !index.isValid() || row >= rowStarts_.size())
        return {};
    const qsizetype start = rowStarts_[row];
    // The last row ends at shown_, not noted_, so characters awaiting a flush stay hidden.
    const bool last = row + 1 == rowStarts_.size();
    QString line = slice(start, (last ? shown_ : rowStarts_[row + 1]) - start);
    // A row that ends at a paragraph's end: the next row starts on a line of its own.
    if (!last && line.endsWith(u'\n'))
        line.chop(1);
    return line;
}

QHash<int, QByteArray> StreamingTextModel::roleNames() const
{
    return {{LineRole, "line"}};
}

void StreamingTextModel::setSource(QObject *source)
{
    if (source_ == source)
        return;
    disconnect(connection_);
    source_ = source;
    // Any other source gives null here, and slice then reads own_; the string-based connect
    // accepts any object with the signal.
    shared_ = dynamic_cast<const GrowingText *>(source);
    if (source_)
        connection_ = connect(source_, SIGNAL(pieceAppended(QString)), this, SLOT(appendPiece(QString)));
    Q_EMIT sourceChanged();
}

void StreamingTextModel::setFollowing(bool following)
{
    if (following_ == following)
        return;
    following_ = following;
    Q_EMIT followingChanged();
}

QString StreamingTextModel::slice(qsizetype from, qsizetype length) const
{
    // source_ is checked too, because shared_ is a plain pointer that is not cleared when the
    // source is destroyed.
    if (shared_ && source_)
        return shared_->textSlice(from, length);
    return own_.mid(from, length);
}

void StreamingTextModel::reset(const QString &text)
{
    // Stopping the timer first keeps a pending flush from running on the cleared state.
    timer_.stop();
    beginResetModel();
    rowStarts_.clear();
    breaks_.clear();
    own_.clear();
    shown_ = 0;
    noted_ = 0;
    note(text);
    // No insert notices: the model reset already tells views to reread every row.
    extendRows(false);
    endResetModel();
    frameInFlight_ = false;
    sinceFlush_.start();
    Q_EMIT flushed();
}

void StreamingTextModel::appendPiece(const QString &piece)
{
    // Pieces arriving while not following are dropped, not queued.
    if (!following_ || piece.isEmpty())
        return;
    note(piece);
    schedule();
}

void StreamingTextModel::note(QStringView text)
{
    // Offsets are absolute: a line feed at position 2 of a piece that follows 10 noted characters
    // is stored as 12.
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', at + 1))
        breaks_.append(noted_ + at);
    noted_ += text.size();
    // For a GrowingText source only offsets are kept; the text stays in the source.
    if (!shared_)
        own_.append(text);
}

void StreamingTextModel::schedule()
{
    // Nothing to do while a flush is already timed or when every received character is shown.
    if (timer_.isActive() || noted_ == shown_)
        return;
    if (frameInFlight_) {
        // Waiting for the frame: the timer only caps that wait, and frameDrawn rearms it for the
        // interval.
        timer_.start(frameWaitLimitMs);
        return;
    }
    // Example with interval 33: 20 ms since the last flush fires in 13 ms, 50 ms fires at once
    // (clamped to 0); with no flush yet the wait is zero.
    const qint64 since = sinceFlush_.isValid() ? sinceFlush_.elapsed() : minimumInterval_;
    timer_.start(static_cast<int>(qMax<qint64>(0, minimumInterval_ - since)));
}

void StreamingTextModel::frameDrawn()
{
    if (!frameInFlight_)
        return;
    frameInFlight_ = false;
    timer_.stop();
    schedule();
}

void StreamingTextModel::flush()
{
    timer_.stop();
    if (noted_ == shown_)
        return;
    extendRows(true);
    sinceFlush_.start();
    // The next flush waits until the view draws this one.
    frameInFlight_ = true;
    Q_EMIT flushed();
}

void StreamingTextModel::addRow(qsizetype start, bool announce)
{
    const int row = static_cast<int>(rowStarts_.size());
    if (announce)
        beginInsertRows({}, row, row);
    rowStarts_.append(start);
    if (announce)
        endInsertRows();
}

void StreamingTextModel::extendRows(bool announce)
{
    if (noted_ == shown_)
        return;
    // The previous last row may grow, so change notices start there; 0 when there are no rows.
    const int firstChanged = static_cast<int>(qMax<qsizetype>(0, rowStarts_.size() - 1));
    if (rowStarts_.isEmpty())
        addRow(0, announce);
    // Paragraphs gather in a row up to this length; longer ones are cut at rowLength.
    const qsizetype gather = qMax(1, rowLength_ / 4);
    qsizetype next = 0; // index into breaks_
    while (shown_ < noted_) {
        const qsizetype rowStart = rowStarts_.last();
        // qMax keeps a row at least one character long when rowLength is zero or negative.
        const qsizetype full = rowStart + qMax(1, rowLength_);
        const qsizetype lineFeed = next < breaks_.size() ? breaks_[next] : -1;
        if (lineFeed >= 0 && lineFeed < full) {
            // The line feed stays at its row's end; data() chops it from rows other than the last.
            shown_ = lineFeed + 1;
            ++next;
            if (shown_ - rowStart >= gather)
                addRow(shown_, announce);
        } else if (full <= noted_) {
            // No line feed before the limit and enough text: the paragraph is cut at exactly
            // rowLength characters.
            shown_ = full;
            addRow(shown_, announce);
        } else {
            // The remainder fits the open last row, which stays open for later text.
            shown_ = noted_;
        }
    }
    // Consumed line feeds are dropped so breaks_ holds only positions past shown_.
    breaks_.remove(0, next);
    // The row that was last grew, and so did the rows added meanwhile.
    if (announce)
        Q_EMIT dataChanged(index(firstChanged), index(static_cast<int>(rowStarts_.size()) - 1), {LineRole});
}

} // namespace quorvel

#include "streamingtextmodel.h"

namespace quorvel {

namespace {

// Without a frame (a hidden window) pieces still go on screen now and then.
constexpr int frameWaitLimitMs = 100;

} // namespace

StreamingTextModel::StreamingTextModel(QObject *parent)
    : QAbstractListModel(parent)
{
    timer_.setSingleShot(true);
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
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant StreamingTextModel::data(const QModelIndex &index, int role) const
{
    if (role != LineRole || !index.isValid() || index.row() >= rows_.size())
        return {};
    return rows_.at(index.row());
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

void StreamingTextModel::reset(const QString &text)
{
    pending_.clear();
    timer_.stop();
    beginResetModel();
    rows_.clear();
    characters_ = 0;
    append(text);
    endResetModel();
    frameInFlight_ = false;
    sinceFlush_.start();
    Q_EMIT flushed();
}

void StreamingTextModel::appendPiece(const QString &piece)
{
    if (!following_ || piece.isEmpty())
        return;
    pending_ += piece;
    schedule();
}

void StreamingTextModel::schedule()
{
    if (timer_.isActive() || pending_.isEmpty())
        return;
    if (frameInFlight_) {
        timer_.start(frameWaitLimitMs);
        return;
    }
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
    if (pending_.isEmpty())
        return;
    const QString text = std::exchange(pending_, QString());
    append(text);
    sinceFlush_.start();
    frameInFlight_ = true;
    Q_EMIT flushed();
}

void StreamingTextModel::append(QStringView text)
{
    if (text.isEmpty())
        return;
    if (rows_.isEmpty()) {
        beginInsertRows({}, 0, 0);
        rows_.append(QString());
        endInsertRows();
    }
    qsizetype start = 0;
    while (true) {
        const qsizetype end = text.indexOf(u'\n', start);
        appendToLastRow(text.mid(start, end < 0 ? -1 : end - start));
        if (end < 0)
            break;
        ++characters_;
        const int row = static_cast<int>(rows_.size());
        beginInsertRows({}, row, row);
        rows_.append(QString());
        endInsertRows();
        start = end + 1;
    }
}

void StreamingTextModel::appendToLastRow(QStringView part)
{
    while (!part.isEmpty()) {
        const qsizetype room = rowLength_ - rows_.last().size();
        if (room <= 0) {
            const int row = static_cast<int>(rows_.size());
            beginInsertRows({}, row, row);
            rows_.append(QString());
            endInsertRows();
            continue;
        }
        const QStringView taken = part.left(room);
        rows_.last().append(taken);
        characters_ += static_cast<int>(taken.size());
        const QModelIndex last = index(static_cast<int>(rows_.size()) - 1);
        Q_EMIT dataChanged(last, last, {LineRole});
        part = part.mid(taken.size());
    }
}

} // namespace quorvel

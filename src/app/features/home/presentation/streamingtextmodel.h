#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

class GrowingText;

/// @brief A growing answer as rows for a list view. A row holds whole paragraphs until it has a
/// quarter of `rowLength` characters, and is cut at `rowLength` inside a very long one: few rows
/// however short the paragraphs. Pieces are gathered in C++ and reach the rows at most once per
/// drawn frame and no more often than every `minimumInterval` ms, so a fast stream costs a
/// handful of model changes per second however many pieces arrive.
///
/// The rows are places in the text, not copies of it: a source that is a GrowingText is read
/// where the rows lie (the answer then exists once, however long); of any other source the
/// model keeps the text itself.
///
///   StreamingTextModel { source: engine; following: true; onFlushed: view.positionViewAtEnd() }
class StreamingTextModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    /// Any object with a pieceAppended(QString) signal; a GrowingText lends its text.
    Q_PROPERTY(QObject *source READ source WRITE setSource NOTIFY sourceChanged)
    /// Pieces are taken only while following.
    Q_PROPERTY(bool following READ following WRITE setFollowing NOTIFY followingChanged)
    Q_PROPERTY(int rowLength MEMBER rowLength_ NOTIFY rowLengthChanged)
    Q_PROPERTY(int minimumInterval MEMBER minimumInterval_ NOTIFY minimumIntervalChanged)
    Q_PROPERTY(int characterCount READ characterCount NOTIFY flushed)

public:
    enum Role { LineRole = Qt::UserRole + 1 };

    explicit StreamingTextModel(QObject *parent = nullptr);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] QObject *source() const { return source_; }
    void setSource(QObject *source);
    [[nodiscard]] bool following() const { return following_; }
    void setFollowing(bool following);
    /// Characters shown, paragraph breaks included.
    [[nodiscard]] int characterCount() const { return static_cast<int>(shown_); }

    /// Shows `text` alone; pending pieces are dropped. Of a GrowingText source, `text` is its
    /// whole text so far.
    Q_INVOKABLE void reset(const QString &text);
    /// Shows the pending pieces now.
    Q_INVOKABLE void flush();
    /// The view drew a frame: the next pieces may follow.
    Q_INVOKABLE void frameDrawn();

public Q_SLOTS:
    void appendPiece(const QString &piece);

Q_SIGNALS:
    void sourceChanged();
    void followingChanged();
    void rowLengthChanged();
    void minimumIntervalChanged();
    /// Rows changed by a flush.
    void flushed();

private:
    /// Notes the line feeds of `text`, which follows the characters noted so far.
    void note(QStringView text);
    /// Moves the noted characters into rows; `announce` tells the views row by row.
    void extendRows(bool announce);
    void addRow(qsizetype start, bool announce);
    [[nodiscard]] QString slice(qsizetype from, qsizetype length) const;
    void schedule();

    QPointer<QObject> source_;
    const GrowingText *shared_ = nullptr;
    QMetaObject::Connection connection_;
    QString own_; // the text, for a source that does not lend it
    QList<qsizetype> rowStarts_;
    qsizetype shown_ = 0; // characters in rows
    qsizetype noted_ = 0; // characters received; those past shown_ wait for a flush
    QList<qsizetype> breaks_; // line feeds past shown_, by place
    QTimer timer_;
    QElapsedTimer sinceFlush_;
    int rowLength_ = 4000;
    int minimumInterval_ = 33;
    bool following_ = false;
    bool frameInFlight_ = false;
};

} // namespace quorvel

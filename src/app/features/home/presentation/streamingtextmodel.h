#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief A growing answer as rows for a list view: one row per paragraph, very long paragraphs
/// cut every `rowLength` characters. Pieces are gathered in C++ and reach the rows at most once
/// per drawn frame and no more often than every `minimumInterval` ms, so a fast stream costs a
/// handful of model changes per second however many pieces arrive.
///
///   StreamingTextModel { source: engine; following: true; onFlushed: view.positionViewAtEnd() }
class StreamingTextModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    /// Any object with a pieceAppended(QString) signal.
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
    [[nodiscard]] int characterCount() const { return characters_; }

    /// Shows `text` alone; pending pieces are dropped.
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
    void append(QStringView text);
    void appendToLastRow(QStringView part);
    void schedule();

    QPointer<QObject> source_;
    QMetaObject::Connection connection_;
    QStringList rows_;
    QString pending_;
    QTimer timer_;
    QElapsedTimer sinceFlush_;
    int rowLength_ = 4000;
    int minimumInterval_ = 33;
    int characters_ = 0;
    bool following_ = false;
    bool frameInFlight_ = false;
};

} // namespace quorvel

#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief What an optimization changed: the optimized prompt as a diff against the original, by
/// words in Latin text and by characters in Chinese (and other CJK) text.
class HistoryDiff : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Kind { Same, Deleted, Inserted };

    struct Segment {
        Kind kind;
        QString text;
        friend bool operator==(const Segment &, const Segment &) = default;
    };

    explicit HistoryDiff(QObject *parent = nullptr);

    /// Runs of equal, deleted and inserted text in reading order; within a change, the deleted
    /// text comes before the inserted one.
    [[nodiscard]] static QList<Segment> segments(const QString &original, const QString &optimized);
    /// The words, CJK characters, spaces and marks that the diff compares.
    [[nodiscard]] static QStringList tokensOf(const QString &text);

    /// The diff as rich text: insertions and deletions on their background colours, deletions
    /// struck through.
    Q_INVOKABLE static QString toRichText(const QString &original, const QString &optimized,
        const QColor &insertedText, const QColor &insertedBackground, const QColor &deletedText,
        const QColor &deletedBackground);
};

} // namespace quorvel

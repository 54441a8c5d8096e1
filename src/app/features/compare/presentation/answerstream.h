#pragma once

#include "growingtext.h"
#include "network/cancellationtoken.h"
#include "optimizationstatus.h"

#include <QCoroAsyncGenerator>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel {

/// @brief One streamed answer with its own status, timer and error: a pane of the compare screen,
/// or the refinement that is being written.
///
/// Pieces go out through pieceAppended (a StreamingTextModel follows them, reading the text as a
/// GrowingText); `changed` is emitted
/// for everything else, so a long answer does not re-evaluate bindings per piece. Destroying the
/// stream closes its connection.
class AnswerStream : public QObject, public GrowingText {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a compare or refine controller")
    Q_PROPERTY(quorvel::OptimizationStatus::Value status READ status NOTIFY changed)
    Q_PROPERTY(bool running READ running NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
    Q_PROPERTY(bool hasText READ hasText NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    /// Seconds since the start, refreshed every 100 ms while running.
    Q_PROPERTY(double elapsedSeconds READ elapsedSeconds NOTIFY elapsedChanged)
    /// Seconds until the first piece; negative until it came.
    Q_PROPERTY(double firstPieceSeconds READ firstPieceSeconds NOTIFY elapsedChanged)

public:
    explicit AnswerStream(QObject *parent = nullptr);
    ~AnswerStream() override;

    [[nodiscard]] OptimizationStatus::Value status() const { return status_; }
    [[nodiscard]] bool running() const
    {
        return status_ == OptimizationStatus::Loading || status_ == OptimizationStatus::Streaming;
    }
    [[nodiscard]] const QString &text() const { return text_; }
    [[nodiscard]] QString textSlice(qsizetype from, qsizetype length) const override
    {
        return text_.mid(from, length);
    }
    [[nodiscard]] bool hasText() const { return !text_.isEmpty(); }
    [[nodiscard]] const QString &errorMessage() const { return errorMessage_; }
    [[nodiscard]] double elapsedSeconds() const;
    [[nodiscard]] double firstPieceSeconds() const
    {
        return firstPieceMs_ < 0 ? -1.0 : firstPieceMs_ / 1000.0;
    }

    /// Starts listening to `pieces` (closing a running answer first); `cancellation` must be the
    /// token the sequence was made with.
    void start(QCoro::AsyncGenerator<QString> pieces, CancellationToken cancellation);
    /// Ends at once with an error and sends nothing (a check failed before any request).
    void fail(const QString &message);
    /// Closes the connection; the text so far stays. Does nothing unless running.
    Q_INVOKABLE void cancel();
    /// Back to idle and empty, closing a running answer.
    void reset();

Q_SIGNALS:
    void changed();
    void elapsedChanged();
    void pieceAppended(const QString &piece);
    /// The text was cleared (a new run).
    void textReplaced();
    /// The answer ended normally.
    void finished();

private:
    static QCoro::Task<void> listen(QPointer<AnswerStream> self, quint64 run, CancellationToken cancellation,
        QCoro::AsyncGenerator<QString> pieces);
    void append(const QString &piece);
    void end(quint64 run, OptimizationStatus::Value status, const QString &message);
    void stopClock();
    void closeRun();
    void settle(OptimizationStatus::Value status, const QString &message);

    OptimizationStatus::Value status_ = OptimizationStatus::Idle;
    QString text_;
    QString errorMessage_;
    quint64 run_ = 0;
    std::optional<CancellationToken> cancellation_;
    QElapsedTimer clock_;
    qint64 finalMs_ = 0;
    qint64 firstPieceMs_ = -1;
    QTimer tick_;
};

} // namespace quorvel

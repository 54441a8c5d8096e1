#pragma once

#include "answerstream.h"
#include "data/historyentity.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvel {

class CompareUseCase;

/// @brief The versions of an optimized prompt made while a screen is open: v1 is the prompt the
/// screen started from, each refinement adds the next one, written by the model from the original
/// prompt, the version it starts from (the latest unless another is chosen) and the user's feedback.
///
/// Only saveVersion stores anything: a new history record whose metadata says which stored run it
/// was refined from and with which feedback. Destroying the controller closes a running request.
class RefineController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QStringList versions READ versions NOTIFY versionsChanged)
    /// The feedback that made each version (empty for v1).
    Q_PROPERTY(QStringList feedbacks READ feedbacks NOTIFY versionsChanged)
    /// The version being written.
    Q_PROPERTY(quorvel::AnswerStream *draft READ draft CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)

public:
    explicit RefineController(QObject *parent = nullptr);
    explicit RefineController(std::shared_ptr<const CompareUseCase> useCase, QObject *parent = nullptr);

    [[nodiscard]] const QStringList &versions() const { return versions_; }
    [[nodiscard]] const QStringList &feedbacks() const { return feedbacks_; }
    [[nodiscard]] AnswerStream *draft() { return &draft_; }
    [[nodiscard]] bool saving() const { return saving_; }

    /// Starts over from v1 = `optimizedPrompt` (the running refinement is closed). `sourceId` is
    /// the stored run it came from, or empty.
    Q_INVOKABLE void begin(const QString &originalPrompt, const QString &optimizedPrompt, const QString &kind,
        const QString &sourceId, const QString &templateId);
    /// The stored run may become known after begin().
    Q_INVOKABLE void setSource(const QString &sourceId, const QString &templateId);

    /// Asks the model of `configId` for a new version of version `from` (the latest when out of
    /// range) with `feedback`, with the instruction in `languageCode` ("zh" or "en"). A finished
    /// answer that is not blank is appended as the next version; a failure stays in `draft`.
    Q_INVOKABLE void refine(
        const QString &feedback, const QString &configId, const QString &languageCode, int from = -1);
    Q_INVOKABLE void cancel() { draft_.cancel(); }

    /// Stores version `index` (not v1, which is stored already or never was a refinement);
    /// saved or saveFailed follows.
    Q_INVOKABLE void saveVersion(int index);

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void versionsChanged();
    void savingChanged();
    void saved(int index, const QString &recordId);
    void saveFailed(const QString &message);

private:
    static QCoro::Task<void> store(
        QPointer<RefineController> self, int index, QCoro::Task<HistoryEntity> saving);
    void onDraftFinished();

    std::shared_ptr<const CompareUseCase> useCase_;
    QString originalPrompt_;
    QString kind_;
    QString sourceId_;
    QString templateId_;
    QStringList versions_;
    QStringList feedbacks_;
    QStringList configIds_;
    QString pendingFeedback_;
    QString pendingConfigId_;
    bool saving_ = false;
    AnswerStream draft_;
};

} // namespace quorvel

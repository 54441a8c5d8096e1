#pragma once

#include "answerstream.h"
#include "data/historyentity.h"
#include "tables/promptkind.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvel {

class CompareUseCase;

/// @brief The compare screen's state, one per open screen: the prompt pair it compares (a stored
/// run, or the home screen's result), the configuration and test message of the next run, and the
/// two answers, "Original" and "Optimized", which stream at the same time.
///
/// Nothing is stored. Destroying the controller (leaving the screen) closes both connections.
class CompareController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    /// A stored run to compare; read when the component is complete.
    Q_PROPERTY(QString recordId READ recordId WRITE setRecordId NOTIFY sourceChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY sourceChanged)
    Q_PROPERTY(bool found READ found NOTIFY sourceChanged)
    Q_PROPERTY(QString originalPrompt READ originalPrompt NOTIFY sourceChanged)
    Q_PROPERTY(QString optimizedPrompt READ optimizedPrompt NOTIFY sourceChanged)
    Q_PROPERTY(quorvel::PromptKind::Value kind READ promptKind NOTIFY sourceChanged)
    Q_PROPERTY(bool isSystemPrompt READ isSystemPrompt NOTIFY sourceChanged)
    /// The stored run the pair comes from (empty when it was never stored).
    Q_PROPERTY(QString sourceId READ sourceId NOTIFY sourceChanged)
    Q_PROPERTY(QString templateId READ templateId NOTIFY sourceChanged)
    Q_PROPERTY(QString configId READ configId WRITE setConfigId NOTIFY configIdChanged)
    Q_PROPERTY(QString testMessage READ testMessage WRITE setTestMessage NOTIFY testMessageChanged)
    Q_PROPERTY(quorvel::AnswerStream *original READ original CONSTANT)
    Q_PROPERTY(quorvel::AnswerStream *optimized READ optimized CONSTANT)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)

public:
    /// For QML: the use case comes from the engine's scope when the component is complete.
    explicit CompareController(QObject *parent = nullptr);
    explicit CompareController(std::shared_ptr<const CompareUseCase> useCase, QObject *parent = nullptr);

    [[nodiscard]] QString recordId() const { return recordId_; }
    void setRecordId(const QString &id);
    [[nodiscard]] bool loading() const { return loading_; }
    [[nodiscard]] bool found() const { return found_; }
    [[nodiscard]] const QString &originalPrompt() const { return originalPrompt_; }
    [[nodiscard]] const QString &optimizedPrompt() const { return optimizedPrompt_; }
    /// The stored name of the kind.
    [[nodiscard]] const QString &kind() const { return kind_; }
    [[nodiscard]] PromptKind::Value promptKind() const { return PromptKind::fromName(kind_); }
    [[nodiscard]] bool isSystemPrompt() const;
    [[nodiscard]] const QString &sourceId() const { return sourceId_; }
    [[nodiscard]] const QString &templateId() const { return templateId_; }
    [[nodiscard]] AnswerStream *original() { return &original_; }
    [[nodiscard]] AnswerStream *optimized() { return &optimized_; }
    [[nodiscard]] bool running() const { return original_.running() || optimized_.running(); }

    /// Compares the home screen's result; the stored run with the same prompts, if any, becomes
    /// the source.
    Q_INVOKABLE void setPrompts(const QString &originalPrompt, const QString &optimizedPrompt,
        quorvel::PromptKind::Value kind, const QString &templateId);
    /// Reads the stored run `recordId` (without QML: call after setting it).
    void load();
    [[nodiscard]] const QString &configId() const { return configId_; }
    void setConfigId(const QString &id);
    [[nodiscard]] const QString &testMessage() const { return testMessage_; }
    void setTestMessage(const QString &message);

    /// Starts both answers at once, each prompt on the same configuration; a system prompt is
    /// tried with the test message.
    Q_INVOKABLE void runBoth();
    /// Closes both connections.
    Q_INVOKABLE void stop();

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void sourceChanged();
    void configIdChanged();
    void testMessageChanged();
    void runningChanged();

private:
    static QCoro::Task<void> adopt(QPointer<CompareController> self, quint64 generation,
        QCoro::Task<std::optional<HistoryEntity>> reading, bool keepPrompts);
    void findSource();
    void takeRecord(const std::optional<HistoryEntity> &record, bool keepPrompts);
    void startPane(AnswerStream &pane, const QString &prompt);

    std::shared_ptr<const CompareUseCase> useCase_;
    QString recordId_;
    bool loading_ = false;
    bool found_ = false;
    QString originalPrompt_;
    QString optimizedPrompt_;
    QString kind_ = QStringLiteral("userOptimize");
    QString sourceId_;
    QString templateId_;
    QString configId_;
    QString testMessage_;
    quint64 generation_ = 0;
    bool wasRunning_ = false;
    AnswerStream original_;
    AnswerStream optimized_;
};

} // namespace quorvel

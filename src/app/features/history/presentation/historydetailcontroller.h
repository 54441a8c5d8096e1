#pragma once

#include "data/historyentity.h"
#include "tables/promptkind.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel {

/// @brief Where a refined version came from, as its record's metadata says
/// (`{"refinedFrom": id, "feedback": text}`); a record without feedback is no refined version.
struct RefinementOrigin {
    bool refined = false;
    /// Empty when the source was never stored.
    QString refinedFrom;
    QString feedback;

    [[nodiscard]] static RefinementOrigin fromMetadata(const QString &metadata);
};

/// @brief The record behind the history detail screen: read once when the screen is built (by
/// id, through the history use cases of the engine's scope), never followed afterwards.
class HistoryDetailController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString recordId READ recordId WRITE setRecordId NOTIFY recordIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loaded)
    Q_PROPERTY(bool found READ found NOTIFY loaded)
    Q_PROPERTY(QString originalPrompt READ originalPrompt NOTIFY loaded)
    Q_PROPERTY(QString optimizedPrompt READ optimizedPrompt NOTIFY loaded)
    Q_PROPERTY(QString type READ type NOTIFY loaded)
    Q_PROPERTY(quorvel::PromptKind::Value kind READ kind NOTIFY loaded)
    Q_PROPERTY(QString formattedTime READ formattedTime NOTIFY loaded)
    Q_PROPERTY(QString metadata READ metadata NOTIFY loaded)
    /// Whether the record is a refined version, and where it came from.
    Q_PROPERTY(bool refined READ refined NOTIFY loaded)
    Q_PROPERTY(QString refinedFrom READ refinedFrom NOTIFY loaded)
    Q_PROPERTY(QString feedback READ feedback NOTIFY loaded)

public:
    explicit HistoryDetailController(QObject *parent = nullptr);

    [[nodiscard]] QString recordId() const { return recordId_; }
    void setRecordId(const QString &id);
    [[nodiscard]] bool loading() const { return loading_; }
    [[nodiscard]] bool found() const { return record_.has_value(); }
    [[nodiscard]] QString originalPrompt() const { return record_ ? record_->originalPrompt() : QString(); }
    [[nodiscard]] QString optimizedPrompt() const { return record_ ? record_->optimizedPrompt() : QString(); }
    [[nodiscard]] QString type() const { return record_ ? record_->type() : QString(); }
    [[nodiscard]] PromptKind::Value kind() const { return PromptKind::fromName(type()); }
    [[nodiscard]] QString formattedTime() const { return record_ ? record_->formattedTime() : QString(); }
    [[nodiscard]] QString metadata() const { return record_ ? record_->metadata() : QString(); }
    [[nodiscard]] bool refined() const { return origin_.refined; }
    [[nodiscard]] QString refinedFrom() const { return origin_.refinedFrom; }
    [[nodiscard]] QString feedback() const { return origin_.feedback; }

    void classBegin() override { }
    void componentComplete() override;

Q_SIGNALS:
    void recordIdChanged();
    void loaded();

private:
    static QCoro::Task<void> load(
        QPointer<HistoryDetailController> self, QCoro::Task<std::optional<HistoryEntity>> read);

    QString recordId_;
    bool loading_ = true;
    std::optional<HistoryEntity> record_;
    RefinementOrigin origin_;
};

} // namespace quorvel

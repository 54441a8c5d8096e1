#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorvel {

struct OptimizationHistory;
struct OptimizationHistoriesCompanion;

/// @brief One finished optimization run. Immutable; copies share one record.
///
/// Equality is identity: copies of one entity are equal, entities built separately never are.
class HistoryEntity {
    Q_GADGET
    QML_VALUE_TYPE(historyEntity)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString originalPrompt READ originalPrompt CONSTANT)
    Q_PROPERTY(QString optimizedPrompt READ optimizedPrompt CONSTANT)
    Q_PROPERTY(QString type READ type CONSTANT)
    Q_PROPERTY(QString modelKey READ modelKey CONSTANT)
    Q_PROPERTY(QString templateId READ templateId CONSTANT)
    Q_PROPERTY(qint64 timestamp READ timestamp CONSTANT)
    Q_PROPERTY(QString metadata READ metadata CONSTANT)
    Q_PROPERTY(QDateTime dateTime READ dateTime CONSTANT)
    Q_PROPERTY(QString formattedTime READ formattedTime CONSTANT)
    Q_PROPERTY(QString promptSummary READ promptSummary CONSTANT)

public:
    /// Prompts longer than this many UTF-16 code units are cut in the summary.
    static constexpr qsizetype summaryLength = 50;

    /// Empty fields; what QML starts a value of this type with.
    HistoryEntity();
    HistoryEntity(QString id, QString originalPrompt, QString optimizedPrompt, QString type, QString modelKey,
        QString templateId, qint64 timestamp, QString metadata);

    [[nodiscard]] static HistoryEntity fromRow(const OptimizationHistory &row);
    /// An insert record with all eight fields.
    [[nodiscard]] OptimizationHistoriesCompanion toCompanion() const;

    [[nodiscard]] const QString &id() const { return d_->id; }
    [[nodiscard]] const QString &originalPrompt() const { return d_->originalPrompt; }
    [[nodiscard]] const QString &optimizedPrompt() const { return d_->optimizedPrompt; }
    /// The template kind of the run.
    [[nodiscard]] const QString &type() const { return d_->type; }
    /// The id of the API configuration that served the run.
    [[nodiscard]] const QString &modelKey() const { return d_->modelKey; }
    [[nodiscard]] const QString &templateId() const { return d_->templateId; }
    /// Milliseconds since the Unix epoch at completion.
    [[nodiscard]] qint64 timestamp() const { return d_->timestamp; }
    /// A JSON object text.
    [[nodiscard]] const QString &metadata() const { return d_->metadata; }

    /// The completion time in the computer's local time zone.
    [[nodiscard]] QDateTime dateTime() const;
    /// Local "yyyy-MM-dd HH:mm"; the year has as many digits as it has.
    [[nodiscard]] QString formattedTime() const;
    /// The prompt, or its first 50 UTF-16 code units and "..." when it is longer.
    [[nodiscard]] QString promptSummary() const;

    friend bool operator==(const HistoryEntity &a, const HistoryEntity &b) { return a.d_ == b.d_; }

private:
    struct Data {
        QString id;
        QString originalPrompt;
        QString optimizedPrompt;
        QString type;
        QString modelKey;
        QString templateId;
        qint64 timestamp = 0;
        QString metadata;
    };

    explicit HistoryEntity(Data data);

    std::shared_ptr<const Data> d_;
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::HistoryEntity)

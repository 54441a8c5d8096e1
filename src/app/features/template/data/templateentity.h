#pragma once

#include "data/templatecontentitem.h"
#include "tables/promptkind.h"

#include <QHashFunctions>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvel {

struct PromptTemplate;

/// @brief An optimization template as the application sees it. Immutable; copies share one record.
///
/// Equality is identity: copies of one entity are equal, entities built separately never are,
/// even with equal fields (fromRow and copyWith build new ones).
class TemplateEntity {
    Q_GADGET
    QML_VALUE_TYPE(templateEntity)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString content READ content CONSTANT)
    Q_PROPERTY(QString templateType READ templateType CONSTANT)
    // A PromptKind ("PromptKind.UserOptimize" in QML). As a number: Qt 6.4 cannot read an enum of
    // a foreign namespace from a value type ("Type error").
    Q_PROPERTY(int kind READ kindNumber CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString author READ author CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(bool isBuiltin READ isBuiltin CONSTANT)
    Q_PROPERTY(qint64 lastModified READ lastModified CONSTANT)
    Q_PROPERTY(qint64 createdAt READ createdAt CONSTANT)

public:
    /// The fields copyWith may replace; what is absent keeps its value.
    struct Changes {
        std::optional<QString> name;
        std::optional<QString> content;
        std::optional<QString> templateType;
        std::optional<QString> description;
        std::optional<qint64> lastModified;
    };

    /// Empty fields; what QML starts a value of this type with.
    TemplateEntity();
    TemplateEntity(QString id, QString name, QString content, QString templateType, QString description,
        QString author, QString version, bool isBuiltin, qint64 lastModified, qint64 createdAt);

    [[nodiscard]] static TemplateEntity fromRow(const PromptTemplate &row);
    /// id, author, version, isBuiltin and createdAt are carried over.
    [[nodiscard]] TemplateEntity copyWith(Changes changes) const;

    [[nodiscard]] const QString &id() const { return d_->id; }
    [[nodiscard]] const QString &name() const { return d_->name; }
    [[nodiscard]] const QString &content() const { return d_->content; }
    [[nodiscard]] const QString &templateType() const { return d_->templateType; }
    [[nodiscard]] PromptKind::Value kind() const { return PromptKind::fromName(d_->templateType); }
    [[nodiscard]] int kindNumber() const { return kind(); }
    [[nodiscard]] const QString &description() const { return d_->description; }
    [[nodiscard]] const QString &author() const { return d_->author; }
    [[nodiscard]] const QString &version() const { return d_->version; }
    [[nodiscard]] bool isBuiltin() const { return d_->isBuiltin; }
    [[nodiscard]] qint64 lastModified() const { return d_->lastModified; }
    [[nodiscard]] qint64 createdAt() const { return d_->createdAt; }

    /// The parsed messages; empty when the content does not parse (see TemplateContent::parse).
    [[nodiscard]] QList<TemplateContentItem> contentItems() const;
    /// The messages of one run in stored order, each with the prompt in place of the placeholder.
    [[nodiscard]] QList<TemplateContentItem> buildMessages(const QString &originalPrompt) const;

    friend bool operator==(const TemplateEntity &a, const TemplateEntity &b) { return a.d_ == b.d_; }
    friend size_t qHash(const TemplateEntity &entity, size_t seed = 0)
    {
        return qHash(entity.d_.get(), seed);
    }

private:
    struct Data {
        QString id;
        QString name;
        QString content;
        QString templateType;
        QString description;
        QString author;
        QString version;
        bool isBuiltin = false;
        qint64 lastModified = 0;
        qint64 createdAt = 0;
    };

    explicit TemplateEntity(Data data);

    std::shared_ptr<const Data> d_;
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::TemplateEntity)

/*
 * Builds TemplateEntity values, each holding one immutable Data record behind a shared pointer.
 * Every constructor leads to the private one, which allocates a new record. So each construction,
 * fromRow and copyWith included, yields a new identity. contentItems and buildMessages parse the
 * stored content on every call; nothing is cached.
 */
#include "data/templateentity.h"

#include "data/templatecontent.h"
#include "tables/prompttemplate.h"

namespace quorvel {

TemplateEntity::TemplateEntity(Data data)
    : d_(std::make_shared<const Data>(std::move(data)))
{ }

TemplateEntity::TemplateEntity()
    : TemplateEntity(Data {})
{ }

TemplateEntity::TemplateEntity(QString id, QString name, QString content, QString templateType,
    QString description, QString author, QString version, bool isBuiltin, qint64 lastModified,
    qint64 createdAt)
    : TemplateEntity(Data {std::move(id), std::move(name), std::move(content), std::move(templateType),
        std::move(description), std::move(author), std::move(version), isBuiltin, lastModified, createdAt})
{ }

TemplateEntity TemplateEntity::fromRow(const PromptTemplate &row)
{
    return TemplateEntity(Data {row.id, row.name, row.content, row.templateType, row.description, row.author,
        row.version, row.isBuiltin, row.lastModified, row.createdAt});
}

TemplateEntity TemplateEntity::copyWith(Changes changes) const
{
    // The record is copied, so entities sharing the original keep their values.
    Data data = *d_;
    if (changes.name)
        data.name = std::move(*changes.name);
    if (changes.content)
        data.content = std::move(*changes.content);
    if (changes.templateType)
        data.templateType = std::move(*changes.templateType);
    if (changes.description)
        data.description = std::move(*changes.description);
    if (changes.lastModified)
        data.lastModified = *changes.lastModified;
    return TemplateEntity(std::move(data));
}

QList<TemplateContentItem> TemplateEntity::contentItems() const
{
    return TemplateContent::parse(d_->content);
}

QList<TemplateContentItem> TemplateEntity::buildMessages(const QString &originalPrompt) const
{
    // Content [{"role":"user","content":"Improve: {{originalPrompt}}"}] with prompt "x" gives one
    // user message "Improve: x".
    QList<TemplateContentItem> messages = contentItems();
    for (TemplateContentItem &message : messages)
        message.content = message.buildContent(originalPrompt);
    return messages;
}

} // namespace quorvel

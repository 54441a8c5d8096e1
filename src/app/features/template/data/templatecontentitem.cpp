/*
 * Reads and writes one template message as JSON and fills in its placeholder. fromJson requires an
 * object and reads both members through textMember.
 */
#include "data/templatecontentitem.h"

#include "error/appexception.h"

#include <nlohmann/json.hpp>

namespace quorvel {

namespace {

QString textMember(const nlohmann::json &json, const char *key)
{
    const auto found = json.find(key);
    if (found == json.end() || found->is_null())
        return {};
    if (!found->is_string())
        throw InvalidDataError(
            QStringLiteral("A template message's \"%1\" is not text").arg(QLatin1String(key)));
    // get_ref reads the held string without converting it; fromStdString decodes it as UTF-8.
    return QString::fromStdString(found->get_ref<const std::string &>());
}

} // namespace

TemplateContentItem TemplateContentItem::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        throw InvalidDataError(QStringLiteral("A template message is not a JSON object"));
    return {textMember(json, "role"), textMember(json, "content")};
}

nlohmann::ordered_json TemplateContentItem::toJson() const
{
    return {{"role", role.toStdString()}, {"content", content.toStdString()}};
}

QString TemplateContentItem::buildContent(const QString &originalPrompt) const
{
    // Replaces on a copy, so the item keeps its placeholder; content "Fix: {{originalPrompt}}"
    // with prompt "hi" gives "Fix: hi".
    return QString(content).replace(placeholder, originalPrompt);
}

} // namespace quorvel

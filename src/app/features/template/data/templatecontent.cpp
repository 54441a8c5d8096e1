/*
 * Converts between a template's stored JSON text and its message list. parse decodes with
 * exceptions disabled and rejects anything but an array. A throw from
 * TemplateContentItem::fromJson for any element ends the whole read with an empty list. encode
 * writes compact, key-ordered JSON.
 */
#include "data/templatecontent.h"

#include <nlohmann/json.hpp>

namespace quorvel {

QList<TemplateContentItem> TemplateContent::parse(const QString &content)
{
    try {
        const QByteArray utf8 = content.toUtf8();
        // With allow_exceptions false, malformed text yields a discarded value instead of
        // throwing.
        const nlohmann::json root = nlohmann::json::parse(utf8.cbegin(), utf8.cend(), nullptr, false);
        if (root.is_discarded() || !root.is_array())
            return {};
        QList<TemplateContentItem> items;
        items.reserve(static_cast<qsizetype>(root.size()));
        for (const nlohmann::json &element : root)
            items.append(TemplateContentItem::fromJson(element));
        return items;
    } catch (const std::exception &) {
        return {};
    }
}

QString TemplateContent::fromTexts(const QString &systemText, const QString &userText)
{
    QList<TemplateContentItem> items;
    const QString system = systemText.trimmed();
    const QString user = userText.trimmed();
    if (!system.isEmpty())
        items.append({QStringLiteral("system"), system});
    if (!user.isEmpty())
        items.append({QStringLiteral("user"), user});
    return encode(items);
}

QString TemplateContent::encode(const QList<TemplateContentItem> &items)
{
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TemplateContentItem &item : items)
        list.push_back(item.toJson());
    // Indent -1 gives one line; invalid UTF-8 is replaced instead of making dump throw.
    return QString::fromStdString(list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

} // namespace quorvel

/*
 * Builds the chat messages that try out and refine prompts, and writes and reads the JSON metadata
 * of saved versions. The refinement instruction is read from a JSON array of role/content objects
 * in the resources, once per language. The {{name}} placeholders in each message are then filled
 * in a single pass. Metadata is written as an ordered JSON object and read back leniently:
 * anything unusable gives empty texts.
 */
#include "comparemessages.h"

#include <QFile>

#include <nlohmann/json.hpp>

namespace quorvel {

namespace {

const QString systemKind = QStringLiteral("systemOptimize");

// A missing file stops the program. Malformed JSON, or an item without a string role and content,
// makes nlohmann throw.
QList<ChatMessage> loadInstruction(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The refinement instruction %s is missing from the resources", qPrintable(path));
    const nlohmann::json list = nlohmann::json::parse(file.readAll().toStdString());
    QList<ChatMessage> messages;
    for (const nlohmann::json &item : list)
        messages.append({QString::fromStdString(item.at("role").get<std::string>()),
            QString::fromStdString(item.at("content").get<std::string>())});
    return messages;
}

// Both statics are reached on the first call, so both languages are loaded then. They are
// initialised once, even across threads.
const QList<ChatMessage> &instruction(bool chinese)
{
    static const QList<ChatMessage> zh
        = loadInstruction(QStringLiteral(":/quorvel/compare/refine_instruction_zh.json"));
    static const QList<ChatMessage> en
        = loadInstruction(QStringLiteral(":/quorvel/compare/refine_instruction_en.json"));
    return chinese ? zh : en;
}

// One pass, so a placeholder written in the user's own text is left as it is.
QString fill(const QString &text, const QList<std::pair<QString, QString>> &values)
{
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1String("{{"), at);
        if (open < 0)
            break;
        result += QStringView(text).mid(at, open - at);
        at = open;
        bool replaced = false;
        // The first matching name wins. For "A {{feedback}} {{x}}" with feedback
        // "{{currentPrompt}}", the result is "A {{currentPrompt}} {{x}}": `at` moves past the
        // placeholder in the source text, so an inserted value is never scanned again.
        for (const auto &[name, value] : values) {
            const QString placeholder = QStringLiteral("{{%1}}").arg(name);
            if (QStringView(text).mid(open).startsWith(placeholder)) {
                result += value;
                at = open + placeholder.size();
                replaced = true;
                break;
            }
        }
        // An unknown opening is copied as it stands, and scanning resumes two characters on.
        if (!replaced) {
            result += QLatin1String("{{");
            at = open + 2;
        }
    }
    result += QStringView(text).mid(at);
    return result;
}

} // namespace

QList<ChatMessage> trialMessages(const QString &kind, const QString &prompt, const QString &testMessage)
{
    if (kind == systemKind)
        return {{QStringLiteral("system"), prompt}, {QStringLiteral("user"), testMessage}};
    return {{QStringLiteral("user"), prompt}};
}

QList<ChatMessage> refinementMessages(const QString &languageCode, const QString &originalPrompt,
    const QString &currentPrompt, const QString &feedback)
{
    const QList<std::pair<QString, QString>> values {{QStringLiteral("originalPrompt"), originalPrompt},
        {QStringLiteral("currentPrompt"), currentPrompt}, {QStringLiteral("feedback"), feedback}};
    // "zh" and "zh_CN" both select Chinese; the static list is copied before filling.
    QList<ChatMessage> messages = instruction(languageCode.startsWith(QLatin1String("zh")));
    for (ChatMessage &message : messages)
        message.content = fill(message.content, values);
    return messages;
}

QString refinementMetadata(const QString &refinedFrom, const QString &feedback)
{
    // ordered_json keeps insertion order, so "refinedFrom" is written before "feedback".
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    if (!refinedFrom.isEmpty())
        object["refinedFrom"] = refinedFrom.toStdString();
    object["feedback"] = feedback.toStdString();
    // Compact output; invalid UTF-8 is replaced rather than thrown on.
    return QString::fromStdString(
        object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

RefinementOrigin refinementOrigin(const QString &metadata)
{
    // Without exceptions, a parse failure yields a discarded value, which is not an object, so bad
    // metadata gives empty texts.
    const nlohmann::json object = nlohmann::json::parse(metadata.toStdString(), nullptr, false);
    if (!object.is_object())
        return {};
    // A missing key or a non-string value gives an empty text.
    const auto text = [&object](const char *key) {
        const auto found = object.find(key);
        return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                                           : QString();
    };
    return {text("refinedFrom"), text("feedback")};
}

} // namespace quorvel

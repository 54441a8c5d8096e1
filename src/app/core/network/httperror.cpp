/*
 * Helpers for building error messages: one renders a millisecond count as text, the other takes a
 * trimmed message out of a server's JSON error body.
 */
#include "httperror.h"

#include <nlohmann/json.hpp>

namespace quorvel {

QString durationText(qint64 milliseconds)
{
    // E.g. 1500 gives "1500 ms" and 2000 gives "2 s".
    if (milliseconds < 1000 || milliseconds % 1000 != 0)
        return QStringLiteral("%1 ms").arg(milliseconds);
    return QStringLiteral("%1 s").arg(milliseconds / 1000);
}

QString errorMessageFromBody(const QByteArray &body)
{
    // Parses without exceptions; invalid JSON yields a discarded value, which is not an object, so
    // the result is empty.
    const auto root = nlohmann::json::parse(body.constBegin(), body.constEnd(), nullptr, false);
    if (!root.is_object())
        return {};
    const auto text = [](const nlohmann::json &value) {
        return value.is_string() ? QString::fromStdString(value.get<std::string>()).trimmed() : QString();
    };
    if (const auto error = root.find("error"); error != root.end()) {
        if (error->is_object()) {
            if (const auto message = error->find("message"); message != error->end())
                return text(*message);
            return {};
        }
        // A non-string "error" value also yields an empty result.
        return text(*error);
    }
    if (const auto message = root.find("message"); message != root.end())
        return text(*message);
    return {};
}

} // namespace quorvel

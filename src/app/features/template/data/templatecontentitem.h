#pragma once

#include <nlohmann/json_fwd.hpp>
#include <QString>

namespace quorvel {

/// @brief One chat message of a template; `content` may hold "{{originalPrompt}}" any number of times.
struct TemplateContentItem {
    static constexpr QLatin1String placeholder {"{{originalPrompt}}"};

    QString role;
    QString content;

    /// A missing or null member becomes the empty text; any other non-text value throws InvalidDataError.
    [[nodiscard]] static TemplateContentItem fromJson(const nlohmann::json &json);
    /// {"role": …, "content": …} in that order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;
    /// The content with every placeholder replaced by the prompt, literally (the prompt is not expanded
    /// again).
    [[nodiscard]] QString buildContent(const QString &originalPrompt) const;

    friend bool operator==(const TemplateContentItem &, const TemplateContentItem &) = default;
};

} // namespace quorvel

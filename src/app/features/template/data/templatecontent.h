#pragma once

#include "data/templatecontentitem.h"

#include <QList>
#include <QString>

namespace quorvel {

/// @brief The stored form of a template's messages: a compact JSON list of {"role", "content"}
/// objects. Reading is all or nothing, so a damaged template sends no half of its messages.
class TemplateContent {
public:
    /// Any defect (not JSON, not a list, an element that is not an object, a member that is not
    /// text) yields an empty list; never throws.
    [[nodiscard]] static QList<TemplateContentItem> parse(const QString &content);
    /// The form a template is saved in: the system then the user message, each trimmed and left out
    /// when empty, so two empty texts give "[]".
    [[nodiscard]] static QString fromTexts(const QString &systemText, const QString &userText);
    [[nodiscard]] static QString encode(const QList<TemplateContentItem> &items);
};

} // namespace quorvel

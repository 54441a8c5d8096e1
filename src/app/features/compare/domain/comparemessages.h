#pragma once

#include "chatmessage.h"

#include <QList>
#include <QString>

namespace quorvel {

/// The messages that try a prompt out. A user prompt is sent as the user message; a system prompt
/// ("systemOptimize") is sent as the system message, with `testMessage` as the user message, so
/// both sides of a comparison answer the same question.
[[nodiscard]] QList<ChatMessage> trialMessages(
    const QString &kind, const QString &prompt, const QString &testMessage);

/// The refinement instruction in the interface language ("zh", or English for anything else),
/// with the original prompt, the current version and the feedback filled in.
[[nodiscard]] QList<ChatMessage> refinementMessages(const QString &languageCode,
    const QString &originalPrompt, const QString &currentPrompt, const QString &feedback);

/// The metadata of a saved version: `{"refinedFrom": id, "feedback": text}`, in that order;
/// without "refinedFrom" when the version's source was never stored.
[[nodiscard]] QString refinementMetadata(const QString &refinedFrom, const QString &feedback);

/// The two fields of refinementMetadata(), or empty texts for any other metadata.
struct RefinementOrigin {
    QString refinedFrom;
    QString feedback;
};
[[nodiscard]] RefinementOrigin refinementOrigin(const QString &metadata);

} // namespace quorvel

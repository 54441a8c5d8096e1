#pragma once

#include <QList>
#include <QString>

namespace quorvel {

/// @brief One message of a chat-completion request, sent as `{"role": …, "content": …}`.
struct ChatMessage {
    QString role;
    QString content;

    friend bool operator==(const ChatMessage &, const ChatMessage &) = default;
};

} // namespace quorvel

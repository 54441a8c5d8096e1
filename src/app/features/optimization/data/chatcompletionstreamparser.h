#pragma once

#include "deltacontentscanner.h"
#include "utf8validator.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace quorvel {

/// @brief Turns the bytes of a chat-completion event stream into its text pieces.
///
/// Pure and incremental: feed() takes each body chunk as it arrives, next() hands out the pieces
/// of the complete lines one at a time, so a caller can stop between two pieces. Only "data:"
/// lines count; "[DONE]" ends the stream; anything it cannot understand is skipped. The whole
/// body must be UTF-8, also across chunk boundaries. Work per byte is constant: lines are found
/// without rescanning and consumed bytes are dropped, never copied again.
class ChatCompletionStreamParser {
public:
    enum class Next {
        Piece, ///< `piece` holds the next piece
        NeedMore, ///< every complete line was examined; feed the next chunk
        Done, ///< "[DONE]" was seen; nothing after it counts
        LineTooLong, ///< a line grew past maxLineBytes without ending; the stream is broken
    };

    /// The longest line kept while waiting for its end: memory stays bounded whatever a server sends.
    static constexpr qsizetype maxLineBytes = 16 * 1024 * 1024;
    /// The largest payload the quick scan's doubts are checked on with the full parse, many times
    /// slower: a larger one that the scan found malformed is skipped, so that no single line keeps
    /// the caller (and a stop) waiting for long.
    static constexpr qsizetype maxFullParseBytes = 256 * 1024;

    /// Appends one chunk. False when it holds bytes that are not UTF-8; the stream is then broken.
    [[nodiscard]] bool feed(QByteArrayView chunk);

    /// Examines the buffered lines up to the next piece.
    [[nodiscard]] Next next(QString &piece);

    /// At the end of the body: false when it stopped inside a multi-byte character. The text of an
    /// unterminated last line is dropped either way. Call once.
    [[nodiscard]] bool finish();

private:
    bool contentOf(QByteArrayView payload, QString &piece);

    Utf8Validator validator_;
    DeltaContentScanner scanner_;
    QByteArray buffer_;
    qsizetype lineStart_ = 0; // first byte not yet consumed
    qsizetype scanFrom_ = 0; // no line feed before this offset
    bool done_ = false;
};

} // namespace quorvel

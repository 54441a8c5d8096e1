// The chat-completion event-stream parser over any bytes, cut into chunks at places the input
// chooses (the first byte), as a server might send them.
#include "chatcompletionstreamparser.h"
#include "fuzzpieces.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quorvel::ChatCompletionStreamParser parser;
    QString piece;
    bool whole = true;
    feedInPieces(data, size, [&](QByteArrayView bytes) {
        if (!parser.feed(bytes)) {
            whole = false;
            return false;
        }
        quorvel::ChatCompletionStreamParser::Next next;
        while ((next = parser.next(piece)) == quorvel::ChatCompletionStreamParser::Next::Piece)
            piece.clear();
        whole = next == quorvel::ChatCompletionStreamParser::Next::NeedMore;
        return whole;
    });
    if (whole)
        (void)parser.finish();
    return 0;
}

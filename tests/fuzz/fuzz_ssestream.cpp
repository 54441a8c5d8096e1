// The chat-completion event-stream parser over any bytes, cut into chunks at places the input
// chooses (the first byte), as a server might send them.
#include "chatcompletionstreamparser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t step = 1 + data[0] % 64;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    std::size_t left = size - 1;
    quorvel::ChatCompletionStreamParser parser;
    QString piece;
    while (left > 0) {
        const std::size_t n = left < step ? left : step;
        if (!parser.feed(QByteArrayView(bytes, qsizetype(n))))
            return 0;
        bytes += n;
        left -= n;
        quorvel::ChatCompletionStreamParser::Next next;
        while ((next = parser.next(piece)) == quorvel::ChatCompletionStreamParser::Next::Piece)
            piece.clear();
        if (next != quorvel::ChatCompletionStreamParser::Next::NeedMore)
            return 0;
    }
    (void)parser.finish();
    return 0;
}

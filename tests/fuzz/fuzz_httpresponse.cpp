// The HTTP/1.1 response reader over any bytes, cut into pieces at places the input chooses (the
// first byte), then the end of the connection. It must never take more body than it was given,
// and a connection's end must leave it complete or failed.
#include "fuzzpieces.h"
#include "network/httpresponseparser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    quorvel::HttpResponseParser parser;
    QByteArray body;
    feedInPieces(data, size, [&](QByteArrayView piece) {
        parser.feed(piece, body);
        return !parser.isComplete() && !parser.hasFailed();
    });
    parser.close();
    if (body.size() > qsizetype(size) || !(parser.isComplete() || parser.hasFailed())
        || parser.head().headers.size() > quorvel::HttpResponseParser::maxHeaderLines)
        std::abort();
    return 0;
}

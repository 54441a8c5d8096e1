// The HTTP/1.1 response reader over any bytes, cut into pieces at places the input chooses (the
// first byte), then the end of the connection. It must never take more body than it was given,
// and a connection's end must leave it complete or failed.
#include "network/httpresponseparser.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t step = 1 + data[0] % 64;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    std::size_t left = size - 1;
    quorvel::HttpResponseParser parser;
    QByteArray body;
    while (left > 0 && !parser.isComplete() && !parser.hasFailed()) {
        const std::size_t n = left < step ? left : step;
        parser.feed(QByteArrayView(bytes, qsizetype(n)), body);
        bytes += n;
        left -= n;
    }
    parser.close();
    if (body.size() > qsizetype(size) || !(parser.isComplete() || parser.hasFailed())
        || parser.head().headers.size() > quorvel::HttpResponseParser::maxHeaderLines)
        std::abort();
    return 0;
}

// The frames of a box file decoded in memory, as the log reader decodes each frame once its length
// fits; much faster than opening a file per input. The checksum is not required: a crafted file
// carries a right one anyway. Every decoded frame is written again and must read back the same.
#include "boxframe.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool sameValue(const quorvel::BoxValue &a, const quorvel::BoxValue &b)
{
    const auto *x = std::get_if<double>(&a);
    const auto *y = std::get_if<double>(&b);
    if (x && y) // NaN never equals itself; the bits must survive
        return std::memcmp(x, y, sizeof *x) == 0;
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace quorvel::detail;
    const char *bytes = reinterpret_cast<const char *>(data);
    std::size_t position = 0;
    while (size - position >= 4) {
        const quint32 length = readU32(bytes + position);
        if (length < kMinFrameLength || length > size - position)
            break;
        const char *frame = bytes + position;
        position += length;
        (void)checksum(frame, length - 4);
        DecodedFrame decoded;
        try {
            decoded = decodeFrame(frame, length);
        } catch (const quorvel::BoxError &) {
            break;
        }
        QByteArray written;
        try {
            appendFrame(written, decoded.key, decoded.value ? &*decoded.value : nullptr);
        } catch (const quorvel::BoxError &) {
            continue; // a text key that grew past 255 bytes when its bad bytes were replaced
        }
        const DecodedFrame back = decodeFrame(written.constData(), quint32(written.size()));
        if (back.key != decoded.key || back.value.has_value() != decoded.value.has_value()
            || (back.value && !sameValue(*back.value, *decoded.value)))
            std::abort();
    }
    return 0;
}

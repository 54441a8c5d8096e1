#include "utf8validator.h"

#include "simd.h"

#include <cstdint>
#include <cstring>

namespace quorvel {

namespace {

using Byte = unsigned char;

// First byte at or after `p` that is not ASCII, or `end`.
const Byte *skipAscii(const Byte *p, const Byte *end)
{
#if QUORVEL_HAVE_SSE2
    for (; end - p >= 64; p += 64) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 32));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 48));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0)
            break;
    }
    for (; end - p >= 16; p += 16) {
        const unsigned high
            = unsigned(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(p))));
        if (high != 0)
            return p + std::countr_zero(high);
    }
#else
    for (; end - p >= 8; p += 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word & 0x8080808080808080u) != 0)
            break;
    }
#endif
    while (p < end && *p < 0x80)
        ++p;
    return p;
}

bool isContinuation(Byte byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the two- or three-byte character at `p` when all its bytes are there, -1 when
// they are but it is not valid, 0 for anything else.
int completeCharacter(const Byte *p, const Byte *end)
{
    const Byte lead = p[0];
    if (lead >= 0xC2 && lead < 0xE0 && end - p >= 2 && isContinuation(p[1]))
        return 2;
    if (lead >= 0xE0 && lead < 0xF0 && end - p >= 3 && isContinuation(p[1]) && isContinuation(p[2])) {
        const char32_t code = (lead & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        return code < 0x800 || (code >= 0xD800 && code <= 0xDFFF) ? -1 : 3;
    }
    return 0;
}

} // namespace

bool Utf8Validator::feed(QByteArrayView bytes)
{
    if (failed_)
        return false;
    const auto *p = reinterpret_cast<const Byte *>(bytes.data());
    const Byte *const end = p + bytes.size();
    while (p < end) {
        if (missing_ == 0) {
            if (*p < 0x80) {
                p = skipAscii(p, end);
                if (p == end)
                    break;
            }
            // A whole two- or three-byte character (most text that is not ASCII) in one step.
            if (const int length = completeCharacter(p, end)) {
                if (length < 0)
                    return fail();
                p += length;
                continue;
            }
            const Byte lead = *p++;
            if (lead < 0xC2) // a continuation byte, or the lead of an overlong two-byte form
                return fail();
            if (lead < 0xE0) {
                missing_ = 1;
                least_ = 0x80;
                code_ = lead & 0x1Fu;
            } else if (lead < 0xF0) {
                missing_ = 2;
                least_ = 0x800;
                code_ = lead & 0x0Fu;
            } else if (lead < 0xF5) {
                missing_ = 3;
                least_ = 0x10000;
                code_ = lead & 0x07u;
            } else {
                return fail();
            }
        }
        for (; missing_ > 0 && p < end; --missing_) {
            const Byte next = *p++;
            if ((next & 0xC0) != 0x80)
                return fail();
            code_ = code_ << 6 | (next & 0x3Fu);
        }
        // Only a complete character has a value to judge.
        if (missing_ == 0 && (code_ < least_ || (code_ >= 0xD800 && code_ <= 0xDFFF) || code_ > 0x10FFFF))
            return fail();
    }
    return true;
}

} // namespace quorvel

#include "jsoncursor.h"

#include "simd.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

namespace quorvel {

namespace {

using Byte = JsonCursor::Byte;

// Bytes that end a plain run inside a JSON string: the closing quote, an escape, a control character.
constexpr std::array<bool, 256> stringStops = [] {
    std::array<bool, 256> stops {};
    for (int c = 0; c < 0x20; ++c)
        stops[std::size_t(c)] = true;
    stops['"'] = stops['\\'] = true;
    return stops;
}();

const Byte *findStringStop(const Byte *p, const Byte *end)
{
#if QUORVEL_HAVE_SSE2
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i control = _mm_set1_epi8(0x1F);
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        const __m128i stops
            = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)),
                _mm_cmpeq_epi8(_mm_max_epu8(bytes, control), control));
        const unsigned mask = unsigned(_mm_movemask_epi8(stops));
        if (mask != 0)
            return p + std::countr_zero(mask);
    }
#endif
    while (p < end && !stringStops[*p])
        ++p;
    return p;
}

int hexDigit(Byte c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c |= 0x20;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The four hex digits at `p` as a number, or -1.
int hex4(const Byte *p)
{
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hexDigit(p[i]);
        if (digit < 0)
            return -1;
        value = value << 4 | digit;
    }
    return value;
}

bool isDigit(Byte c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool JsonCursor::string(Text &text)
{
    text.begin = ++p_;
    text.escaped = false;
    for (;;) {
        p_ = findStringStop(p_, end_);
        if (p_ == end_ || *p_ < 0x20)
            return false;
        if (*p_ == '"') {
            text.end = p_++;
            return true;
        }
        text.escaped = true;
        if (!escape())
            return false;
    }
}

// An escape at its backslash. Surrogates must come as a high and low pair.
bool JsonCursor::escape()
{
    if (end_ - p_ < 2)
        return false;
    switch (p_[1]) {
    case '"':
    case '\\':
    case '/':
    case 'b':
    case 'f':
    case 'n':
    case 'r':
    case 't':
        p_ += 2;
        return true;
    case 'u': {
        if (end_ - p_ < 6)
            return false;
        const int unit = hex4(p_ + 2);
        p_ += 6;
        if (unit < 0 || (unit >= 0xDC00 && unit <= 0xDFFF))
            return false;
        if (unit < 0xD800 || unit > 0xDBFF)
            return true;
        if (end_ - p_ < 6 || p_[0] != '\\' || p_[1] != 'u')
            return false;
        const int low = hex4(p_ + 2);
        p_ += 6;
        return low >= 0xDC00 && low <= 0xDFFF;
    }
    default:
        return false;
    }
}

// A number. The full parse turns one that overflows a double into an error.
bool JsonCursor::number()
{
    const Byte *start = p_;
    if (at('-'))
        ++p_;
    const Byte *integer = p_;
    if (at('0')) {
        ++p_;
    } else {
        if (!digits())
            return false;
    }
    // Most are plain integers short enough to be finite.
    if ((p_ == end_ || (*p_ != '.' && (*p_ | 0x20) != 'e')) && p_ - integer <= 308)
        return true;
    // The value lies in [10^magnitude, 10^(magnitude + 1)), unless all its digits are zero.
    std::int64_t magnitude = p_ - integer - 1;
    bool zero = *integer == '0';
    if (at('.')) {
        ++p_;
        const Byte *fraction = p_;
        if (!digits())
            return false;
        if (zero) {
            const Byte *first = fraction;
            while (first < p_ && *first == '0')
                ++first;
            zero = first == p_;
            magnitude = -(first - fraction) - 1;
        }
    }
    if (p_ < end_ && (*p_ | 0x20) == 'e') {
        ++p_;
        const bool negative = at('-');
        if (negative || at('+'))
            ++p_;
        const Byte *exponentStart = p_;
        if (!digits())
            return false;
        std::int64_t exponent = 0;
        for (const Byte *digit = exponentStart; digit < p_ && exponent < 100000; ++digit)
            exponent = exponent * 10 + (*digit - '0');
        magnitude += negative ? -exponent : exponent;
    }
    if (zero || magnitude <= 307)
        return true;
    if (magnitude > 308) // beyond the largest double
        return false;
    // Near the largest double: whether it rounds to infinity, judged as the full parse's strtod does.
    double value = 0;
    const auto *last = reinterpret_cast<const char *>(p_);
    const auto result = std::from_chars(reinterpret_cast<const char *>(start), last, value);
    return result.ec == std::errc() && result.ptr == last;
}

// One or more digits.
bool JsonCursor::digits()
{
    const Byte *start = p_;
    while (p_ < end_ && isDigit(*p_))
        ++p_;
    return p_ != start;
}

bool JsonCursor::name(Text &key)
{
    if (!at('"') || !string(key))
        return false;
    skipSpace();
    if (!at(':'))
        return false;
    ++p_;
    skipSpace();
    return true;
}

bool JsonCursor::value()
{
    if (p_ < end_) {
        const Byte c = *p_;
        if (c == '"') {
            Text ignored;
            return string(ignored);
        }
        if (c == 'n')
            return word("null");
        if (isDigit(c) || c == '-')
            return number();
    }
    return nestedValue();
}

// Any kind of value. Nesting is followed without recursion.
bool JsonCursor::nestedValue()
{
    // One bit per open container, set for an object; the bits of outer levels are kept in words of
    // 64 in `outer` when the nesting is deeper.
    std::uint64_t objects = 0;
    std::vector<std::uint64_t> outer;
    std::size_t depth = 0;
    Text ignored;
    for (;;) {
        if (p_ == end_)
            return false;
        switch (*p_) {
        case '"':
            if (!string(ignored))
                return false;
            break;
        case '{':
        case '[': {
            const bool isObject = *p_ == '{';
            ++p_;
            skipSpace();
            if (at(isObject ? '}' : ']')) {
                ++p_;
                break;
            }
            if (depth > 0 && depth % 64 == 0) {
                outer.push_back(objects);
                objects = 0;
            }
            objects = objects << 1 | (isObject ? 1u : 0u);
            ++depth;
            if (isObject && !name(ignored))
                return false;
            continue;
        }
        case 't':
            if (!word("true"))
                return false;
            break;
        case 'f':
            if (!word("false"))
                return false;
            break;
        case 'n':
            if (!word("null"))
                return false;
            break;
        default:
            if (!number())
                return false;
            break;
        }
        // A value ended: close the containers it ends, then find the next value.
        for (;;) {
            if (depth == 0)
                return true;
            skipSpace();
            const bool inObject = (objects & 1) != 0;
            if (at(',')) {
                ++p_;
                skipSpace();
                if (inObject && !name(ignored))
                    return false;
                break;
            }
            if (!at(inObject ? '}' : ']'))
                return false;
            ++p_;
            objects >>= 1;
            --depth;
            if (depth > 0 && depth % 64 == 0) {
                objects = outer.back();
                outer.pop_back();
            }
        }
    }
}

// Every byte gives at most one unit, so `out` has room for as many units as bytes remain; runs of
// plain ASCII are widened sixteen at a time.
char16_t *JsonCursor::decode(const Text &text, char16_t *out)
{
    const Byte *p = text.begin;
    while (p < text.end) {
        const Byte c = *p;
        if (c < 0x80 && c != '\\') {
#if QUORVEL_HAVE_SSE2
            if (text.end - p >= 16) {
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
                const unsigned stops = unsigned(
                    _mm_movemask_epi8(_mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')))));
                const __m128i zero = _mm_setzero_si128();
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_unpacklo_epi8(bytes, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 8), _mm_unpackhi_epi8(bytes, zero));
                const int plain = stops == 0 ? 16 : std::countr_zero(stops); // units past it are rewritten
                p += plain;
                out += plain;
                continue;
            }
#endif
            *out++ = c;
            ++p;
        } else if (c == '\\') {
            switch (p[1]) {
            case 'b':
                *out++ = u'\b';
                break;
            case 'f':
                *out++ = u'\f';
                break;
            case 'n':
                *out++ = u'\n';
                break;
            case 'r':
                *out++ = u'\r';
                break;
            case 't':
                *out++ = u'\t';
                break;
            case 'u':
                *out++ = char16_t(hex4(p + 2));
                p += 4;
                break;
            default: // '"', '\\' or '/'
                *out++ = p[1];
                break;
            }
            p += 2;
        } else if (c < 0xE0) {
            *out++ = char16_t((c & 0x1Fu) << 6 | (p[1] & 0x3Fu));
            p += 2;
        } else if (c < 0xF0) {
            *out++ = char16_t((c & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu));
            p += 3;
        } else {
            const char32_t code
                = (c & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
            *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
            *out++ = char16_t(0xDC00 + (code & 0x3FF));
            p += 4;
        }
    }
    return out;
}

bool JsonCursor::spellsEscaped(const Text &text, std::string_view word)
{
    std::array<char16_t, 64> units {};
    if (std::size_t(text.end - text.begin) > units.size()) // longer than `word` with every letter escaped
        return false;
    const auto length = std::size_t(decode(text, units.data()) - units.data());
    return length == word.size() && std::equal(word.begin(), word.end(), units.begin());
}

} // namespace quorvel

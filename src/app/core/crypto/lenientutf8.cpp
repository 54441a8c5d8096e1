/*
 * Decodes bytes as UTF-8 one byte at a time. It keeps a partial code point, the number of
 * continuation bytes still needed, and the allowed range for the next byte. Each maximal
 * ill-formed subpart becomes one U+FFFD, and code points above U+FFFF are written as a surrogate
 * pair.
 */
#include "lenientutf8.h"

namespace quorvel {

namespace {

void appendCodePoint(QString &out, char32_t codePoint)
{
    // A code point such as U+1F600 needs two UTF-16 units, while one in the Basic Multilingual
    // Plane fits in a single QChar.
    if (QChar::requiresSurrogates(codePoint)) {
        out.append(QChar(QChar::highSurrogate(codePoint)));
        out.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        out.append(QChar(static_cast<char16_t>(codePoint)));
    }
}

} // namespace

QString decodeUtf8Lenient(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    char32_t codePoint = 0;
    int needed = 0;
    int seen = 0;
    // lower and upper bound the next continuation byte. They narrow only for the second byte after
    // the leads E0, ED, F0 and F4.
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;

    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (needed == 0) {
            if (byte <= 0x7F) {
                out.append(QChar(byte));
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                needed = 1;
                codePoint = byte & 0x1F;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                // Exclude overlong forms (E0) and surrogates (ED) at the second byte.
                if (byte == 0xE0)
                    lower = 0xA0;
                if (byte == 0xED)
                    upper = 0x9F;
                needed = 2;
                codePoint = byte & 0x0F;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                // Exclude overlong forms (F0) and code points above U+10FFFF (F4).
                if (byte == 0xF0)
                    lower = 0x90;
                if (byte == 0xF4)
                    upper = 0x8F;
                needed = 3;
                codePoint = byte & 0x07;
            } else {
                out.append(QChar::ReplacementCharacter);
            }
            continue;
        }
        // Trace for E2 82 41: E2 needs two more bytes and 82 is accepted. 41 falls outside 80..BF,
        // so "E2 82" yields one U+FFFD and 41 is decoded again as "A".
        if (byte < lower || byte > upper) {
            // The sequence so far is one ill-formed subpart; this byte starts afresh.
            codePoint = 0;
            needed = seen = 0;
            lower = 0x80;
            upper = 0xBF;
            out.append(QChar::ReplacementCharacter);
            // Steps back so that the offending byte is read again as a lead. needed is now 0, so
            // the same byte cannot be rejected twice.
            --i;
            continue;
        }
        // Only the second byte has a narrowed range; each later continuation byte may be anything
        // from 80 to BF.
        lower = 0x80;
        upper = 0xBF;
        codePoint = (codePoint << 6) | (byte & 0x3F);
        if (++seen == needed) {
            appendCodePoint(out, codePoint);
            codePoint = 0;
            needed = seen = 0;
        }
    }
    // A sequence cut off by the end of input adds a single U+FFFD, not one per byte.
    if (needed != 0)
        out.append(QChar::ReplacementCharacter);
    return out;
}

} // namespace quorvel

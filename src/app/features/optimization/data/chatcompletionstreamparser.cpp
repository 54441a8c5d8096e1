#include "chatcompletionstreamparser.h"

#include "deltacontentreader.h"

#include <cstring>

namespace quorvel {

namespace {

// Length of the white-space character that starts at `p` (at most `n` bytes), or 0. Covers the
// ASCII white space and the Unicode space separators, NEL and the byte order mark, as a text trim does.
int spaceAt(const unsigned char *p, qsizetype n)
{
    const unsigned char c = p[0];
    if (c == ' ' || (c >= 0x09 && c <= 0x0D))
        return 1;
    if (c < 0x80 || n < 2)
        return 0;
    if (c == 0xC2)
        return p[1] == 0x85 || p[1] == 0xA0 ? 2 : 0;
    if (n < 3)
        return 0;
    if (c == 0xE1)
        return p[1] == 0x9A && p[2] == 0x80 ? 3 : 0;
    if (c == 0xE2) {
        if (p[1] == 0x80)
            return (p[2] >= 0x80 && p[2] <= 0x8A) || p[2] == 0xA8 || p[2] == 0xA9 || p[2] == 0xAF ? 3 : 0;
        return p[1] == 0x81 && p[2] == 0x9F ? 3 : 0;
    }
    if (c == 0xE3)
        return p[1] == 0x80 && p[2] == 0x80 ? 3 : 0;
    if (c == 0xEF)
        return p[1] == 0xBB && p[2] == 0xBF ? 3 : 0;
    return 0;
}

// Same, for a white-space character that ends just before `end`.
int spaceBefore(const unsigned char *begin, const unsigned char *end)
{
    const unsigned char last = end[-1];
    if (last < 0x80) // every longer one ends with a continuation byte
        return last == ' ' || (last >= 0x09 && last <= 0x0D) ? 1 : 0;
    const qsizetype n = end - begin;
    for (int length = 2; length <= 3 && length <= n; ++length) {
        if (spaceAt(end - length, length) == length)
            return length;
    }
    return 0;
}

// Bytes that are certainly not part of white space at either end of a text.
bool isPlain(char c)
{
    return c > ' ' && c < '\x7F';
}

QByteArrayView trimmed(QByteArrayView text)
{
    // The usual case: a few plain spaces in front, no other white space at either end.
    qsizetype spaces = 0;
    while (spaces < text.size() && text[spaces] == ' ')
        ++spaces;
    text = text.sliced(spaces);
    if (text.isEmpty() || (isPlain(text.front()) && isPlain(text.back())))
        return text;
    auto *begin = reinterpret_cast<const unsigned char *>(text.data());
    auto *end = begin + text.size();
    while (begin < end) {
        const int length = spaceAt(begin, end - begin);
        if (length == 0)
            break;
        begin += length;
    }
    while (end > begin) {
        const int length = spaceBefore(begin, end);
        if (length == 0)
            break;
        end -= length;
    }
    return {reinterpret_cast<const char *>(begin), end - begin};
}

} // namespace

bool ChatCompletionStreamParser::feed(QByteArrayView chunk)
{
    if (done_ || chunk.isEmpty())
        return true;
    if (lineStart_ > 0 && lineStart_ == buffer_.size()) {
        buffer_.clear();
        lineStart_ = scanFrom_ = 0;
    }
    // The bytes are checked as they come (a character may be split between chunks); the lines are
    // cut from the bytes, which is the same since a line feed never occurs inside a UTF-8 character.
    // They are checked in the buffer, just copied and so still in the cache, and taken out again if bad.
    const qsizetype kept = buffer_.size();
    buffer_.append(chunk);
    if (!validator_.feed(QByteArrayView(buffer_).sliced(kept))) {
        buffer_.truncate(kept);
        return false;
    }
    return true;
}

// The content of `{"choices":[{"delta":{"content":"…"}}]}`; false when the payload has none. The
// quick scan answers for the usual payloads, the full parse for what it is not sure about.
bool ChatCompletionStreamParser::contentOf(QByteArrayView payload, QString &piece)
{
    switch (scanner_.scan(payload, piece)) {
    case DeltaContentScanner::Result::Piece:
        return true;
    case DeltaContentScanner::Result::NoPiece:
        return false;
    case DeltaContentScanner::Result::Unsure:
        break;
    }
    if (payload.size() > maxFullParseBytes)
        return false;
    return DeltaContentReader::read(payload, piece);
}

ChatCompletionStreamParser::Next ChatCompletionStreamParser::next(QString &piece)
{
    while (!done_) {
        const char *data = buffer_.constData();
        const auto *lineFeed = static_cast<const char *>(
            std::memchr(data + scanFrom_, '\n', std::size_t(buffer_.size() - scanFrom_)));
        if (!lineFeed) {
            // Keep only the unterminated rest; what was consumed is never copied again.
            buffer_.remove(0, lineStart_);
            lineStart_ = 0;
            scanFrom_ = buffer_.size();
            if (buffer_.size() > maxLineBytes) {
                buffer_.clear();
                scanFrom_ = 0;
                done_ = true;
                return Next::LineTooLong;
            }
            return Next::NeedMore;
        }
        const qsizetype end = lineFeed - data;
        const QByteArrayView line = trimmed(QByteArrayView(data + lineStart_, end - lineStart_));
        lineStart_ = scanFrom_ = end + 1;
        if (line.size() < 5 || std::memcmp(line.data(), "data:", 5) != 0)
            continue;
        const QByteArrayView payload = trimmed(line.sliced(5));
        if (payload == "[DONE]") {
            done_ = true;
            break;
        }
        if (contentOf(payload, piece))
            return Next::Piece;
    }
    buffer_.clear();
    lineStart_ = scanFrom_ = 0;
    return Next::Done;
}

bool ChatCompletionStreamParser::finish()
{
    if (done_)
        return true;
    return validator_.finish();
}

} // namespace quorvel

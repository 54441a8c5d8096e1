#include "chatcompletionstreamparser.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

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
    const qsizetype n = end - begin;
    for (int length = 1; length <= 3 && length <= n; ++length) {
        if (spaceAt(end - length, length) == length)
            return length;
    }
    return 0;
}

QByteArrayView trimmed(QByteArrayView text)
{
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

// Reads `{"choices":[{"delta":{"content":"…"}}]}` while the payload is parsed, without building a
// document: only the first choice's delta content is kept. A repeated key replaces what the earlier
// one gave, as it would in a parsed object.
class DeltaContentReader final : public nlohmann::json_sax<nlohmann::json> {
public:
    [[nodiscard]] bool found() const
    {
        return rootIsObject_ && firstChoiceIsObject_ && deltaIsObject_ && hasContent_;
    }
    [[nodiscard]] std::string &content() { return content_; }

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t &) override { return scalar(); }
    bool binary(binary_t &) override { return scalar(); }

    bool string(string_t &value) override
    {
        if (role() == Role::Content) {
            hasContent_ = !value.empty();
            content_ = std::move(value);
        }
        return true;
    }

    bool start_object(std::size_t) override
    {
        const Role role = this->role();
        switch (role) {
        case Role::Root:
            rootIsObject_ = true;
            stack_.push_back(Level::Root);
            break;
        case Role::FirstChoice:
            firstChoiceIsObject_ = true;
            stack_.push_back(Level::FirstChoice);
            break;
        case Role::Delta:
            deltaIsObject_ = true;
            stack_.push_back(Level::Delta);
            break;
        default:
            stack_.push_back(Level::Other);
            break;
        }
        return true;
    }

    bool start_array(std::size_t) override
    {
        stack_.push_back(role() == Role::Choices ? Level::Choices : Level::Other);
        elements_.push_back(0);
        return true;
    }

    bool key(string_t &name) override
    {
        switch (stack_.back()) {
        case Level::Root:
            key_ = name == "choices" ? Role::Choices : Role::None;
            break;
        case Level::FirstChoice:
            key_ = name == "delta" ? Role::Delta : Role::None;
            break;
        case Level::Delta:
            key_ = name == "content" ? Role::Content : Role::None;
            break;
        default:
            key_ = Role::None;
            break;
        }
        return true;
    }

    bool end_object() override
    {
        stack_.pop_back();
        return true;
    }

    bool end_array() override
    {
        stack_.pop_back();
        elements_.pop_back();
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    enum class Level : unsigned char { Root, Choices, FirstChoice, Delta, Other };
    enum class Role : unsigned char { None, Root, Choices, FirstChoice, Delta, Content };

    bool scalar()
    {
        (void)role();
        return true;
    }

    // The part the next value plays; a new value for a key forgets what the key's last value gave.
    Role role()
    {
        if (stack_.empty())
            return Role::Root;
        if (stack_.back() == Level::Choices || stack_.back() == Level::Other) {
            if (stack_.back() == Level::Other || elements_.empty())
                return Role::None;
            const bool first = elements_.back()++ == 0;
            return first ? Role::FirstChoice : Role::None;
        }
        const Role role = std::exchange(key_, Role::None);
        if (role == Role::Choices)
            firstChoiceIsObject_ = deltaIsObject_ = hasContent_ = false;
        else if (role == Role::Delta)
            deltaIsObject_ = hasContent_ = false;
        else if (role == Role::Content)
            hasContent_ = false;
        return role;
    }

    std::vector<Level> stack_;
    std::vector<int> elements_;
    Role key_ = Role::None;
    bool rootIsObject_ = false;
    bool firstChoiceIsObject_ = false;
    bool deltaIsObject_ = false;
    bool hasContent_ = false;
    std::string content_;
};

// The content of `{"choices":[{"delta":{"content":"…"}}]}`; false when the payload has none.
bool contentOf(QByteArrayView payload, QString &piece)
{
    DeltaContentReader reader;
    if (!nlohmann::json::sax_parse(payload.begin(), payload.end(), &reader) || !reader.found())
        return false;
    const std::string &text = reader.content();
    piece = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return true;
}

} // namespace

ChatCompletionStreamParser::ChatCompletionStreamParser()
    : validator_(QStringDecoder::Utf8)
{ }

bool ChatCompletionStreamParser::feed(QByteArrayView chunk)
{
    if (done_ || chunk.isEmpty())
        return true;
    // Decoding only checks the bytes (a character may be split between chunks); the lines are cut
    // from the bytes, which is the same since a line feed never occurs inside a UTF-8 character.
    // Slices keep the decoded text small and its buffer reused.
    for (qsizetype at = 0; at < chunk.size(); at += validationSlice) {
        const QByteArrayView slice = chunk.sliced(at, std::min(validationSlice, chunk.size() - at));
        const auto needed = std::size_t(validator_.requiredSpace(slice.size()));
        if (scratch_.size() < needed)
            scratch_.resize(needed);
        validator_.appendToBuffer(scratch_.data(), slice);
    }
    if (validator_.hasError())
        return false;
    if (lineStart_ > 0 && lineStart_ == buffer_.size()) {
        buffer_.clear();
        lineStart_ = scanFrom_ = 0;
    }
    buffer_.append(chunk);
    return true;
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
            return Next::NeedMore;
        }
        const qsizetype end = lineFeed - data;
        const QByteArrayView line = trimmed(QByteArrayView(data + lineStart_, end - lineStart_));
        lineStart_ = scanFrom_ = end + 1;
        if (!line.startsWith("data:"))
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
    // A character left incomplete by the last chunk is still pending in the decoder; a line feed
    // after it shows whether one is.
    if (scratch_.size() < std::size_t(validator_.requiredSpace(1)))
        scratch_.resize(std::size_t(validator_.requiredSpace(1)));
    validator_.appendToBuffer(scratch_.data(), "\n");
    return !validator_.hasError();
}

} // namespace quorvel

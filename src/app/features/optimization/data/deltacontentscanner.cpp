#include "deltacontentscanner.h"

#include "jsoncursor.h"

#include <cstring>

namespace quorvel {

namespace {

using Byte = JsonCursor::Byte;
using Text = JsonCursor::Text;

// Reads `{"choices":[{"delta":{"content":"…"}}]}` and checks everything around it. Each of the keys
// that lead to the content resets what its earlier value gave, so the last one counts, as in a
// parsed object.
class Scanner {
public:
    Scanner(const Byte *begin, const Byte *end)
        : json_(begin, end)
    { }

    // True when the whole payload is one well-formed JSON value.
    bool run()
    {
        json_.skipSpace();
        const bool read
            = json_.at('{') ? object([this](const Text &key) { return rootMember(key); }) : json_.value();
        return read && finish();
    }

    // The same for a payload whose bytes up to `deltaValue` equal those of one that reached the
    // first choice's delta there: the JSON before is the same, and so is where it stands.
    bool resume(const Byte *deltaValue)
    {
        json_.moveTo(deltaValue);
        json_.skipSpace();
        return delta() && restOfObject([this](const Text &key) { return choiceMember(key); })
            && restOfChoices() && restOfObject([this](const Text &key) { return rootMember(key); })
            && finish();
    }

    [[nodiscard]] bool hasContent() const { return hasContent_; }
    [[nodiscard]] const Text &content() const { return content_; }
    // Where the value of the first choice's first delta began, if one was reached.
    [[nodiscard]] const Byte *deltaValue() const { return deltaValue_; }

private:
    bool finish()
    {
        json_.skipSpace();
        return json_.atEnd();
    }

    // An object at its brace; `member` reads each value after its name.
    template <typename Member> bool object(Member member)
    {
        json_.step();
        json_.skipSpace();
        if (json_.at('}')) {
            json_.step();
            return true;
        }
        Text key;
        return json_.name(key) && member(key) && restOfObject(member);
    }

    // The members after one member's value, and the closing brace.
    template <typename Member> bool restOfObject(Member member)
    {
        for (;;) {
            json_.skipSpace();
            if (json_.at('}')) {
                json_.step();
                return true;
            }
            if (!json_.at(','))
                return false;
            json_.step();
            json_.skipSpace();
            Text key;
            if (!json_.name(key) || !member(key))
                return false;
        }
    }

    bool rootMember(const Text &key)
    {
        if (!JsonCursor::spells(key, "choices"))
            return json_.value();
        hasContent_ = false;
        if (!json_.at('['))
            return json_.value();
        json_.step();
        json_.skipSpace();
        if (json_.at(']')) {
            json_.step();
            return true;
        }
        const bool first
            = json_.at('{') ? object([this](const Text &key) { return choiceMember(key); }) : json_.value();
        return first && restOfChoices();
    }

    // The choices after the first, and the closing bracket.
    bool restOfChoices()
    {
        for (;;) {
            json_.skipSpace();
            if (json_.at(']')) {
                json_.step();
                return true;
            }
            if (!json_.at(','))
                return false;
            json_.step();
            json_.skipSpace();
            if (!json_.value())
                return false;
        }
    }

    bool choiceMember(const Text &key)
    {
        if (!JsonCursor::spells(key, "delta"))
            return json_.value();
        if (!deltaValue_)
            deltaValue_ = json_.position();
        return delta();
    }

    bool delta()
    {
        hasContent_ = false;
        return json_.at('{') ? object([this](const Text &key) { return deltaMember(key); }) : json_.value();
    }

    bool deltaMember(const Text &key)
    {
        if (!JsonCursor::spells(key, "content"))
            return json_.value();
        hasContent_ = false;
        if (!json_.at('"'))
            return json_.value();
        if (!json_.string(content_))
            return false;
        hasContent_ = !content_.isEmpty();
        return true;
    }

    JsonCursor json_;
    Text content_;
    const Byte *deltaValue_ = nullptr;
    bool hasContent_ = false;
};

} // namespace

DeltaContentScanner::Result DeltaContentScanner::scan(QByteArrayView payload, QString &piece)
{
    const auto *begin = reinterpret_cast<const Byte *>(payload.data());
    const auto size = std::size_t(payload.size());
    Scanner scanner(begin, begin + size);
    const std::size_t known = knownStart_.size();
    const bool read = known > 0 && known < size && std::memcmp(begin, knownStart_.data(), known) == 0
        ? scanner.resume(begin + known)
        : scanner.run();
    if (scanner.deltaValue())
        knownStart_.assign(payload.data(), std::size_t(scanner.deltaValue() - begin));
    if (!read)
        return Result::Unsure;
    if (!scanner.hasContent())
        return Result::NoPiece;
    const Text &text = scanner.content();
    // UTF-16 never needs more units than UTF-8 or an escape has bytes. A piece the caller still
    // shares is replaced rather than copied on resize; its own buffer is reused.
    if (!piece.isDetached())
        piece = QString();
    piece.resize(text.end - text.begin);
    auto *out = reinterpret_cast<char16_t *>(piece.data());
    piece.resize(JsonCursor::decode(text, out) - out);
    // As QString::fromUtf8 does, a leading byte order mark is not part of the text.
    if (!piece.isEmpty() && piece.front() == QChar(0xFEFF))
        piece.remove(0, 1);
    return Result::Piece;
}

} // namespace quorvel

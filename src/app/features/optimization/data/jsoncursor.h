#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace quorvel {

/// @brief Walks JSON text token by token, as strictly as nlohmann's parser reads it.
///
/// Every step checks what it passes over and returns false at the first byte that is not what a
/// well-formed document has there, including a number that overflows a double. It builds nothing:
/// a string is handed back as the raw bytes between its quotes. The text must be valid UTF-8.
class JsonCursor {
public:
    using Byte = unsigned char;

    /// The raw bytes between a checked string's quotes.
    struct Text {
        const Byte *begin = nullptr;
        const Byte *end = nullptr;
        bool escaped = false;

        [[nodiscard]] bool isEmpty() const { return begin == end; }
    };

    JsonCursor(const Byte *begin, const Byte *end)
        : p_(begin)
        , end_(end)
    { }

    [[nodiscard]] const Byte *position() const { return p_; }
    [[nodiscard]] bool atEnd() const { return p_ == end_; }
    [[nodiscard]] bool at(Byte c) const { return p_ < end_ && *p_ == c; }

    /// Passes the byte under the cursor, which the caller has looked at.
    void step() { ++p_; }

    /// Continues at `position`, further on in the same text.
    void moveTo(const Byte *position) { p_ = position; }

    void skipSpace()
    {
        // Usually there is none, and every white-space byte is at most ' '.
        while (p_ < end_ && *p_ <= ' ' && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r'))
            ++p_;
    }

    /// A string at its opening quote.
    [[nodiscard]] bool string(Text &text);

    /// A member's name and colon, and the white space up to its value.
    [[nodiscard]] bool name(Text &key);

    /// Any value, only checked and passed over.
    [[nodiscard]] bool value();

    /// Writes a checked string's text as UTF-16 at `out`, at most one unit per byte; returns the end.
    static char16_t *decode(const Text &text, char16_t *out);

    /// Whether a checked string spells `word` (ASCII). A literal word makes the usual case inline.
    template <std::size_t N> [[nodiscard]] static bool spells(const Text &text, const char (&word)[N])
    {
        constexpr std::size_t length = N - 1;
        if (text.escaped)
            return spellsEscaped(text, std::string_view(word, length));
        return std::size_t(text.end - text.begin) == length && std::memcmp(text.begin, word, length) == 0;
    }

private:
    static bool spellsEscaped(const Text &text, std::string_view word);

    bool escape();
    bool number();
    bool digits();
    // A literal (true, false, null), compared inline.
    template <std::size_t N> bool word(const char (&text)[N])
    {
        constexpr std::size_t length = N - 1;
        if (std::size_t(end_ - p_) < length || std::memcmp(p_, text, length) != 0)
            return false;
        p_ += length;
        return true;
    }
    bool nestedValue();

    const Byte *p_;
    const Byte *const end_;
};

} // namespace quorvel

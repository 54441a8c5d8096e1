#pragma once

#include <QByteArrayView>

namespace quorvel {

/// @brief Checks that a byte stream fed in pieces is UTF-8, without decoding it.
///
/// Judges exactly as QStringDecoder does, also in when: a character's bytes are checked one by
/// one as they come, its value (overlong forms, surrogates, beyond U+10FFFF) once it is complete,
/// which may be in the next piece. Runs of ASCII are skipped many bytes at a time.
class Utf8Validator {
public:
    /// Checks the next bytes. False once any byte so far was not UTF-8, and from then on.
    [[nodiscard]] bool feed(QByteArrayView bytes);

    /// At the end of the stream: false when it was not UTF-8 or stopped inside a character.
    [[nodiscard]] bool finish() const { return !failed_ && missing_ == 0; }

    [[nodiscard]] bool hasError() const { return failed_; }

private:
    bool fail()
    {
        failed_ = true;
        return false;
    }

    char32_t code_ = 0; // bits of the character read so far
    char32_t least_ = 0; // smallest value its length may encode
    int missing_ = 0; // continuation bytes still to come
    bool failed_ = false;
};

} // namespace quorvel

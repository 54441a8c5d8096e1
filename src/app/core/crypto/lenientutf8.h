#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

/// Decodes UTF-8, replacing each maximal ill-formed subpart with one U+FFFD (the Unicode and
/// WHATWG practice). QString::fromUtf8 instead emits one U+FFFD per byte of a truncated sequence.
[[nodiscard]] QString decodeUtf8Lenient(const QByteArray &bytes);

} // namespace quorvel

#pragma once

#include "boxtypes.h"

#include <QByteArray>

#include <optional>

/// The frame codec of the box file format: pure functions, no I/O.
namespace quorvel::detail {

inline constexpr quint32 kMinFrameLength = 8;
inline constexpr int kMaxTextKeyBytes = 255;

enum class KeyKind : quint8 { integer = 0, text = 1 };
enum class ValueType : quint8 { null = 0, integer = 1, floating = 2, boolean = 3, text = 4 };

/// Appends the frame that sets `key` to `value`, or the deletion frame of `key` when `value` is null,
/// to `out` and returns its length. Throws BoxError when the key or the frame does not fit the format.
quint32 appendFrame(QByteArray &out, const BoxKey &key, const BoxValue *value);

/// The content of one frame whose length and checksum were already checked.
struct DecodedFrame {
    BoxKey key;
    std::optional<BoxValue> value; ///< absent for a deletion frame
};

/// Decodes a whole frame (`length` bytes, checksum included). Throws BoxError for a key kind other than 0
/// or 1 ("Unsupported key type. Frame might be corrupted."), a value type the application does not store,
/// or a key or value that runs past the frame.
[[nodiscard]] DecodedFrame decodeFrame(const char *frame, quint32 length);

/// zlib's CRC-32 over `size` bytes.
[[nodiscard]] quint32 checksum(const char *data, quint32 size);

[[nodiscard]] quint32 readU32(const char *data);

/// The integer an integer value comes back as after its round trip through a double (saturating).
[[nodiscard]] qint64 integerFromDouble(double value);
[[nodiscard]] inline qint64 storedInteger(qint64 value)
{
    return integerFromDouble(static_cast<double>(value));
}

} // namespace quorvel::detail

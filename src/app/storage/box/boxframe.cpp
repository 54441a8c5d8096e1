/*
 * Encodes and decodes the frames of the box file format, with every number in little-endian order.
 * appendFrame first writes a placeholder length, then the key and an optional typed value. It then
 * fills in the length and appends a CRC-32 taken over the length field and the content.
 * decodeFrame expects its caller to have already checked the length and the checksum, and walks
 * the content with FieldReader, which throws BoxError as soon as a field would run past the frame.
 * Integer values are stored as doubles, so integerFromDouble clamps them back into the qint64
 * range.
 */
#include "boxframe.h"

#include <QtEndian>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace quorvel {

QString boxKeyToString(const BoxKey &key)
{
    if (const auto *number = std::get_if<quint32>(&key))
        return QString::number(*number);
    // Text keys are quoted, so the text key "5" and the integer key 5 print differently in
    // messages.
    return u'"' + std::get<QString>(key) + u'"';
}

namespace detail {

namespace {

void appendU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendDouble(QByteArray &out, double value)
{
    quint64 bits;
    // The double's bits are copied as they are through memcpy rather than converted, so NaNs and
    // signed zeros keep their exact pattern.
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    out.append(bytes, 8);
}

[[noreturn]] void malformed()
{
    throw BoxError(QStringLiteral("Malformed frame. Frame might be corrupted."));
}

/// Reads the fields of a frame's content (the bytes between the length field and the checksum).
class FieldReader {
public:
    FieldReader(const char *data, quint32 size)
        : data_(data)
        , size_(size)
    { }

    [[nodiscard]] bool atEnd() const { return pos_ == size_; }
    quint8 u8()
    {
        need(1);
        return static_cast<quint8>(data_[pos_++]);
    }
    quint32 u32()
    {
        need(4);
        const quint32 value = readU32(data_ + pos_);
        pos_ += 4;
        return value;
    }
    double f64()
    {
        need(8);
        const quint64 bits = qFromLittleEndian<quint64>(data_ + pos_);
        pos_ += 8;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    QString utf8(quint32 count)
    {
        need(count);
        QString text = QString::fromUtf8(data_ + pos_, static_cast<qsizetype>(count));
        pos_ += count;
        return text;
    }

private:
    void need(quint32 count) const
    {
        // The check compares against the remaining bytes rather than computing pos_ + count, so a
        // huge count read from a corrupted frame cannot wrap around; pos_ never exceeds size_.
        if (count > size_ - pos_)
            malformed();
    }

    const char *data_;
    quint32 size_;
    quint32 pos_ = 0;
};

} // namespace

quint32 readU32(const char *data)
{
    return qFromLittleEndian<quint32>(data);
}

quint32 checksum(const char *data, quint32 size)
{
    return static_cast<quint32>(
        crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef *>(data), static_cast<uInt>(size)));
}

qint64 integerFromDouble(double value)
{
    // 2^63 is the first double above the int64 range; -2^63 is exactly representable.
    constexpr double limit = 9223372036854775808.0;
    // For example, +infinity and 2^63 itself give INT64_MAX, and -infinity gives INT64_MIN;
    // storedInteger(INT64_MAX) rounds to the double 2^63 and so saturates here instead of
    // overflowing the cast.
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value < -limit)
        return std::numeric_limits<qint64>::min();
    // In range, the cast truncates toward zero: -2.5 would give -2.
    return static_cast<qint64>(value);
}

quint32 appendFrame(QByteArray &out, const BoxKey &key, const BoxValue *value)
{
    const qsizetype start = out.size();
    appendU32(out, 0); // the length, filled in below

    if (const auto *number = std::get_if<quint32>(&key)) {
        out.append(char(KeyKind::integer));
        appendU32(out, *number);
    } else {
        const QByteArray text = std::get<QString>(key).toUtf8();
        if (text.size() > kMaxTextKeyBytes) {
            // Rolling `out` back to `start` leaves it holding only whole frames, so a caller
            // building several frames in one buffer never keeps a partial one.
            out.truncate(start);
            throw BoxError(QStringLiteral("Text keys can be at most 255 bytes long in UTF-8: %1")
                               .arg(boxKeyToString(key)));
        }
        out.append(char(KeyKind::text));
        out.append(char(quint8(text.size())));
        out.append(text);
    }

    // A null value writes no type byte at all; decodeFrame reads that absence as a deletion.
    if (value) {
        std::visit(
            [&out](const auto &v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                    out.append(char(ValueType::null));
                } else if constexpr (std::is_same_v<V, qint64>) {
                    out.append(char(ValueType::integer));
                    // Integers go through a double, so magnitudes beyond 2^53 come back rounded;
                    // storedInteger gives the value a reader will see.
                    appendDouble(out, static_cast<double>(v));
                } else if constexpr (std::is_same_v<V, double>) {
                    out.append(char(ValueType::floating));
                    appendDouble(out, v);
                } else if constexpr (std::is_same_v<V, bool>) {
                    out.append(char(ValueType::boolean));
                    out.append(char(v ? 1 : 0));
                } else {
                    const QByteArray text = v.toUtf8();
                    out.append(char(ValueType::text));
                    appendU32(out, static_cast<quint32>(text.size()));
                    out.append(text);
                }
            },
            *value);
    }

    // The added 4 bytes are the checksum still to come. For example, integer key 7 with a null
    // value has 4 length + 1 kind + 4 key + 1 type = 10 bytes so far, so the length is 14.
    const qint64 length = out.size() - start + 4;
    if (length > qint64(std::numeric_limits<quint32>::max())) {
        out.truncate(start);
        throw BoxError(
            QStringLiteral("The value of %1 is too large for a box frame.").arg(boxKeyToString(key)));
    }
    qToLittleEndian(static_cast<quint32>(length), out.data() + start);
    // The CRC covers the length field and the content but not itself, which is length - 4 bytes
    // starting at `start`.
    appendU32(out, checksum(out.constData() + start, static_cast<quint32>(length - 4)));
    return static_cast<quint32>(length);
}

DecodedFrame decodeFrame(const char *frame, quint32 length)
{
    // The reader skips the 4-byte length at the front and the 4-byte checksum at the end, so only
    // key and value fields remain to be read.
    FieldReader reader(frame + 4, length - 8);
    DecodedFrame decoded;
    switch (reader.u8()) {
    case quint8(KeyKind::integer):
        decoded.key = reader.u32();
        break;
    case quint8(KeyKind::text):
        // A text key is one length byte followed by that many UTF-8 bytes, which is where the
        // limit of 255 comes from.
        decoded.key = reader.utf8(reader.u8());
        break;
    default:
        throw BoxError(QStringLiteral("Unsupported key type. Frame might be corrupted."));
    }
    if (reader.atEnd())
        return decoded; // a deletion frame

    // Trailing bytes after a value are ignored, as the format's reference reader does.
    const quint8 type = reader.u8();
    switch (type) {
    case quint8(ValueType::null):
        decoded.value = BoxValue {};
        break;
    case quint8(ValueType::integer): {
        const double number = reader.f64();
        // A NaN or an infinite double cannot have come from a stored integer, so it marks the
        // frame as malformed instead of being clamped.
        if (!std::isfinite(number))
            malformed();
        decoded.value = integerFromDouble(number);
        break;
    }
    case quint8(ValueType::floating):
        decoded.value = reader.f64();
        break;
    case quint8(ValueType::boolean):
        // Any nonzero byte reads as true, although appendFrame only ever writes 0 or 1.
        decoded.value = reader.u8() != 0;
        break;
    case quint8(ValueType::text):
        decoded.value = reader.utf8(reader.u32());
        break;
    default:
        throw BoxError(QStringLiteral("Unsupported value type %1. Frame might be corrupted.").arg(type));
    }
    return decoded;
}

} // namespace detail
} // namespace quorvel

#include "boxtestsupport.h"

#include <QtEndian>

#include <zlib.h>

namespace quorvel::test {

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray handFrame(const QByteArray &keyAndValue)
{
    QByteArray frame = le32(quint32(keyAndValue.size() + 8)) + keyAndValue;
    const auto crc = crc32(0, reinterpret_cast<const Bytef *>(frame.constData()), uInt(frame.size()));
    return frame + le32(quint32(crc));
}

} // namespace quorvel::test

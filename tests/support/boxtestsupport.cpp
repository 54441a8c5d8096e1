/*
 * Counts the box store's recovery warnings through a process-wide Qt message handler that passes
 * every other message on to the handler it replaced, and builds frames and little-endian numbers
 * by hand.
 */
#include "boxtestsupport.h"

#include <QtEndian>

#include <zlib.h>

namespace quorvel::test {

namespace {

QtMessageHandler previousHandler = nullptr;
int recoveries = 0;

void countRecoveries(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message == QLatin1String("Recovering corrupted box."))
        ++recoveries;
    else if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

RecoveryCounter::RecoveryCounter()
{
    recoveries = 0;
    previousHandler = qInstallMessageHandler(countRecoveries);
}

RecoveryCounter::~RecoveryCounter()
{
    qInstallMessageHandler(previousHandler);
}

int RecoveryCounter::count() const
{
    return recoveries;
}

QByteArray le32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray handFrame(const QByteArray &keyAndValue)
{
    // The length field counts the whole frame, including itself and the trailing checksum, so 10
    // bytes of key and value give 18. The CRC covers the length field and the payload.
    QByteArray frame = le32(quint32(keyAndValue.size() + 8)) + keyAndValue;
    const auto crc = crc32(0, reinterpret_cast<const Bytef *>(frame.constData()), uInt(frame.size()));
    return frame + le32(quint32(crc));
}

} // namespace quorvel::test

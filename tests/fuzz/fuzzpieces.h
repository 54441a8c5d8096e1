#pragma once

#include <QByteArrayView>

#include <cstddef>
#include <cstdint>

// Hands a fuzz input to `take` in pieces of 1 to 64 bytes (the first byte chooses), as a server
// might send them, until the input ends or `take` returns false.
template <typename Take> void feedInPieces(const std::uint8_t *data, std::size_t size, Take take)
{
    if (size == 0)
        return;
    const std::size_t step = 1 + data[0] % 64;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    for (std::size_t left = size - 1; left > 0;) {
        const std::size_t n = left < step ? left : step;
        if (!take(QByteArrayView(bytes, qsizetype(n))))
            return;
        bytes += n;
        left -= n;
    }
}

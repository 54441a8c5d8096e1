// A backup file as the import reads it: parse, then the records and selections.
#include "exportdata.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const QByteArray text(reinterpret_cast<const char *>(data), qsizetype(size));
        (void)quorvel::ExportData::fromJson(quorvel::ExportData::parse(text));
    } catch (const std::exception &) {
        // Refusing a bad file is the expected outcome; only crashes and hangs are findings.
    }
    return 0;
}

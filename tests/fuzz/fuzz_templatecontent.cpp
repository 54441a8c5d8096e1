// A template's stored content (its list of role messages), and writing it back.
#include "data/templatecontent.h"

#include <cstddef>
#include <cstdint>
#include <exception>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    try {
        const QString content = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
        (void)quorvel::TemplateContent::encode(quorvel::TemplateContent::parse(content));
    } catch (const std::exception &) { }
    return 0;
}

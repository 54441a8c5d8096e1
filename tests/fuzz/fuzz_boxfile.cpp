// A box file as a box opens it: every frame up to the first bad one is read, the rest is cut off.
#include "boxfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir dir;
    const QString name = QStringLiteral("fuzz");
    const quorvel::detail::BoxPaths paths = quorvel::detail::BoxPaths::of(dir.path(), name);
    QFile::remove(paths.compaction);
    {
        QFile file(paths.log);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    const std::shared_ptr<quorvel::detail::OpenOutcome> outcome
        = quorvel::detail::BoxFile::open(dir.path(), name);
    if (outcome->file)
        outcome->file->close();
    return 0;
}

/*
 * Writes picture bytes to a path through the shared FileService and turns any std::exception from
 * it into false.
 */
#include "imagerepository.h"

#include "platform/platformservices.h"

#include <QtDebug>

namespace quorvel {

ImageRepository::ImageRepository(std::shared_ptr<FileService> files)
    : files_(std::move(files))
{ }

bool ImageRepository::saveImage(const QByteArray &bytes, const QString &path)
{
    // Empty bytes or an empty path give false before the file is touched.
    if (bytes.isEmpty() || path.isEmpty())
        return false;
    try {
        files_->writeAll(path, bytes);
        return true;
    } catch (const std::exception &e) {
        qDebug().noquote() << "Cannot save the picture:" << e.what();
        return false;
    }
}

} // namespace quorvel

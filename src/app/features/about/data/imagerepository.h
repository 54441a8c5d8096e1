#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace quorvel {

class FileService;

/// @brief Stores picture bytes in a file the user chose. Has no state of its own.
class ImageRepository {
public:
    explicit ImageRepository(std::shared_ptr<FileService> files);

    /// True when the whole picture reached the file; any failure gives false.
    [[nodiscard]] bool saveImage(const QByteArray &bytes, const QString &path);

private:
    std::shared_ptr<FileService> files_;
};

} // namespace quorvel

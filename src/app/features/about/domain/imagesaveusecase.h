#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace quorvel {

class ImageRepository;
class ImageSavePicker;

/// @brief Saves a picture of the application's resources where the user chooses: a save dialog
/// opens in the pictures folder with "qr_code_<milliseconds>.png" proposed.
class ImageSaveUseCase {
public:
    enum class Outcome { saved, cancelled, failed };

    /// Milliseconds since the epoch, for the proposed name.
    using Clock = std::function<qint64()>;

    ImageSaveUseCase(std::shared_ptr<ImageRepository> repository, std::shared_ptr<ImageSavePicker> picker,
        QString assetPath, QString picturesFolder, Clock clock = {});

    /// Never fails: an unreadable asset or an unwritable file is `failed`.
    [[nodiscard]] QCoro::Task<Outcome> saveAssetImage();

    [[nodiscard]] QString proposedFileName() const;

private:
    static QCoro::Task<Outcome> run(std::shared_ptr<ImageRepository> repository,
        std::shared_ptr<ImageSavePicker> picker, QString assetPath, QString folder, QString fileName);

    std::shared_ptr<ImageRepository> repository_;
    std::shared_ptr<ImageSavePicker> picker_;
    QString assetPath_;
    QString picturesFolder_;
    Clock clock_;
};

} // namespace quorvel

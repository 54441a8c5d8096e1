/*
 * Reads the picture from the resources, asks the picker for a target file and hands the bytes to
 * the repository, reducing every failure to an Outcome. saveAssetImage fixes the proposed name
 * from the clock at the moment of the call and passes copies of all members to the static run, so
 * the coroutine frame keeps its own repository, picker and strings.
 */
#include "imagesaveusecase.h"

#include "imagerepository.h"
#include "imagesavepicker.h"

#include <QDateTime>
#include <QFile>

namespace quorvel {

ImageSaveUseCase::ImageSaveUseCase(std::shared_ptr<ImageRepository> repository,
    std::shared_ptr<ImageSavePicker> picker, QString assetPath, QString picturesFolder, Clock clock)
    : repository_(std::move(repository))
    , picker_(std::move(picker))
    , assetPath_(std::move(assetPath))
    , picturesFolder_(std::move(picturesFolder))
    , clock_(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{ }

QString ImageSaveUseCase::proposedFileName() const
{
    // A clock that returns 42 gives qr_code_42.png.
    return QStringLiteral("qr_code_%1.png").arg(clock_());
}

QCoro::Task<ImageSaveUseCase::Outcome> ImageSaveUseCase::saveAssetImage()
{
    return run(repository_, picker_, assetPath_, picturesFolder_, proposedFileName());
}

QCoro::Task<ImageSaveUseCase::Outcome> ImageSaveUseCase::run(std::shared_ptr<ImageRepository> repository,
    std::shared_ptr<ImageSavePicker> picker, QString assetPath, QString folder, QString fileName)
{
    QByteArray bytes;
    {
        QFile asset(assetPath);
        if (asset.open(QIODevice::ReadOnly))
            bytes = asset.readAll();
    }
    // An unreadable or empty asset fails before any dialog opens.
    if (bytes.isEmpty())
        co_return Outcome::failed;
    std::optional<QString> path;
    try {
        QCoro::Task<std::optional<QString>> choice = picker->pickSaveFile(folder, fileName);
        path = co_await choice;
    } catch (...) {
        co_return Outcome::failed;
    }
    // No path, or an empty one, counts as the user cancelling.
    if (!path || path->isEmpty())
        co_return Outcome::cancelled;
    co_return repository->saveImage(bytes, *path) ? Outcome::saved : Outcome::failed;
}

} // namespace quorvel

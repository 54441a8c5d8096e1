#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace quorvel {

/// @brief Where to save a picture: the user's choice of a file, starting in `folder` with the
/// name `fileName` proposed. No value when the user cancels.
class ImageSavePicker {
public:
    virtual ~ImageSavePicker() = default;
    virtual QCoro::Task<std::optional<QString>> pickSaveFile(QString folder, QString fileName) = 0;
};

} // namespace quorvel

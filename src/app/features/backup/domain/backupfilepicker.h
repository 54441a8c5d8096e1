#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace quorvel {

/// @brief The two choices a backup needs from the user: a folder to export to and one ".json" file
/// to import. Either gives no value when the user cancels.
class BackupFilePicker {
public:
    virtual ~BackupFilePicker() = default;
    virtual QCoro::Task<std::optional<QString>> pickDirectory() = 0;
    virtual QCoro::Task<std::optional<QString>> pickJsonFile() = 0;
};

} // namespace quorvel

#pragma once

#include "transferprogress.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace quorvel {

class BackupFilePicker;
class DatabaseEvents;
class DataTransferRepository;
class FileService;

/// @brief The export and import flows: the backup's text, the user's choice of folder or file, and
/// the file itself.
class DataTransferUseCases {
public:
    /// The local date and time the file name is made of.
    using LocalClock = std::function<QDateTime()>;

    /// `events` (may be null) hears of every import that merged.
    DataTransferUseCases(std::shared_ptr<DataTransferRepository> repository,
        std::shared_ptr<BackupFilePicker> picker, std::shared_ptr<FileService> files, LocalClock clock = {},
        std::shared_ptr<DatabaseEvents> events = {});

    /// Builds the backup text first (the data as it is now), then asks for a folder and writes the
    /// file "quorvel_backup_<date>_<time>.json" there, replacing one of that name. False when the
    /// user cancelled the folder choice (nothing is written). The file appears whole or not at all.
    [[nodiscard]] QCoro::Task<bool> exportData(std::shared_ptr<TransferProgress> progress = {}) const;

    /// Asks for one ".json" file, reads it and merges it, then announces that the data was
    /// replaced. False when the user cancelled.
    [[nodiscard]] QCoro::Task<bool> importData(std::shared_ptr<TransferProgress> progress = {}) const;

private:
    struct Parts {
        std::shared_ptr<DataTransferRepository> repository;
        std::shared_ptr<BackupFilePicker> picker;
        std::shared_ptr<FileService> files;
        LocalClock clock;
        std::shared_ptr<DatabaseEvents> events;
    };

    static QCoro::Task<bool> exportTask(Parts parts, std::shared_ptr<TransferProgress> progress);
    static QCoro::Task<bool> importTask(Parts parts, std::shared_ptr<TransferProgress> progress);
    /// "quorvel_backup_" + year-MM-dd + "_" + HHmmss + ".json" of the clock's local time.
    [[nodiscard]] static QString _generateFileName(const LocalClock &clock);

    Parts parts_;
};

} // namespace quorvel

#pragma once

#include "exportdata.h"
#include "transferprogress.h"

#include <QByteArray>
#include <QCoroTask>

#include <functional>
#include <memory>

namespace quorvel {

class AppDatabase;
class SettingsRepository;

/// @brief Turns the database and the three remembered selections into a backup and merges a
/// backup back in.
///
/// One export or one import is a single job on the database worker inside one transaction, which
/// writes or parses the JSON text record by record (memory holds the text and one record), so the
/// UI thread only coordinates. An import either merges the whole file (records and selections) or
/// changes nothing.
class DataTransferRepository {
public:
    using Clock = std::function<qint64()>;

    /// `clock` gives the export time in milliseconds since the epoch. `sizeLimit`: the largest
    /// backup written, the most an import reads (smaller in tests).
    DataTransferRepository(std::shared_ptr<AppDatabase> database,
        std::shared_ptr<SettingsRepository> settings, Clock clock = {}, qint64 sizeLimit = -1);

    /// Every API configuration and template in table order, every history record newest first, the
    /// three selections, format version 1, app version "1.0.0" and the current time.
    [[nodiscard]] QCoro::Task<ExportData> buildExportData(
        std::shared_ptr<TransferProgress> progress = {}) const;

    /// The backup file's text (UTF-8, two-space indentation) of buildExportData(). Fails with
    /// BackupTooLargeError, before anything is written, when an import would refuse the text.
    [[nodiscard]] QCoro::Task<QByteArray> exportToJson(std::shared_ptr<TransferProgress> progress = {}) const;

    /// Parses `text` and merges it by record id: new ids are added, existing ones overwritten;
    /// then the selections present in the file are stored or cleared.
    /// Fails with BackupFormatError when the text is not a backup at all (not UTF-8, not JSON,
    /// no "version" or "data"); with BackupDataError, a database or a box error otherwise. After
    /// any failure the database and the selections are as they were.
    [[nodiscard]] QCoro::Task<void> importFromJson(
        QByteArray text, std::shared_ptr<TransferProgress> progress = {}) const;

private:
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<SettingsRepository> settings_;
    Clock clock_;
    qint64 sizeLimit_;
};

} // namespace quorvel

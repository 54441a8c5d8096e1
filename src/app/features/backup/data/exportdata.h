#pragma once

#include "error/appexception.h"
#include "transferprogress.h"

#include <nlohmann/json.hpp>
#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

/// @brief A backup that cannot be read at all: not UTF-8, not JSON, or without "version" or "data".
class BackupFormatError : public AppException {
public:
    using AppException::AppException;
};

/// @brief A readable backup with a member of the wrong type or a record that lacks a required key.
class BackupDataError : public AppException {
public:
    using AppException::AppException;
};

/// The settings keys of a backup, in the order they are written.
namespace BackupSettingsKeys {
inline constexpr const char *selectedApiConfigId = "selectedApiConfigId";
inline constexpr const char *selectedUserTemplateId = "selectedUserTemplateId";
inline constexpr const char *selectedSystemTemplateId = "selectedSystemTemplateId";
} // namespace BackupSettingsKeys

/// @brief An export larger than an import may read.
class BackupTooLargeError : public AppException {
public:
    using AppException::AppException;
};

/// @brief The three remembered selections of a backup: a key maps to an id or to null (no selection);
/// an absent key leaves that selection alone on import. Keeps the order keys were added in.
class BackupSelections {
public:
    void set(const QString &key, std::optional<QString> id);
    /// Absent: the key is not in the backup; present with no value: null.
    [[nodiscard]] std::optional<std::optional<QString>> find(const QString &key) const;
    [[nodiscard]] const QList<std::pair<QString, std::optional<QString>>> &entries() const
    {
        return entries_;
    }
    [[nodiscard]] bool isEmpty() const { return entries_.isEmpty(); }

    bool operator==(const BackupSelections &) const = default;

private:
    QList<std::pair<QString, std::optional<QString>>> entries_;
};

/// @brief Writes a backup's text record by record as the records arrive, so that no record is held
/// longer than it takes to write it: a large backup is held once, as its text. The same text as
/// `ExportData::toJson().dump(2)`.
class BackupTextWriter {
public:
    /// The text may not grow beyond `maxBytes` (what an import reads): add() and finish() then
    /// throw BackupTooLargeError, whose message says so.
    BackupTextWriter(qint64 version, const QString &appVersion, qint64 exportedAt, qint64 maxBytes);

    /// One record of the list `list` ("apiConfigs", "templates" or "histories", in that order),
    /// its keys written in the column order of its table.
    void add(std::string_view list, nlohmann::json record);
    /// The whole text, with the selections at the end.
    [[nodiscard]] QByteArray finish(const BackupSelections &settings);

private:
    void checkSize() const;
    // Ends the open list and opens the next ones (empty so far) up to `list`.
    void openUpTo(int list);

    QByteArray out_;
    qint64 maxBytes_;
    int open_ = -1;
    bool empty_ = true;
};

/// @brief The content of one backup file: format version, app version, export time, the rows of the
/// three tables as JSON maps and the three selections.
///
/// Record maps are plain (key-sorted) JSON objects; toJson() writes every record's keys in the column
/// order of its table, so the file lists them as the format describes.
struct ExportData {
    static constexpr qint64 currentVersion = 1;

    qint64 version = currentVersion;
    QString appVersion = QStringLiteral("1.0.0");
    qint64 exportedAt = 0;
    std::vector<nlohmann::json> apiConfigs;
    std::vector<nlohmann::json> templates;
    std::vector<nlohmann::json> histories;
    BackupSelections settings;

    /// The file's top-level object, keys in the written order.
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    /// The same text as `toJson().dump(2)`, written record by record: each record is released once
    /// it is written, so a large backup is never held twice. `progress` follows the records.
    [[nodiscard]] static QByteArray writeIndented(ExportData data, const ProgressSpan &progress);

    /// Reads a parsed backup. Throws BackupFormatError when "version" or "data" is missing and
    /// BackupDataError for a member of the wrong type (also for a top level that is not an object).
    /// Takes the document by value so large record lists are moved, not copied.
    [[nodiscard]] static ExportData fromJson(nlohmann::json json);

    /// Parses backup text: invalid UTF-8 or invalid JSON is a BackupFormatError.
    [[nodiscard]] static nlohmann::json parse(const QByteArray &text);
};

} // namespace quorvel

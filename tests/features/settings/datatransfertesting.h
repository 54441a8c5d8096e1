/*
 * Test support for backup export and import. TransferFixture opens a settings box in the same
 * temporary folder as the inherited database, builds the settings and data transfer repositories
 * on them, and gives the repository the inherited now value as its clock. Tests seed rows with
 * insert and the row builders, set selections with select, then compare stored() snapshots taken
 * before and after exportText or importFailure. Snapshots sort each table by id, so equality does
 * not depend on the order of writes.
 */
#pragma once

// A database file and a settings box in one temporary folder, with a clock the test moves.

#include "boxstore.h"
#include "boxtestsupport.h"
#include "databasetesting.h"
#include "datatransferrepository.h"
#include "settingskeys.h"
#include "settingsrepository.h"
#include "tables/tables.h"

#include <nlohmann/json.hpp>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::test {

/// @brief Everything an import can change: the rows of the three tables (by id) and the selections.
struct StoredData {
    // Rows in id order, as stored() reads them.
    std::vector<ApiConfig> apiConfigs;
    std::vector<PromptTemplate> templates;
    std::vector<OptimizationHistory> histories;
    // An empty optional means no selection.
    std::optional<QString> selectedApiConfigId;
    std::optional<QString> selectedUserTemplateId;
    std::optional<QString> selectedSystemTemplateId;

    // Defaulted: two snapshots are equal only when all six fields are equal, the vectors element
    // by element.
    bool operator==(const StoredData &) const = default;
};

inline ApiConfig apiConfigRow(const char *id, qint64 createdAt, bool enabled = true)
{
    // The API key is "ENC:" followed by the id, for example "ENC:api-1", a stored text the export
    // test expects back unchanged.
    return {QString::fromLatin1(id), QStringLiteral("Config %1").arg(QLatin1String(id)),
        QStringLiteral("ENC:%1").arg(QLatin1String(id)), QStringLiteral("https://api.example.com/v1"),
        QStringLiteral("model-x"), enabled, createdAt};
}

inline PromptTemplate templateRow(const char *id, bool builtin, qint64 createdAt)
{
    // lastModified is createdAt + 5, for example 10 gives 15, so the two times can be told apart.
    return {QString::fromLatin1(id), QStringLiteral("Template %1").arg(QLatin1String(id)),
        QStringLiteral(R"([{"role":"user","content":"{{originalPrompt}}"}])"), QStringLiteral("userOptimize"),
        QStringLiteral("desc"), QStringLiteral("Quorvel"), QStringLiteral("2.0.0"), builtin, createdAt + 5,
        createdAt};
}

inline OptimizationHistory historyRow(const QString &id, qint64 timestamp)
{
    // Non-ASCII text in the original prompt, and a quote and a newline in the optimized one, so
    // the texts must survive storage and JSON intact.
    return {id, QStringLiteral("原始提示 %1").arg(id), QStringLiteral("optimized \"%1\"\n").arg(id),
        QStringLiteral("userOptimize"), QStringLiteral("model-x"), QStringLiteral("t1"), timestamp,
        QStringLiteral(R"({"tokens":12})")};
}

/// A history record as a backup holds it.
inline nlohmann::json historyJson(const QString &id, qint64 timestamp)
{
    // A 400-character optimized prompt gives each record a noticeable size.
    return {{"id", id.toStdString()}, {"originalPrompt", "请把这段提示写得更清楚一些，并给出三个例子。"},
        {"optimizedPrompt", std::string(400, 'x')}, {"type", "userOptimize"}, {"modelKey", "model-x"},
        {"templateId", "t1"}, {"timestamp", timestamp}, {"metadata", R"({"tokens":12})"}};
}

/// @brief A real database and a real "app_settings_ui" box; `now` is the clock of both the database
/// and the repository.
class TransferFixture : public TemporaryDatabase {
public:
    // Declared before the other members, so it is built first and, in reverse order, destroyed
    // after the box and the repositories that use it.
    std::unique_ptr<BoxStore> store;
    std::shared_ptr<Box> settingsBox;
    std::shared_ptr<SettingsRepository> settings;
    std::shared_ptr<DataTransferRepository> repository;

    TransferFixture()
        : store(std::make_unique<BoxStore>())
    {
        // The boxes live in their own subfolder of the same temporary folder as the database.
        store->init(dir.filePath(QStringLiteral("boxes")));
        settingsBox = openBox(*store, QString::fromLatin1(BoxNames::appSettingsUi));
        settings = std::make_shared<SettingsRepository>(settingsBox);
        // The lambda reads now on each call, so a test that changes now between calls moves the
        // repository's clock.
        repository
            = std::make_shared<DataTransferRepository>(database, settings, [this] { return now.load(); });
    }

    void insert(const std::vector<ApiConfig> &apis, const std::vector<PromptTemplate> &templates,
        const std::vector<OptimizationHistory> &histories)
    {
        // The three lists are captured by value and written inside a single run call.
        run([=](SQLite::Database &db) {
            for (const auto &row : apis)
                insertOrReplaceRow(db, row);
            for (const auto &row : templates)
                insertOrReplaceRow(db, row);
            for (const auto &row : histories)
                insertOrReplaceRow(db, row);
        });
    }

    // An empty optional clears the selection; each save is awaited before the next.
    void select(std::optional<QString> api, std::optional<QString> user, std::optional<QString> system)
    {
        awaitTask(settings->saveSelectedApiConfigId(std::move(api)));
        awaitTask(settings->saveSelectedTemplateId(QStringLiteral("userOptimize"), std::move(user)));
        awaitTask(settings->saveSelectedTemplateId(QStringLiteral("systemOptimize"), std::move(system)));
    }

    [[nodiscard]] StoredData stored()
    {
        // Each table is read in id order, so snapshots compare equal whatever order the rows were
        // written in.
        StoredData data = run([](SQLite::Database &db) {
            StoredData rows;
            rows.apiConfigs = selectRows<ApiConfig>(db, QStringLiteral("ORDER BY id"));
            rows.templates = selectRows<PromptTemplate>(db, QStringLiteral("ORDER BY id"));
            rows.histories = selectRows<OptimizationHistory>(db, QStringLiteral("ORDER BY id"));
            return rows;
        });
        // Selections are read through the repository after the table rows.
        data.selectedApiConfigId = settings->getSelectedApiConfigId();
        data.selectedUserTemplateId = settings->getSelectedTemplateId(QStringLiteral("userOptimize"));
        data.selectedSystemTemplateId = settings->getSelectedTemplateId(QStringLiteral("systemOptimize"));
        return data;
    }

    QByteArray exportText() { return awaitTask(repository->exportToJson()); }

    /// The import's failure, or null when it succeeded.
    std::exception_ptr importFailure(const QByteArray &text, std::shared_ptr<TransferProgress> progress = {})
    {
        // catch (...) also takes exceptions not derived from std::exception; a normal return gives
        // nullptr.
        try {
            awaitTask(repository->importFromJson(text, std::move(progress)));
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }
};

} // namespace quorvel::test

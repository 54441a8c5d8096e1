#pragma once

#include "tables/apiconfig.h"

#include <QFuture>
#include <QString>

#include <optional>
#include <vector>

namespace quorvel {

class AppDatabase;

/// @brief Access object of "api_configs": each operation is one statement on the database worker.
/// Rows come back in the table's own order; keys are whatever text is stored (the encrypted form).
class ApiConfigDao {
public:
    explicit ApiConfigDao(AppDatabase &database);

    [[nodiscard]] QFuture<std::vector<ApiConfig>> getAllApiConfigs() const;
    [[nodiscard]] QFuture<std::optional<ApiConfig>> getApiConfigById(const QString &id) const;
    /// A plain insert; gives SQLite's rowid of the new row. A clashing id fails.
    [[nodiscard]] QFuture<qint64> insertApiConfig(const ApiConfigsCompanion &row) const;
    /// Writes the fields `row` holds into the row with `row.id`; true when a row matched.
    /// A record without an id fails with InvalidDataError.
    [[nodiscard]] QFuture<bool> updateApiConfig(const ApiConfigsCompanion &row) const;
    /// Gives how many rows were deleted (0 or 1).
    [[nodiscard]] QFuture<int> deleteApiConfig(const QString &id) const;

private:
    AppDatabase &database_;
};

} // namespace quorvel

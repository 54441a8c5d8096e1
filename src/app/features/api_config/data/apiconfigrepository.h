#pragma once

#include "apiconfigentity.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel {

/// @brief The stored key of a configuration cannot be read with this data folder's key: it was
/// encrypted elsewhere (a backup from another machine) or the key file was lost. Its message is
/// what the user sees: "Please enter the API key again".
class ApiKeyNeededError : public std::runtime_error {
public:
    ApiKeyNeededError();
};

class AesCryptoService;
class ApiConfigDao;

/// @brief API configurations as entities. Keys are encrypted on the way in and stay encrypted on the
/// way out; only getDecryptedApiKey gives a plain key.
///
/// Entities read from the database say whether their stored key can be read (needsApiKey).
/// Database and cipher failures reach the caller unchanged.
class ApiConfigRepository {
public:
    ApiConfigRepository(std::shared_ptr<ApiConfigDao> dao, std::shared_ptr<const AesCryptoService> crypto);

    /// All configurations, in the table's order.
    [[nodiscard]] QCoro::Task<QList<ApiConfigEntity>> getAll() const;
    [[nodiscard]] QCoro::Task<std::optional<ApiConfigEntity>> getById(const QString &id) const;
    /// Stores `config` with its plain `apiKey` encrypted.
    [[nodiscard]] QCoro::Task<> create(const ApiConfigEntity &config) const;
    /// Writes name, base address, model and enabled flag of `config` into its row. The stored key is
    /// replaced only by a non-empty `newApiKey`; `config.apiKey()` is ignored. A missing row is left so.
    [[nodiscard]] QCoro::Task<> update(
        const ApiConfigEntity &config, const std::optional<QString> &newApiKey) const;
    /// Flips the stored enabled flag; a missing id does nothing.
    [[nodiscard]] QCoro::Task<> toggleEnabled(const QString &id) const;
    /// Deletes the configuration; a missing id does nothing.
    [[nodiscard]] QCoro::Task<> remove(const QString &id) const;
    /// The plain key; fails with AppException "API config not found: <id>" for a missing row and
    /// with ApiKeyNeededError for a key that cannot be read.
    [[nodiscard]] QCoro::Task<QString> getDecryptedApiKey(const QString &id) const;

private:
    std::shared_ptr<ApiConfigDao> dao_;
    std::shared_ptr<const AesCryptoService> crypto_;
};

} // namespace quorvel

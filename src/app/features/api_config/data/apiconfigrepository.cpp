/*
 * Maps the API configuration table to entities. Keys are encrypted with the shared cipher service
 * on write, and on read each stored key is checked for whether it can still be decrypted. Each
 * public method starts the DAO call, or passes its arguments, to a free coroutine that awaits the
 * DAO's future. Reads build entities through entityOfRow, which sets needsApiKey.
 * getDecryptedApiKey throws ApiKeyNeededError in exactly the case where entityOfRow would set that
 * flag.
 */
#include "apiconfigrepository.h"

#include "aescryptoservice.h"
#include "daos/apiconfigdao.h"
#include "error/appexception.h"

#include <QCoreApplication>
#include <QCoroFuture>

namespace quorvel {

ApiKeyNeededError::ApiKeyNeededError()
    : std::runtime_error(
        QCoreApplication::translate("ApiConfigRepository", "Please enter the API key again").toStdString())
{ }

// The coroutines take everything by value: they may outlive the caller's arguments and the
// repository object that started them.
namespace {

// The plain key, or nothing when `stored` was not encrypted with this key. A wrong key fails the
// padding check nearly always; what passes by chance is not text, which no key is.
std::optional<QString> readKey(const AesCryptoService &crypto, const QString &stored)
{
    QString plain;
    // Only CipherError is caught here; any other exception from decryptText still propagates to
    // the caller.
    try {
        plain = crypto.decryptText(stored);
    } catch (const CipherError &) {
        return std::nullopt;
    }
    // Tab, newline and every other character below U+0020 reject the result, as does U+FFFD.
    for (const QChar c : std::as_const(plain)) {
        if (c.unicode() < 0x20 || c == QChar::ReplacementCharacter)
            return std::nullopt;
    }
    return plain;
}

ApiConfigEntity entityOfRow(const ApiConfig &row, const AesCryptoService &crypto)
{
    ApiConfigEntity::Fields fields = ApiConfigEntity::fromRow(row).fields();
    // An empty stored key never needs re-entry: only a non-empty key that readKey rejects sets the
    // flag.
    fields.needsApiKey = !row.apiKey.isEmpty() && !readKey(crypto, row.apiKey);
    return ApiConfigEntity(std::move(fields));
}

QCoro::Task<QList<ApiConfigEntity>> entitiesOf(
    QFuture<std::vector<ApiConfig>> pending, std::shared_ptr<const AesCryptoService> crypto)
{
    const std::vector<ApiConfig> rows = co_await pending;
    QList<ApiConfigEntity> entities;
    entities.reserve(static_cast<qsizetype>(rows.size()));
    for (const ApiConfig &row : rows)
        entities.append(entityOfRow(row, *crypto));
    co_return entities;
}

QCoro::Task<std::optional<ApiConfigEntity>> entityOf(
    QFuture<std::optional<ApiConfig>> pending, std::shared_ptr<const AesCryptoService> crypto)
{
    const std::optional<ApiConfig> row = co_await pending;
    std::optional<ApiConfigEntity> entity;
    // A missing row yields an empty optional rather than an error.
    if (row)
        entity = entityOfRow(*row, *crypto);
    co_return entity;
}

QCoro::Task<> insertEncrypted(
    std::shared_ptr<ApiConfigDao> dao, std::shared_ptr<const AesCryptoService> crypto, ApiConfigEntity config)
{
    // Encrypting inside the coroutine lets a cipher failure reach the caller through the task.
    const QString storedKey = crypto->encryptText(config.apiKey());
    // Only storedKey, the encrypted text, is written; the entity's needsApiKey flag has no column
    // here and is not stored.
    auto inserted = dao->insertApiConfig(ApiConfigsCompanion::insert(config.id(), config.name(), storedKey,
        config.baseUrl(), config.modelId(), config.isEnabled(), config.createdAt()));
    co_await inserted;
}

QCoro::Task<> updateRow(std::shared_ptr<ApiConfigDao> dao, std::shared_ptr<const AesCryptoService> crypto,
    ApiConfigEntity config, std::optional<QString> newApiKey)
{
    // createdAt is never assigned. apiKey is assigned only for a non-empty new key, so nullopt or
    // an empty string leaves it unset in the companion.
    ApiConfigsCompanion row;
    row.id = config.id();
    row.name = config.name();
    row.baseUrl = config.baseUrl();
    row.modelId = config.modelId();
    row.isEnabled = config.isEnabled();
    if (newApiKey && !newApiKey->isEmpty())
        row.apiKey = crypto->encryptText(*newApiKey);
    auto updated = dao->updateApiConfig(row);
    co_await updated;
}

QCoro::Task<> flipEnabled(std::shared_ptr<ApiConfigDao> dao, QString id)
{
    auto pending = dao->getApiConfigById(id);
    // The flip is based on the flag as read by this await; a missing row ends the coroutine
    // without any write.
    const std::optional<ApiConfig> row = co_await pending;
    if (!row)
        co_return;
    // The change carries only id and isEnabled, so no other column is written.
    ApiConfigsCompanion change;
    change.id = id;
    change.isEnabled = !row->isEnabled;
    auto updated = dao->updateApiConfig(change);
    co_await updated;
}

QCoro::Task<> deleteRow(QFuture<int> pending)
{
    // The future's int result is discarded, so deleting a missing id completes normally.
    co_await pending;
}

QCoro::Task<QString> decryptedKeyOf(
    std::shared_ptr<ApiConfigDao> dao, std::shared_ptr<const AesCryptoService> crypto, QString id)
{
    auto pending = dao->getApiConfigById(id);
    const std::optional<ApiConfig> row = co_await pending;
    // A missing row is an AppException here, whereas getById returns an empty optional.
    if (!row)
        throw AppException(QStringLiteral("API config not found: ") + id);
    // An empty stored key comes back as an empty string, not ApiKeyNeededError, matching
    // entityOfRow's rule.
    if (row->apiKey.isEmpty())
        co_return QString();
    std::optional<QString> plain = readKey(*crypto, row->apiKey);
    if (!plain)
        throw ApiKeyNeededError();
    co_return std::move(*plain);
}

} // namespace

ApiConfigRepository::ApiConfigRepository(
    std::shared_ptr<ApiConfigDao> dao, std::shared_ptr<const AesCryptoService> crypto)
    : dao_(std::move(dao))
    , crypto_(std::move(crypto))
{ }

QCoro::Task<QList<ApiConfigEntity>> ApiConfigRepository::getAll() const
{
    // The DAO query is started here, before the coroutine; entitiesOf only converts its rows.
    return entitiesOf(dao_->getAllApiConfigs(), crypto_);
}

QCoro::Task<std::optional<ApiConfigEntity>> ApiConfigRepository::getById(const QString &id) const
{
    return entityOf(dao_->getApiConfigById(id), crypto_);
}

QCoro::Task<> ApiConfigRepository::create(const ApiConfigEntity &config) const
{
    return insertEncrypted(dao_, crypto_, config);
}

QCoro::Task<> ApiConfigRepository::update(
    const ApiConfigEntity &config, const std::optional<QString> &newApiKey) const
{
    return updateRow(dao_, crypto_, config, newApiKey);
}

QCoro::Task<> ApiConfigRepository::toggleEnabled(const QString &id) const
{
    return flipEnabled(dao_, id);
}

QCoro::Task<> ApiConfigRepository::remove(const QString &id) const
{
    return deleteRow(dao_->deleteApiConfig(id));
}

QCoro::Task<QString> ApiConfigRepository::getDecryptedApiKey(const QString &id) const
{
    return decryptedKeyOf(dao_, crypto_, id);
}

} // namespace quorvel

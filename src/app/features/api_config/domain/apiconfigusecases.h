#pragma once

#include "apiconfigentity.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class ApiConfigRepository;

/// @brief The operations screens and state holders use on API configurations; each one forwards to
/// the repository operation of the same name, failures included.
class ApiConfigUseCases {
public:
    explicit ApiConfigUseCases(std::shared_ptr<const ApiConfigRepository> repository);

    [[nodiscard]] QCoro::Task<QList<ApiConfigEntity>> getAll() const;
    [[nodiscard]] QCoro::Task<std::optional<ApiConfigEntity>> getById(const QString &id) const;
    [[nodiscard]] QCoro::Task<> create(const ApiConfigEntity &config) const;
    [[nodiscard]] QCoro::Task<> update(
        const ApiConfigEntity &config, const std::optional<QString> &newApiKey) const;
    [[nodiscard]] QCoro::Task<> remove(const QString &id) const;
    [[nodiscard]] QCoro::Task<> toggleEnabled(const QString &id) const;
    [[nodiscard]] QCoro::Task<QString> getDecryptedApiKey(const QString &id) const;

private:
    std::shared_ptr<const ApiConfigRepository> repository_;
};

} // namespace quorvel

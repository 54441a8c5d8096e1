#pragma once

#include "apiconfigentity.h"
#include "list/recordlistmodel.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class ApiConfigRepository;
class DatabaseEvents;

/// @brief The list of API configurations (newest first) that the configuration screens and the
/// home screen watch; one row per configuration.
///
/// Loads once right after construction. Every operation catches its failure and keeps the text in
/// errorMessage; a failed load keeps the previous list.
class ApiConfigListNotifier : public RecordList<ApiConfigEntity> {
    Q_OBJECT
    QUORVEL_RECORD_LIST_PROPERTIES
    QML_ELEMENT
    QML_SINGLETON

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static ApiConfigListNotifier *create(QQmlEngine *engine, QJSEngine *);

    /// Reloads whenever `events` (may be null) says the data was replaced.
    explicit ApiConfigListNotifier(std::shared_ptr<const ApiConfigRepository> repository,
        const DatabaseEvents *events = nullptr, QObject *parent = nullptr);
    ~ApiConfigListNotifier() override;

    /// The configuration on `row`, for code that looks one up; row must be valid.
    Q_INVOKABLE quorvel::ApiConfigEntity at(int row) const { return records().at(row); }

    /// Fetches all configurations and sorts them newest first. Never fails.
    QCoro::Task<> load() override;
    /// `config` carries the plain key. Each of these reloads only after it succeeded; none fails.
    /// The result is the failure's text (also kept in errorMessage), absent when it was stored.
    QCoro::Task<std::optional<QString>> createConfig(const ApiConfigEntity &config);
    QCoro::Task<std::optional<QString>> updateConfig(
        const ApiConfigEntity &config, const std::optional<QString> &newApiKey);
    QCoro::Task<std::optional<QString>> deleteConfig(const QString &id);
    QCoro::Task<std::optional<QString>> toggleEnabled(const QString &id);

protected:
    void arrange(QList<ApiConfigEntity> &configs) const override;

private:
    std::shared_ptr<const ApiConfigRepository> repository_;
};

} // namespace quorvel

#pragma once

#include "apiconfigliststate.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class ApiConfigUseCases;

/// @brief The list of API configurations that the configuration screens and the home screen watch.
///
/// Loads once right after construction. Every operation catches its failure and keeps the text in
/// errorMessage; a failed load keeps the previous list. When loads overlap, the one started last
/// sets the list.
class ApiConfigListNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList configs READ configList NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY stateChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static ApiConfigListNotifier *create(QQmlEngine *engine, QJSEngine *);

    explicit ApiConfigListNotifier(
        std::shared_ptr<const ApiConfigUseCases> useCases, QObject *parent = nullptr);
    ~ApiConfigListNotifier() override;

    [[nodiscard]] const ApiConfigListState &state() const { return state_; }
    [[nodiscard]] QVariantList configList() const;
    [[nodiscard]] bool isLoading() const { return state_.isLoading; }
    [[nodiscard]] bool hasError() const { return state_.errorMessage.has_value(); }
    [[nodiscard]] QString errorMessageText() const { return state_.errorMessage.value_or(QString()); }

    /// Fetches all configurations and sorts them newest first. Never fails.
    QCoro::Task<> loadConfigs();
    /// `config` carries the plain key. Each of these reloads only after it succeeded; none fails.
    /// The result is the failure's text (also kept in errorMessage), absent when it was stored.
    QCoro::Task<std::optional<QString>> createConfig(const ApiConfigEntity &config);
    QCoro::Task<std::optional<QString>> updateConfig(
        const ApiConfigEntity &config, const std::optional<QString> &newApiKey);
    QCoro::Task<std::optional<QString>> deleteConfig(const QString &id);
    QCoro::Task<std::optional<QString>> toggleEnabled(const QString &id);

signals:
    void stateChanged();

private:
    static QCoro::Task<> finishLoad(
        QPointer<ApiConfigListNotifier> self, quint64 generation, QCoro::Task<QList<ApiConfigEntity>> fetch);
    static QCoro::Task<std::optional<QString>> reloadAfter(
        QPointer<ApiConfigListNotifier> self, QCoro::Task<> operation);

    void setState(ApiConfigListState next);

    std::shared_ptr<const ApiConfigUseCases> useCases_;
    ApiConfigListState state_;
    quint64 loadGeneration_ = 0;
};

} // namespace quorvel

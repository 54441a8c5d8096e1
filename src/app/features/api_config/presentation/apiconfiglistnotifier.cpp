#include "apiconfiglistnotifier.h"

#include "apiconfigproviders.h"
#include "di/qmlscope.h"

#include "apiconfigusecases.h"
#include "error/appexception.h"

#include <QTimer>
#include <QVariant>

#include <algorithm>

namespace quorvel {

ApiConfigListNotifier::ApiConfigListNotifier(
    std::shared_ptr<const ApiConfigUseCases> useCases, QObject *parent)
    : QObject(parent)
    , useCases_(std::move(useCases))
{
    QTimer::singleShot(0, this, [this] { loadConfigs(); });
}

ApiConfigListNotifier::~ApiConfigListNotifier() = default;

QVariantList ApiConfigListNotifier::configList() const
{
    QVariantList list;
    list.reserve(state_.configs.size());
    for (const ApiConfigEntity &config : state_.configs)
        list.append(QVariant::fromValue(config));
    return list;
}

QCoro::Task<> ApiConfigListNotifier::loadConfigs()
{
    const quint64 generation = ++loadGeneration_;
    setState(state_.copyWith({.isLoading = true, .clearError = true}));
    return finishLoad(QPointer(this), generation, useCases_->getAll());
}

QCoro::Task<> ApiConfigListNotifier::finishLoad(
    QPointer<ApiConfigListNotifier> self, quint64 generation, QCoro::Task<QList<ApiConfigEntity>> fetch)
{
    std::optional<QList<ApiConfigEntity>> loaded;
    QString failure;
    try {
        QList<ApiConfigEntity> configs = co_await fetch;
        std::stable_sort(configs.begin(), configs.end(),
            [](const ApiConfigEntity &a, const ApiConfigEntity &b) { return a.createdAt() > b.createdAt(); });
        loaded = std::move(configs);
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // A load that started later owns the outcome.
    if (!self || generation != self->loadGeneration_)
        co_return;
    if (loaded)
        self->setState(self->state_.copyWith({.configs = std::move(*loaded), .isLoading = false}));
    else
        self->setState(self->state_.copyWith({.isLoading = false, .errorMessage = failure}));
}

QCoro::Task<std::optional<QString>> ApiConfigListNotifier::reloadAfter(
    QPointer<ApiConfigListNotifier> self, QCoro::Task<> operation)
{
    QString failure;
    bool failed = false;
    try {
        co_await operation;
    } catch (...) {
        failed = true;
        failure = errorText(std::current_exception());
    }
    if (!self)
        co_return failed ? std::optional(failure) : std::nullopt;
    if (failed) {
        self->setState(self->state_.copyWith({.errorMessage = failure}));
        co_return failure;
    }
    auto reload = self->loadConfigs();
    co_await reload;
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ApiConfigListNotifier::createConfig(const ApiConfigEntity &config)
{
    return reloadAfter(QPointer(this), useCases_->create(config));
}

QCoro::Task<std::optional<QString>> ApiConfigListNotifier::updateConfig(
    const ApiConfigEntity &config, const std::optional<QString> &newApiKey)
{
    return reloadAfter(QPointer(this), useCases_->update(config, newApiKey));
}

QCoro::Task<std::optional<QString>> ApiConfigListNotifier::deleteConfig(const QString &id)
{
    return reloadAfter(QPointer(this), useCases_->remove(id));
}

QCoro::Task<std::optional<QString>> ApiConfigListNotifier::toggleEnabled(const QString &id)
{
    return reloadAfter(QPointer(this), useCases_->toggleEnabled(id));
}

void ApiConfigListNotifier::setState(ApiConfigListState next)
{
    state_ = std::move(next);
    emit stateChanged();
}

ApiConfigListNotifier *ApiConfigListNotifier::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, apiConfigListProvider);
}

} // namespace quorvel

#pragma once

#include "aiappconfigmodel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class AIAppListWatch;
class AIAppRepository;

/// @brief The latest merged app list, whether it is still loading, and the last failure's text.
struct AIAppListState {
    QList<AIAppConfigModel> apps;
    bool isLoading = true;
    std::optional<QString> errorMessage;

    struct Patch {
        std::optional<QList<AIAppConfigModel>> apps;
        std::optional<bool> isLoading;
        std::optional<QString> errorMessage;
        bool clearError = false;
    };

    [[nodiscard]] AIAppListState copyWith(const Patch &patch) const;
    bool operator==(const AIAppListState &) const = default;
};

/// @brief Follows the repository's watch of all apps from its creation on: loading until the first
/// list, then the latest list; a failure keeps the last list and stores its text.
class AIAppListNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    /// Every app as an aiAppConfigModel value, built-in apps first.
    Q_PROPERTY(QVariantList apps READ appsForQml NOTIFY stateChanged)
    /// The enabled apps by position (built-in before custom on equal positions).
    Q_PROPERTY(QVariantList enabledApps READ enabledAppsForQml NOTIFY stateChanged)
    /// The disabled apps in list order.
    Q_PROPERTY(QVariantList disabledApps READ disabledAppsForQml NOTIFY stateChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static AIAppListNotifier *create(QQmlEngine *engine, QJSEngine *);

    explicit AIAppListNotifier(std::shared_ptr<AIAppRepository> repository, QObject *parent = nullptr);
    ~AIAppListNotifier() override;

    [[nodiscard]] const AIAppListState &state() const { return state_; }
    [[nodiscard]] bool isLoading() const { return state_.isLoading; }
    [[nodiscard]] bool hasError() const { return state_.errorMessage.has_value(); }
    [[nodiscard]] QString errorMessage() const { return state_.errorMessage.value_or(QString()); }
    [[nodiscard]] QVariantList appsForQml() const;
    [[nodiscard]] QVariantList enabledAppsForQml() const;
    [[nodiscard]] QVariantList disabledAppsForQml() const;

Q_SIGNALS:
    void stateChanged();

private:
    void setState(AIAppListState next);

    std::shared_ptr<AIAppRepository> repository_;
    std::unique_ptr<AIAppListWatch> watch_;
    AIAppListState state_;
};

} // namespace quorvel

#pragma once

#include "aiappconfigmodel.h"
#include "list/recordlistmodel.h"

#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class AIAppListWatch;
class AIAppRepository;

/// @brief A part of the app list that the notifier derives (the enabled apps, the disabled ones).
class AIAppList : public ShownList<AIAppConfigModel> {
    Q_OBJECT
    QUORVEL_RECORD_LIST_PROPERTIES
    QML_ELEMENT
    QML_UNCREATABLE("Parts of AIAppListNotifier")

public:
    using ShownList::ShownList;
    /// The app on `row`; row must be valid.
    Q_INVOKABLE quorvel::AIAppConfigModel at(int row) const { return records().at(row); }
};

/// @brief Follows the repository's watch of all apps from its creation on: loading until the first
/// list, then the latest list (built-in apps first); a failure keeps the last list and stores its
/// text.
class AIAppListNotifier : public RecordList<AIAppConfigModel> {
    Q_OBJECT
    QUORVEL_RECORD_LIST_PROPERTIES
    QML_ELEMENT
    QML_SINGLETON
    /// The enabled apps by position (built-in before custom on equal positions).
    Q_PROPERTY(quorvel::AIAppList *enabledApps READ enabledApps CONSTANT)
    /// The disabled apps in list order.
    Q_PROPERTY(quorvel::AIAppList *disabledApps READ disabledApps CONSTANT)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static AIAppListNotifier *create(QQmlEngine *engine, QJSEngine *);

    explicit AIAppListNotifier(std::shared_ptr<AIAppRepository> repository, QObject *parent = nullptr);
    ~AIAppListNotifier() override;

    [[nodiscard]] AIAppList *enabledApps() { return &enabled_; }
    [[nodiscard]] AIAppList *disabledApps() { return &disabled_; }

private:
    std::shared_ptr<AIAppRepository> repository_;
    std::unique_ptr<AIAppListWatch> watch_;
    AIAppList enabled_;
    AIAppList disabled_;
};

} // namespace quorvel

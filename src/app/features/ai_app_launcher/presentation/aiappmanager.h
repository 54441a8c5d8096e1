#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QVariant>
#include <QVariantMap>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class AIAppRepository;
class ToastController;

/// @brief The launcher's commands. They never fail: the outcome is reported by a toast, with texts
/// that are the same in both languages.
class AIAppManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isSetUp READ isSetUp CONSTANT)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static AIAppManager *create(QQmlEngine *engine, QJSEngine *);

    AIAppManager(std::shared_ptr<AIAppRepository> repository, std::shared_ptr<ToastController> toasts,
        QObject *parent = nullptr);
    ~AIAppManager() override;

    /// Whether the repository has been obtained.
    [[nodiscard]] bool isSetUp() const { return repository_ != nullptr; }

    /// Silent on success; "切换应用状态失败" on failure.
    QCoro::Task<void> toggleAppEnabled(QString id);
    /// Silent on success; "更新应用位置失败" on failure.
    QCoro::Task<void> updateAppPositions(QMap<QString, qint64> positions);
    /// "添加应用成功" or "添加应用失败".
    QCoro::Task<void> addCustomApp(QString id, QString name, QString scheme);

    // The same commands for QML, whose values arrive as variants (so C++ callers keep the tasks above):
    //   AIAppManager.updateAppPositions({ [id]: 0, … }).then(() => …)
    Q_INVOKABLE QCoro::QmlTask toggleAppEnabled(const QVariant &id);
    /// Every entry's value is a whole number.
    Q_INVOKABLE QCoro::QmlTask updateAppPositions(const QVariantMap &positions);
    Q_INVOKABLE QCoro::QmlTask addCustomApp(const QVariant &id, const QVariant &name, const QVariant &scheme);
    /// A new random version-4 UUID, lower case and hyphenated: the id of a custom app.
    Q_INVOKABLE static QString newAppId();

private:
    std::shared_ptr<AIAppRepository> repository_;
    std::shared_ptr<ToastController> toasts_;
};

} // namespace quorvel

#pragma once

#include "builtinaiapps.h"
#include "tables/aiappconfig.h"

#include <nlohmann/json_fwd.hpp>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief An AI app of the launcher: a built-in catalogue app or a custom app from the table.
struct AIAppConfigModel {
    Q_GADGET
    QML_VALUE_TYPE(aiAppConfigModel)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString scheme MEMBER scheme)
    Q_PROPERTY(QString iconPath MEMBER iconPath)
    Q_PROPERTY(QString actualIconPath READ actualIconPath)
    Q_PROPERTY(bool isEnabled MEMBER isEnabled)
    Q_PROPERTY(qint64 position MEMBER position)
    Q_PROPERTY(bool isBuiltin MEMBER isBuiltin)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt)

public:
    static constexpr const char *builtinIdPrefix = "builtin_";
    static constexpr const char *placeholderIconPath = "assets/icon/placeholder.png";

    QString id;
    QString name;
    QString scheme;
    QString iconPath;
    bool isEnabled = true;
    qint64 position = 0;
    bool isBuiltin = false;
    QDateTime createdAt; ///< local time

    bool operator==(const AIAppConfigModel &) const = default;
    // A hidden friend, so it does not hide the other qHash overloads inside the namespace.
    friend size_t qHash(const AIAppConfigModel &app, size_t seed = 0) noexcept { return app.hash(seed); }

    /// For a built-in app the icon of the catalogue entry with the same name, when there is one.
    [[nodiscard]] QString actualIconPath() const;

    [[nodiscard]] static AIAppConfigModel fromRow(const AIAppConfig &row);
    /// All eight fields; createdAt as milliseconds since the epoch.
    [[nodiscard]] AIAppConfigsCompanion toCompanion() const;
    /// Created now, with an id derived from the entry's name.
    [[nodiscard]] static AIAppConfigModel fromBuiltin(
        const AIAppCatalogueEntry &entry, bool enabled, qint64 position);
    /// Keys in the order id, name, scheme, iconPath, isEnabled, position, isBuiltin, createdAt
    /// (ISO 8601 local time with milliseconds and offset).
    [[nodiscard]] nlohmann::ordered_json toJson() const;

    /// "builtin_" and the decimal text of a hash of `name`; stable within one run only.
    [[nodiscard]] static QString builtinIdFor(const QString &name);
    [[nodiscard]] static bool isBuiltinId(const QString &id);

private:
    [[nodiscard]] size_t hash(size_t seed) const noexcept;
};

/// The enabled apps in launcher order: by position, built-in apps before custom apps on equal
/// positions, otherwise in the order of `apps` (which lists built-in apps first).
[[nodiscard]] QList<AIAppConfigModel> enabledAppsInOrder(const QList<AIAppConfigModel> &apps);

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::AIAppConfigModel)

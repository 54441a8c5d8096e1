/*
 * Converts an app between its table row, its insert record, its catalogue entry and its JSON form,
 * and derives built-in ids from names. Launcher order comes from a free function over a list of
 * models: it keeps the enabled apps and sorts them stably.
 */
#include "aiappconfigmodel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace quorvel {

QString AIAppConfigModel::actualIconPath() const
{
    // Only built-in apps consult the catalogue. A custom app keeps its stored path, and so does a
    // built-in app whose name is no longer in the catalogue.
    if (isBuiltin) {
        for (const AIAppCatalogueEntry &entry : builtinAIApps()) {
            if (entry.name == name)
                return entry.iconPath;
        }
    }
    return iconPath;
}

AIAppConfigModel AIAppConfigModel::fromRow(const AIAppConfig &row)
{
    // The row stores createdAt as milliseconds since the epoch, which fromMSecsSinceEpoch turns
    // back into local time. This mirrors toMSecsSinceEpoch in toCompanion.
    return {
        .id = row.id,
        .name = row.name,
        .scheme = row.scheme,
        .iconPath = row.iconPath,
        .isEnabled = row.isEnabled,
        .position = row.position,
        .isBuiltin = row.isBuiltin,
        .createdAt = QDateTime::fromMSecsSinceEpoch(row.createdAt),
    };
}

AIAppConfigsCompanion AIAppConfigModel::toCompanion() const
{
    return AIAppConfigsCompanion::insert(
        id, name, scheme, iconPath, isEnabled, position, isBuiltin, createdAt.toMSecsSinceEpoch());
}

AIAppConfigModel AIAppConfigModel::fromBuiltin(
    const AIAppCatalogueEntry &entry, bool enabled, qint64 position)
{
    // Each call stamps a fresh createdAt, so two models built from the same entry at different
    // moments compare unequal.
    return {
        .id = builtinIdFor(entry.name),
        .name = entry.name,
        .scheme = entry.scheme,
        .iconPath = entry.iconPath,
        .isEnabled = enabled,
        .position = position,
        .isBuiltin = true,
        .createdAt = QDateTime::currentDateTime(),
    };
}

nlohmann::ordered_json AIAppConfigModel::toJson() const
{
    // Local time with its offset, so the text names one instant wherever it is read.
    const QDateTime local = createdAt.toLocalTime();
    const QString time = local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODateWithMs);
    return {
        {"id", id.toStdString()},
        {"name", name.toStdString()},
        {"scheme", scheme.toStdString()},
        {"iconPath", iconPath.toStdString()},
        {"isEnabled", isEnabled},
        {"position", position},
        {"isBuiltin", isBuiltin},
        {"createdAt", time.toStdString()},
    };
}

QString AIAppConfigModel::builtinIdFor(const QString &name)
{
    // The seed is fixed at zero, so one name gives one id for the whole run. Both findBuiltin and
    // storePositions match ids by calling this again.
    return QLatin1String(builtinIdPrefix) + QString::number(qHash(name, size_t {0}));
}

bool AIAppConfigModel::isBuiltinId(const QString &id)
{
    return id.startsWith(QLatin1String(builtinIdPrefix));
}

size_t AIAppConfigModel::hash(size_t seed) const noexcept
{
    // Hashes the same eight fields that the defaulted operator== compares, so equal models hash
    // alike.
    return qHashMulti(seed, id, name, scheme, iconPath, isEnabled, position, isBuiltin, createdAt);
}

QList<AIAppConfigModel> enabledAppsInOrder(const QList<AIAppConfigModel> &apps)
{
    QList<AIAppConfigModel> enabled;
    std::copy_if(apps.cbegin(), apps.cend(), std::back_inserter(enabled),
        [](const AIAppConfigModel &app) { return app.isEnabled; });
    // A stable sort keeps the input order among apps that compare equal.
    std::stable_sort(
        enabled.begin(), enabled.end(), [](const AIAppConfigModel &a, const AIAppConfigModel &b) {
            if (a.position != b.position)
                return a.position < b.position;
            // On equal positions a built-in app comes before a custom one. For example, a custom
            // and a built-in app both at position 2 come out built-in first, while two custom apps
            // at 2 keep their input order.
            return a.isBuiltin && !b.isBuiltin;
        });
    return enabled;
}

} // namespace quorvel

#pragma once

#include <QList>
#include <QString>

namespace quorvel {

/// @brief One app of the built-in catalogue. Its index in the catalogue is its position.
struct AIAppCatalogueEntry {
    QString name;
    QString scheme;
    QString iconPath;

    bool operator==(const AIAppCatalogueEntry &) const = default;
};

/// The built-in AI apps in their fixed order.
[[nodiscard]] const QList<AIAppCatalogueEntry> &builtinAIApps();

} // namespace quorvel

/*
 * Loads the component list once, at construction, from a JSON array in the resources, and reads
 * one licence text on demand from the same resource folder.
 */
#include "opensourcelicenses.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace quorvel {

OpenSourceLicenses::OpenSourceLicenses(QObject *parent)
    : QObject(parent)
    , components_(readComponents(QString::fromLatin1(componentsPath)))
{ }

QVariantList OpenSourceLicenses::readComponents(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file that is not a JSON array gives an empty list, just as one that cannot be opened does.
    return QJsonDocument::fromJson(file.readAll()).array().toVariantList();
}

QString OpenSourceLicenses::licenseText(const QString &licenseFile) const
{
    // Refusing any '/' limits the name to a file directly inside the licences folder.
    if (licenseFile.isEmpty() || licenseFile.contains(u'/'))
        return {};
    QFile file(QStringLiteral(":/assets/licenses/") + licenseFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace quorvel

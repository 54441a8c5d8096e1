#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

namespace quorvel {

/// @brief The components built into or shipped with the application, from the resource
/// ":/assets/licenses/components.json": each with name, version, licence name, home page, the
/// libraries it provides and the file of its full licence text.
class OpenSourceLicenses : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList components READ components CONSTANT)

public:
    static constexpr const char *componentsPath = ":/assets/licenses/components.json";

    explicit OpenSourceLicenses(QObject *parent = nullptr);

    [[nodiscard]] QVariantList components() const { return components_; }
    /// The full licence text of a component's "licenseFile", or empty when it cannot be read.
    Q_INVOKABLE [[nodiscard]] QString licenseText(const QString &licenseFile) const;

    /// Reads a components file (the resource above, or another path for tests).
    [[nodiscard]] static QVariantList readComponents(const QString &path);

private:
    QVariantList components_;
};

} // namespace quorvel

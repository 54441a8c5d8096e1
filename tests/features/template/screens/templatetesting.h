#pragma once

#include "apptestservices.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

namespace quorvel {

/// @brief `TemplateTest` (Quorvel.TemplateTesting): puts exact template rows into the
/// application's database, reads them back, and makes the next writes fail, for the template
/// screens' tests.
class TemplateTestHelper : public QObject {
    Q_OBJECT

public:
    explicit TemplateTestHelper(AppTestServices &services, QObject *parent = nullptr);

    /// Replaces every template with these rows ({ id, name, content, templateType, description,
    /// isBuiltin, lastModified, createdAt }) and reloads the list; waits for both.
    Q_INVOKABLE void setTemplates(const QVariantList &rows);
    /// The stored row with this id as a map of the row's fields, or an empty map.
    Q_INVOKABLE QVariantMap stored(const QString &id);
    /// Every stored row, in no particular order.
    Q_INVOKABLE QVariantList storedAll();
    /// While on, every insert, update and delete of a template fails with `message`.
    Q_INVOKABLE void failWrites(bool on, const QString &message = QStringLiteral("disk I/O error"));
    /// Where shots_TemplatePages.qml writes its pictures: $QUORVEL_TEMPLATE_SHOTS, or empty.
    Q_INVOKABLE QString shotFolder() const;

private:
    AppTestServices &services_;
};

class TemplateTestSetup : public AppTestSetup {
    Q_OBJECT

protected:
    void registerExtras(QQmlEngine &engine, AppTestServices &services) override;
};

} // namespace quorvel

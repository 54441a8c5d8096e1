#pragma once

#include "data/templateentity.h"
#include "data/templaterepository.h"
#include "data/templatetype.h"
#include "list/recordlistmodel.h"
#include "presentation/templatefilter.h"

#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class DatabaseEvents;

/// @brief The templates of the current filter (newest lastModified first) behind the template
/// screens and the home screen's selector; one row per template.
///
/// Failures never leave an operation: their text lands in errorMessage and the previous list stays.
class TemplateListNotifier : public RecordList<TemplateEntity> {
    Q_OBJECT
    QUORVEL_RECORD_LIST_PROPERTIES
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quorvel::TemplateFilter::Value filter READ filter NOTIFY stateChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static TemplateListNotifier *create(QQmlEngine *engine, QJSEngine *);

    /// Starts with the initial state and loads right after construction.
    /// Reloads whenever `events` (may be null) says the data was replaced.
    explicit TemplateListNotifier(std::shared_ptr<TemplateRepository> repository,
        const DatabaseEvents *events = nullptr, QObject *parent = nullptr);

    /// Loads the current filter's templates, newest first.
    QCoro::Task<> load() override;
    /// Sets the filter ("all" or a kind), then loads.
    QCoro::Task<> filterByType(QString type);
    /// Each stores its change, then reloads; a failure is stored and the list is not reloaded.
    /// The result is the failure's text, absent when the change was stored (a failed reload after
    /// it does not count).
    QCoro::Task<std::optional<QString>> createTemplate(TemplateEntity entity);
    QCoro::Task<std::optional<QString>> updateTemplate(TemplateEntity entity);
    QCoro::Task<std::optional<QString>> deleteTemplate(QString id);

    // For QML: start the operation without waiting for it.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void setFilter(quorvel::TemplateFilter::Value filter);
    Q_INVOKABLE void remove(const QString &id);
    /// The template on `row`, for code that looks one up; row must be valid.
    Q_INVOKABLE quorvel::TemplateEntity at(int row) const { return records().at(row); }

    [[nodiscard]] QString filterType() const { return filterType_; }
    [[nodiscard]] TemplateFilter::Value filter() const { return TemplateFilter::fromName(filterType_); }

protected:
    void arrange(QList<TemplateEntity> &templates) const override;

private:
    std::shared_ptr<TemplateRepository> repository_;
    QString filterType_ = TemplateType::all;
};

} // namespace quorvel

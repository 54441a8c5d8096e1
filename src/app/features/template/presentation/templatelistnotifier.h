#pragma once

#include "domain/templateusecases.h"
#include "presentation/templatefilter.h"
#include "presentation/templateliststate.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

/// @brief Holds the template list behind the template screens and the home screen's selector.
///
/// Every change replaces the whole state and emits stateChanged. Failures never leave an
/// operation: their text lands in errorMessage and the previous list stays. When loads overlap,
/// the one started last decides the list.
class TemplateListNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList templates READ templatesForQml NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(quorvel::TemplateFilter::Value filter READ filter NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static TemplateListNotifier *create(QQmlEngine *engine, QJSEngine *);

    /// Starts with the initial state and loads right after construction.
    explicit TemplateListNotifier(std::shared_ptr<TemplateUseCases> useCases, QObject *parent = nullptr);

    [[nodiscard]] const TemplateListState &state() const { return state_; }

    /// Loads the current filter's templates, newest first.
    QCoro::Task<void> loadTemplates();
    /// Sets the filter ("all" or a kind), then loads.
    QCoro::Task<void> filterByType(QString type);
    /// Each runs its use case, then reloads; a failure is stored and the list is not reloaded.
    /// The result says whether the change was stored (a failed reload after it does not count).
    QCoro::Task<bool> createTemplate(TemplateEntity entity);
    QCoro::Task<bool> updateTemplate(TemplateEntity entity);
    QCoro::Task<bool> deleteTemplate(QString id);

    // For QML: start the operation without waiting for it.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void setFilter(quorvel::TemplateFilter::Value filter);
    Q_INVOKABLE void remove(const QString &id);

    /// Each template as a map of its fields, for list views.
    [[nodiscard]] QVariantList templatesForQml() const;
    [[nodiscard]] bool isLoading() const { return state_.isLoading; }
    [[nodiscard]] QString filterType() const { return state_.filterType; }
    [[nodiscard]] TemplateFilter::Value filter() const { return TemplateFilter::fromName(state_.filterType); }
    [[nodiscard]] bool hasError() const { return state_.errorMessage.has_value(); }
    [[nodiscard]] QString errorMessage() const { return state_.errorMessage.value_or(QString()); }

Q_SIGNALS:
    void stateChanged();

private:
    static QCoro::Task<void> finishLoad(
        QPointer<TemplateListNotifier> self, QCoro::Task<QList<TemplateEntity>> fetch, quint64 generation);
    static QCoro::Task<bool> reloadAfter(QPointer<TemplateListNotifier> self, QCoro::Task<void> operation);
    void setState(TemplateListState next);

    std::shared_ptr<TemplateUseCases> useCases_;
    TemplateListState state_;
    quint64 loadGeneration_ = 0;
};

} // namespace quorvel

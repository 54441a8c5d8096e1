/*
 * Drives the template form's load, save and delete against the template list taken from the QML
 * engine's provider scope. Each public action checks its guards, sets loading_ or busy_, emits
 * stateChanged and starts a static coroutine that holds only QPointers. runLoad fills existing_
 * and fields_. runChange clears busy_ and emits saved, removed or failed. Whether save creates or
 * updates depends on existing_, which only an earlier load that found its id sets.
 */
#include "presentation/templateformcontroller.h"

#include "data/templatecontent.h"
#include "data/templatetype.h"
#include "di/qmlscope.h"
#include "error/appexception.h"
#include "presentation/providers/templateproviders.h"

#include <QDateTime>
#include <QQmlEngine>
#include <QUuid>

namespace quorvel {

namespace {

const QString missingScope = QStringLiteral("The application's data is not ready");

} // namespace

TemplateFormFields TemplateFormFields::from(const TemplateEntity &entity)
{
    // Both texts start empty, so a template with no system or user message leaves that field
    // blank.
    TemplateFormFields fields {entity.name(), entity.templateType(), entity.description(), {}, {}};
    for (const TemplateContentItem &item : entity.contentItems()) {
        if (item.role == QLatin1String("system"))
            fields.systemText = item.content;
        else if (item.role == QLatin1String("user"))
            fields.userText = item.content;
    }
    return fields;
}

TemplateFormController::TemplateFormController(QObject *parent)
    : QObject(parent)
    , fields_ {.templateType = TemplateType::userOptimize}
{ }

ProviderContainer *TemplateFormController::scope() const
{
    return qmlScope(qmlEngine(this));
}

void TemplateFormController::load(const QString &id)
{
    ProviderContainer *container = scope();
    if (!container) {
        Q_EMIT failed(missingScope);
        return;
    }
    loading_ = true;
    Q_EMIT stateChanged();
    // The returned task is not kept; the coroutine finishes on its own, guarded by the QPointer.
    runLoad(QPointer(this), id);
}

QCoro::Task<void> TemplateFormController::runLoad(QPointer<TemplateFormController> self, QString id)
{
    // load checked the scope just before and nothing has been awaited yet, so self and its scope
    // are still valid here.
    const std::shared_ptr<TemplateRepository> repository = self->scope()->read(templateRepositoryProvider);
    std::optional<TemplateEntity> found;
    QString failure;
    // Any exception from the lookup becomes text, so the form still leaves its loading state.
    try {
        QCoro::Task<std::optional<TemplateEntity>> lookup = repository->getById(std::move(id));
        found = co_await lookup;
    } catch (...) {
        failure = errorText(std::current_exception());
    }
    // The controller may have been destroyed while the lookup ran; then nothing is touched.
    if (!self)
        co_return;
    self->loading_ = false;
    // With no template found, existing_ and fields_ keep their values, so the form stays a
    // new-template form with its defaults.
    if (found) {
        self->existing_ = found;
        self->fields_ = TemplateFormFields::from(*found);
    }
    Q_EMIT self->stateChanged();
    // loaded comes before failed, so the form has left loading when the error is reported.
    Q_EMIT self->loaded();
    if (!failure.isEmpty())
        Q_EMIT self->failed(failure);
}

void TemplateFormController::save(const QString &name, PromptKind::Value kind, const QString &description,
    const QString &systemText, const QString &userText)
{
    const QString templateType = PromptKind::nameOf(kind);
    ProviderContainer *container = scope();
    // A second save while a load or change is running is ignored.
    if (busy_ || loading_)
        return;
    if (!container) {
        Q_EMIT failed(missingScope);
        return;
    }
    const std::shared_ptr<TemplateListNotifier> list = container->read(templateListProvider);
    // System "" and user " Improve it " store [{"role":"user","content":"Improve it"}].
    const QString content = TemplateContent::fromTexts(systemText, userText);
    // One timestamp serves as both lastModified and createdAt of a new template.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    busy_ = true;
    Q_EMIT stateChanged();
    // existing_ is set only by a load that found its id, so a form that never loaded one always
    // creates.
    if (existing_) {
        runChange(QPointer(this), QPointer(list.get()), false,
            list->updateTemplate(existing_->copyWith({
                .name = name.trimmed(),
                .content = content,
                .templateType = templateType,
                .description = description.trimmed(),
                .lastModified = now,
            })));
        return;
    }
    // A new template gets a fresh UUID without braces, author "User", version "1.0.0" and
    // isBuiltin false.
    runChange(QPointer(this), QPointer(list.get()), false,
        list->createTemplate(TemplateEntity(QUuid::createUuid().toString(QUuid::WithoutBraces),
            name.trimmed(), content, templateType, description.trimmed(), QStringLiteral("User"),
            QStringLiteral("1.0.0"), false, now, now)));
}

void TemplateFormController::remove()
{
    ProviderContainer *container = scope();
    // Without a loaded template there is nothing to delete, so the call does nothing.
    if (busy_ || !existing_)
        return;
    if (!container) {
        Q_EMIT failed(missingScope);
        return;
    }
    const std::shared_ptr<TemplateListNotifier> list = container->read(templateListProvider);
    busy_ = true;
    Q_EMIT stateChanged();
    runChange(QPointer(this), QPointer(list.get()), true, list->deleteTemplate(existing_->id()));
}

QCoro::Task<void> TemplateFormController::runChange(QPointer<TemplateFormController> self,
    QPointer<TemplateListNotifier> list, bool removing, QCoro::Task<std::optional<QString>> change)
{
    // A present value means the change failed; the text shown comes from the list's errorMessage.
    const std::optional<QString> failure = co_await change;
    if (!self)
        co_return;
    // busy_ is cleared before the outcome signal, so a handler of saved or failed already sees the
    // form idle.
    self->busy_ = false;
    Q_EMIT self->stateChanged();
    // If the list is gone by now, the failure is reported with an empty message.
    if (failure)
        Q_EMIT self->failed(list ? list->errorMessage() : QString());
    else if (removing)
        Q_EMIT self->removed();
    else
        Q_EMIT self->saved();
}

} // namespace quorvel

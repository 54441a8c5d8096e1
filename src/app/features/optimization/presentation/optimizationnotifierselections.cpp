// The notifier's selections: restoring them at start, switching tabs, remembering choices.
#include "optimizationnotifier.h"

#include "apiconfigrepository.h"
#include "data/templaterepository.h"
#include "settingsrepository.h"

#include <exception>
#include <utility>

namespace quorvel {

namespace {

// Remembering a selection is not waited for, and a failed write changes nothing for the user.
QCoro::Task<void> ignoringFailure(QCoro::Task<void> write)
{
    // Callers drop the returned task without awaiting it, so catching every exception here keeps a
    // failed save from surfacing anywhere.
    try {
        co_await write;
    } catch (...) { }
}

// A stored value of the wrong type counts as nothing remembered.
template <class Read> std::optional<QString> remembered(Read read)
{
    // Only exceptions derived from std::exception become nullopt. A read that returns normally
    // counts as remembered, whatever the string.
    try {
        return read();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

void OptimizationNotifier::restoreSelections()
{
    const QString tab = state_.currentTab();
    // Both values are read for the tab current now; the template is remembered per tab, the API
    // configuration once for all tabs.
    std::optional<QString> apiConfigId = remembered([this] { return settings_->getSelectedApiConfigId(); });
    std::optional<QString> templateId
        = remembered([this, &tab] { return settings_->getSelectedTemplateId(tab); });
    // The fallback tasks are not awaited and hold only a QPointer, so they end quietly if the
    // notifier is destroyed before the fetch completes.
    if (!apiConfigId)
        selectFirstEnabledApiConfig(QPointer(this), apiConfigs_->getAll());
    if (!templateId)
        selectFirstTemplate(QPointer(this), tab, templates_->getByType(tab));
    // A nullopt field keeps the state's current value, so a fallback that has already set its id
    // is not overwritten here.
    setState(state_.copyWith(
        {.selectedApiConfigId = std::move(apiConfigId), .selectedTemplateId = std::move(templateId)}));
}

QCoro::Task<void> OptimizationNotifier::selectFirstEnabledApiConfig(
    QPointer<OptimizationNotifier> self, QCoro::Task<QList<ApiConfigEntity>> fetch)
{
    // Only the fetch sits inside the try, so a failed fetch just leaves the selection unset.
    QList<ApiConfigEntity> configs;
    try {
        QList<ApiConfigEntity> loaded = co_await fetch;
        configs = std::move(loaded);
    } catch (...) {
        co_return;
    }
    // Checked after the await because the notifier may have been destroyed while the fetch was
    // pending.
    if (!self)
        co_return;
    // The first enabled entry in fetch order wins: [disabled A, enabled B, enabled C] selects B.
    // With none enabled, nothing changes and nothing is saved.
    for (const ApiConfigEntity &config : std::as_const(configs)) {
        if (!config.isEnabled())
            continue;
        self->setState(self->state_.copyWith({.selectedApiConfigId = config.id()}));
        ignoringFailure(self->settings_->saveSelectedApiConfigId(config.id()));
        co_return;
    }
}

QCoro::Task<void> OptimizationNotifier::selectFirstTemplate(
    QPointer<OptimizationNotifier> self, QString tab, QCoro::Task<QList<TemplateEntity>> fetch)
{
    QList<TemplateEntity> templates;
    try {
        QList<TemplateEntity> loaded = co_await fetch;
        templates = std::move(loaded);
    } catch (...) {
        co_return;
    }
    if (!self || templates.isEmpty())
        co_return;
    const QString id = templates.first().id();
    // A tab switched to meanwhile keeps its own selection.
    if (self->state_.currentTab() == tab)
        self->setState(self->state_.copyWith({.selectedTemplateId = id}));
    // Saved even when the user left the tab meanwhile, so the template is remembered for the tab
    // it was fetched for.
    ignoringFailure(self->settings_->saveSelectedTemplateId(tab, id));
}

void OptimizationNotifier::switchTab(const QString &kind)
{
    std::optional<QString> templateId
        = remembered([this, &kind] { return settings_->getSelectedTemplateId(kind); });
    // The template is cleared first, so a tab with nothing remembered ends with none; unlike
    // restoreSelections, no first template is fetched here.
    setState(state_.copyWith({.currentTab = kind, .clearTemplateId = true}));
    if (templateId)
        setState(state_.copyWith({.selectedTemplateId = std::move(templateId)}));
}

void OptimizationNotifier::reusePrompt(const QString &prompt, PromptKind::Value kind)
{
    // Switching happens only when the kind differs, so reuse on the current tab keeps its selected
    // template.
    if (PromptKind::nameOf(kind) != state_.currentTab())
        switchTab(PromptKind::nameOf(kind));
    // Stored before the signal so a handler can call takeReusedPrompt; a second reuse before
    // taking replaces the first.
    reusedPrompt_ = prompt;
    Q_EMIT promptReused();
}

void OptimizationNotifier::selectTemplate(const QString &id)
{
    setState(state_.copyWith({.selectedTemplateId = id}));
    // Saved under the tab that is current after the change; the patch did not alter the tab.
    ignoringFailure(settings_->saveSelectedTemplateId(state_.currentTab(), id));
}

void OptimizationNotifier::selectApiConfig(const QString &id)
{
    setState(state_.copyWith({.selectedApiConfigId = id}));
    // An empty id is saved like any other selection.
    ignoringFailure(settings_->saveSelectedApiConfigId(id));
}

} // namespace quorvel

#include "optimizecommand.h"

#include "box.h"
#include "cliinvocation.h"
#include "console.h"
#include "error/appexception.h"
#include "optimizationproviders.h"

#include <exception>

namespace quorvel::cli {

namespace {

const QString userKind = QStringLiteral("userOptimize");

struct Engine {
    std::shared_ptr<const OptimizePromptUseCase> useCase;
    std::shared_ptr<SettingsRepository> settings;
    std::shared_ptr<const ApiConfigRepository> apiConfigs;
    std::shared_ptr<const TemplateRepository> templates;
};

/// What a run uses, once options, remembered choices and first-start defaults are applied.
struct Selection {
    QString kind;
    std::optional<QString> configId;
    std::optional<QString> templateId;
};

// A stored value of the wrong type counts as nothing remembered, as in the engine.
template <class Read> std::optional<QString> remembered(Read read)
{
    try {
        return read();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Remembering a default is a convenience: a failed write does not stop the run.
QCoro::Task<void> rememberQuietly(QCoro::Task<void> write)
{
    try {
        co_await write;
    } catch (...) { }
}

QCoro::Task<QString> kindOf(Engine engine, OptimizeRequest request)
{
    if (!request.templateId)
        co_return request.kind.value_or(userKind);
    QCoro::Task<std::optional<TemplateEntity>> reading = engine.templates->getById(*request.templateId);
    const std::optional<TemplateEntity> chosen = co_await reading;
    // A missing template is reported by the run itself, in the engine's words.
    if (!chosen)
        co_return request.kind.value_or(userKind);
    if (request.kind && *request.kind != chosen->templateType())
        throw UsageError(QStringLiteral("The template %1 is of kind %2, not %3.")
                             .arg(*request.templateId, chosen->templateType(), *request.kind),
            QStringLiteral("optimize"));
    co_return chosen->templateType();
}

// Options apply to this run only. Without one, the remembered choice; with nothing remembered,
// what the engine picks at start (first enabled configuration, first user-prompt template),
// remembered the same way.
QCoro::Task<Selection> resolveSelection(Engine engine, OptimizeRequest request)
{
    QCoro::Task<QString> resolvingKind = kindOf(engine, request);
    Selection selection;
    selection.kind = co_await resolvingKind;

    selection.configId = request.configId;
    if (!selection.configId)
        selection.configId = remembered([&engine] { return engine.settings->getSelectedApiConfigId(); });
    if (!selection.configId) {
        QCoro::Task<QList<ApiConfigEntity>> fetching = engine.apiConfigs->getAll();
        const QList<ApiConfigEntity> configs = co_await fetching;
        for (const ApiConfigEntity &config : configs) {
            if (!config.isEnabled())
                continue;
            selection.configId = config.id();
            QCoro::Task<void> saving = rememberQuietly(engine.settings->saveSelectedApiConfigId(config.id()));
            co_await saving;
            break;
        }
    }

    selection.templateId = request.templateId;
    if (!selection.templateId) {
        const QString kind = selection.kind;
        selection.templateId
            = remembered([&engine, &kind] { return engine.settings->getSelectedTemplateId(kind); });
    }
    // The engine falls back to a first template for the user-prompt kind only.
    if (!selection.templateId && selection.kind == userKind) {
        QCoro::Task<QList<TemplateEntity>> fetching = engine.templates->getByType(userKind);
        const QList<TemplateEntity> templates = co_await fetching;
        if (!templates.isEmpty()) {
            selection.templateId = templates.constFirst().id();
            QCoro::Task<void> saving = rememberQuietly(
                engine.settings->saveSelectedTemplateId(userKind, templates.constFirst().id()));
            co_await saving;
        }
    }
    co_return selection;
}

QCoro::Task<int> stream(Engine engine, QString prompt, QString configId, QString templateId, QString kind,
    CancellationToken interrupt)
{
    QCoro::AsyncGenerator<QString> pieces = engine.useCase->execute(configId, prompt, templateId, interrupt);
    QString answer;
    std::exception_ptr failure;
    try {
        auto starting = pieces.begin();
        auto it = co_await starting;
        while (it != pieces.end() && !interrupt.isCancelled()) {
            console::out(*it);
            answer += *it;
            auto advance = ++it;
            co_await advance;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (interrupt.isCancelled() || failure) {
        if (!answer.isEmpty())
            console::out(u"\n");
        console::errLine(interrupt.isCancelled() ? cancelledMessage() : errorText(failure));
        co_return interrupt.isCancelled() ? ExitCode::interrupted : ExitCode::failure;
    }
    console::out(u"\n");
    // Nothing to store, and nothing a script could use: say so instead of succeeding silently.
    if (answer.trimmed().isEmpty()) {
        console::errLine(QStringLiteral("The answer was empty; nothing was stored"));
        co_return ExitCode::failure;
    }
    try {
        QCoro::Task<void> saving = engine.useCase->saveHistory(configId, answer, prompt, templateId, kind);
        co_await saving;
    } catch (...) {
        // The run succeeded; the application keeps it successful too, only without a record.
        console::errLine(QStringLiteral("Warning: the run was not stored in the history: ")
            + errorText(std::current_exception()));
    }
    co_return ExitCode::success;
}

QCoro::Task<int> optimizeTask(Engine engine, OptimizeRequest request, CancellationToken interrupt)
{
    QCoro::Task<Selection> selecting = resolveSelection(engine, request);
    const Selection selection = co_await selecting;
    // The engine's checks, in its order and words.
    if (!selection.configId) {
        console::errLine(QStringLiteral("No API config selected"));
        co_return ExitCode::failure;
    }
    if (!selection.templateId) {
        console::errLine(QStringLiteral("No template selected"));
        co_return ExitCode::failure;
    }
    if (interrupt.isCancelled()) {
        console::errLine(cancelledMessage());
        co_return ExitCode::interrupted;
    }
    QCoro::Task<int> running = stream(
        engine, request.prompt, *selection.configId, *selection.templateId, selection.kind, interrupt);
    const int code = co_await running;
    co_return code;
}

} // namespace

QString cancelledMessage()
{
    return QStringLiteral("Optimization cancelled by user");
}

QCoro::Task<int> runOptimize(ProviderContainer &scope, OptimizeRequest request, CancellationToken interrupt)
{
    Engine engine {scope.read(optimizePromptUseCaseProvider), scope.read(settingsRepositoryProvider),
        scope.read(apiConfigRepositoryProvider), scope.read(templateRepositoryProvider)};
    return optimizeTask(std::move(engine), std::move(request), std::move(interrupt));
}

} // namespace quorvel::cli

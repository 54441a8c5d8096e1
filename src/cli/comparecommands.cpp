/*
 * Runs the refine and compare commands against one stored history run. Both public entry points
 * read the compare use case from the scope and hand it to a coroutine that reads the record
 * (readRecord reports a missing id), picks the API configuration through configFor and sends
 * messages through the use case. streamOut prints each streamed piece as it arrives, gathers the
 * whole text and turns an interrupt or a thrown failure into an exit code. Refine then stores the
 * trimmed answer as a new version linked to its source run; compare streams the original and the
 * optimized side in turn and stores nothing.
 */
#include "comparecommands.h"

#include "box.h"
#include "cliinvocation.h"
#include "comparemessages.h"
#include "compareproviders.h"
#include "console.h"
#include "error/appexception.h"
#include "optimizecommand.h"
#include "settingsproviders.h"

#include <exception>

namespace quorvel::cli {

namespace {

/// @brief How one streamed answer ended.
struct Streamed {
    // Every piece printed, joined in order; refine stores its trimmed form.
    QString text;
    // Stays success unless the stream was interrupted or threw.
    int code = ExitCode::success;
};

// Writes the pieces as they come; a failure or an interrupt is reported on standard error.
QCoro::Task<Streamed> streamOut(QCoro::AsyncGenerator<QString> pieces, CancellationToken interrupt)
{
    Streamed result;
    // Keeps the failure instead of rethrowing, so the closing line feed and the message below are
    // still written and the caller only sees an exit code.
    std::exception_ptr failure;
    try {
        auto starting = pieces.begin();
        auto it = co_await starting;
        // An interrupt ends the loop between pieces; what was already printed stays on standard
        // output.
        while (it != pieces.end() && !interrupt.isCancelled()) {
            console::out(*it);
            result.text += *it;
            auto advance = ++it;
            co_await advance;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // Ends the answer's last line; a side that wrote nothing adds no empty line.
    if (!result.text.isEmpty())
        console::out(u"\n");
    // The interrupt is checked first, so a stream that was both interrupted and failed reports as
    // interrupted.
    if (interrupt.isCancelled()) {
        console::errLine(cancelledMessage());
        result.code = ExitCode::interrupted;
    } else if (failure) {
        console::errLine(errorText(failure));
        result.code = ExitCode::failure;
    }
    co_return result;
}

/// The stored run, or a message on standard error.
QCoro::Task<std::optional<HistoryEntity>> readRecord(
    std::shared_ptr<const CompareUseCase> useCase, QString id)
{
    QCoro::Task<std::optional<HistoryEntity>> reading = useCase->record(id);
    std::optional<HistoryEntity> record = co_await reading;
    if (!record)
        console::errLine(QStringLiteral("No history record with the id %1").arg(id));
    co_return record;
}

// The option, else the application's selection, else the configuration that made the run.
QString configFor(ProviderContainer &scope, const std::optional<QString> &option, const HistoryEntity &record)
{
    // Example: with no option and nothing selected in the settings, the run's own model key is
    // used.
    if (option)
        return *option;
    try {
        if (const std::optional<QString> selected
            = scope.read(settingsRepositoryProvider)->getSelectedApiConfigId())
            return *selected;
    } catch (const std::exception &) {
        // A stored value of the wrong type counts as nothing selected.
    }
    return record.modelKey();
}

QCoro::Task<int> refineTask(std::shared_ptr<const CompareUseCase> useCase, ProviderContainer *scope,
    QString historyId, QString feedback, std::optional<QString> configOption, CancellationToken interrupt)
{
    QCoro::Task<std::optional<HistoryEntity>> reading = readRecord(useCase, historyId);
    const std::optional<HistoryEntity> record = co_await reading;
    if (!record)
        co_return ExitCode::failure;
    // Resolved once and used both for the request and for the stored version's apiConfigId.
    const QString configId = configFor(*scope, configOption, *record);
    // The instruction in the application's language.
    const QString language = scope->read(settingsRepositoryProvider)->getSettings().locale;
    QCoro::Task<Streamed> streaming = streamOut(
        useCase->answer(configId,
            refinementMessages(language, record->originalPrompt(), record->optimizedPrompt(), feedback),
            interrupt),
        interrupt);
    const Streamed version = co_await streaming;
    // An interrupted or failed answer is never stored, even when part of it was printed.
    if (version.code != ExitCode::success)
        co_return version.code;
    // An answer of only whitespace counts as empty.
    if (version.text.trimmed().isEmpty()) {
        console::errLine(QStringLiteral("The answer was empty; nothing was stored"));
        co_return ExitCode::failure;
    }
    // The new version keeps the run's original prompt, kind and template; refinedFrom points back
    // to the run it came from.
    QCoro::Task<HistoryEntity> saving = useCase->saveVersion({.originalPrompt = record->originalPrompt(),
        .text = version.text.trimmed(),
        .kind = record->type(),
        .apiConfigId = configId,
        .templateId = record->templateId(),
        .refinedFrom = record->id(),
        .feedback = feedback});
    const HistoryEntity stored = co_await saving;
    // The new id goes to standard error, so standard output holds only the answer.
    console::errLine(QStringLiteral("Stored in the history as %1").arg(stored.id()));
    co_return ExitCode::success;
}

QCoro::Task<int> compareTask(std::shared_ptr<const CompareUseCase> useCase, ProviderContainer *scope,
    QString historyId, std::optional<QString> message, std::optional<QString> configOption,
    CancellationToken interrupt)
{
    QCoro::Task<std::optional<HistoryEntity>> reading = readRecord(useCase, historyId);
    const std::optional<HistoryEntity> record = co_await reading;
    if (!record)
        co_return ExitCode::failure;
    // Only a system-prompt run needs a non-blank message; other kinds send an empty message when
    // none is given.
    const bool system = record->type() == QLatin1String("systemOptimize");
    if (system && (!message || message->trimmed().isEmpty()))
        throw UsageError(QStringLiteral("%1 is a system prompt: give the MESSAGE to send under each version.")
                             .arg(historyId),
            QStringLiteral("compare"));
    const QString configId = configFor(*scope, configOption, *record);
    const QString testMessage = message.value_or(QString());

    int code = ExitCode::success;
    // Fixed order: the original side is always streamed before the optimized one.
    const std::pair<QString, QString> sides[] = {{QStringLiteral("Original"), record->originalPrompt()},
        {QStringLiteral("Optimized"), record->optimizedPrompt()}};
    for (const auto &[title, prompt] : sides) {
        console::out(QStringLiteral("== %1 ==\n").arg(title));
        QCoro::Task<Streamed> streaming = streamOut(
            useCase->answer(configId, trialMessages(record->type(), prompt, testMessage), interrupt),
            interrupt);
        const Streamed answer = co_await streaming;
        // An interrupt stops at once, so the optimized side is not tried after an interrupted
        // original.
        if (answer.code == ExitCode::interrupted)
            co_return answer.code;
        // A failed side does not keep the other from being tried.
        if (answer.code != ExitCode::success)
            code = answer.code;
    }
    co_return code;
}

} // namespace

QCoro::Task<int> runRefine(ProviderContainer &scope, QString historyId, QString feedback,
    std::optional<QString> configId, CancellationToken interrupt)
{
    // The use case is held in the coroutine by shared ownership, but the scope is only a pointer:
    // the caller must keep it alive until the task ends.
    return refineTask(scope.read(compareUseCaseProvider), &scope, std::move(historyId), std::move(feedback),
        std::move(configId), std::move(interrupt));
}

QCoro::Task<int> runCompare(ProviderContainer &scope, QString historyId, std::optional<QString> message,
    std::optional<QString> configId, CancellationToken interrupt)
{
    return compareTask(scope.read(compareUseCaseProvider), &scope, std::move(historyId), std::move(message),
        std::move(configId), std::move(interrupt));
}

} // namespace quorvel::cli

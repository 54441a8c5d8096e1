/*
 * Runs one console invocation and returns its exit code. run parses the arguments and prints help
 * directly. It then collects the prompt or API key from the user before any data is opened, and
 * watches Ctrl+C only for optimize and import. Finally it blocks on execute through
 * QCoro::waitFor. execute opens a CliSession, hands the session's provider scope to the command's
 * coroutine, turns UsageError into exit 2 and any other exception into exit 1, and closes the
 * session after every dispatched command before returning the code.
 */
#include "clirunner.h"

#include "cliinvocation.h"
#include "clisession.h"
#include "comparecommands.h"
#include "configcommands.h"
#include "console.h"
#include "error/appexception.h"
#include "interruptwatcher.h"
#include "listcommands.h"
#include "optimizecommand.h"
#include "transfercommands.h"

#include <QCoroTask>

#include <exception>
#include <memory>

namespace quorvel::cli {

namespace {

/// @brief What the user hands over before any data is opened, so nothing is held while they type.
struct Input {
    QString prompt;
    NewApiConfig config;
};

// Wraps a synchronous result in a task, so that every branch of dispatch returns the same type.
QCoro::Task<int> finished(int code)
{
    co_return code;
}

QCoro::Task<int> dispatch(const Invocation &invocation, const Input &input, ProviderContainer &scope,
    const CancellationToken &interrupt)
{
    // Command::help never arrives here, because run prints help and returns first. The help case
    // only falls through to success.
    switch (invocation.command) {
    case Command::optimize:
        return runOptimize(scope,
            OptimizeRequest {input.prompt, invocation.kind, invocation.configId, invocation.templateId},
            interrupt);
    case Command::list:
        return runList(scope, invocation.listSubject, invocation.kind, invocation.json);
    case Command::settings:
        return finished(showSettings(scope, invocation.json));
    case Command::configsAdd:
        return runConfigsAdd(scope, input.config);
    case Command::select:
        return runSelect(scope, invocation.configId, invocation.templateId, invocation.kind);
    case Command::exportData:
        return runExport(scope, invocation.path);
    case Command::importData:
        return runImport(scope, invocation.path, interrupt);
    case Command::refine:
        return runRefine(scope, invocation.historyId, invocation.feedback, invocation.configId, interrupt);
    case Command::compare:
        return runCompare(scope, invocation.historyId, invocation.message, invocation.configId, interrupt);
    case Command::help:
        break;
    }
    return finished(ExitCode::success);
}

// Never throws: QCoro::waitFor would not see a failure of the task it waits for.
QCoro::Task<int> execute(Invocation invocation, Input input, CancellationToken interrupt)
{
    std::unique_ptr<CliSession> session;
    QString failure;
    try {
        QCoro::Task<std::unique_ptr<CliSession>> opening = CliSession::open();
        std::unique_ptr<CliSession> opened = co_await opening;
        session = std::move(opened);
    } catch (...) {
        // Opening failures become one line on standard error and exit 1. No command runs without a
        // session.
        failure = errorText(std::current_exception());
    }
    if (!session) {
        console::errLine(failure);
        co_return ExitCode::failure;
    }

    // The code starts as failure and is overwritten only by the command's own result or by the
    // usage code.
    int code = ExitCode::failure;
    try {
        QCoro::Task<int> work = dispatch(invocation, input, session->scope(), interrupt);
        const int result = co_await work;
        code = result;
    } catch (const UsageError &error) {
        console::err(usageMessage(error));
        code = ExitCode::usage;
    } catch (...) {
        console::errLine(errorText(std::current_exception()));
        code = ExitCode::failure;
    }
    // The close is reached after success and after any caught exception alike, so the session is
    // released before the code is returned.
    QCoro::Task<void> closing = session->close();
    co_await closing;
    co_return code;
}

/// Reads what the command needs from the user. Returns an exit code when the command ends here.
std::optional<int> readInput(const Invocation &invocation, Input &input)
{
    if (invocation.command == Command::optimize) {
        if (invocation.prompt) {
            input.prompt = *invocation.prompt;
        } else {
            if (console::inputIsTerminal())
                console::errLine(QStringLiteral("Type the prompt, then press Ctrl+D on a line of its own."));
            input.prompt = console::readAllInput();
            // The line break that ends the last line is not part of the prompt.
            if (input.prompt.endsWith(u'\n'))
                input.prompt.chop(input.prompt.endsWith(QLatin1String("\r\n")) ? 2 : 1);
        }
        // The engine's first check, before the data is opened.
        if (input.prompt.trimmed().isEmpty()) {
            console::errLine(QStringLiteral("Prompt is empty"));
            return ExitCode::failure;
        }
    }
    if (invocation.command == Command::configsAdd) {
        QString key;
        if (invocation.keyEnv)
            key = qEnvironmentVariable(invocation.keyEnv->toLocal8Bit().constData());
        else
            key = console::readSecret(QStringLiteral("API key: "));
        input.config = NewApiConfig::trimmed(
            invocation.name, key, invocation.baseUrl, invocation.model, !invocation.disabled);
        const QString problem = input.config.validationError();
        if (!problem.isEmpty()) {
            // An invalid new configuration is reported as a usage error of "configs", pointing to
            // its help, and exits with 2 before the data is opened.
            console::err(usageMessage(UsageError(problem, QStringLiteral("configs"))));
            return ExitCode::usage;
        }
    }
    return std::nullopt;
}

} // namespace

int run(const QStringList &arguments)
{
    Invocation invocation;
    try {
        invocation = parseInvocation(arguments);
    } catch (const UsageError &error) {
        console::err(usageMessage(error));
        return ExitCode::usage;
    }
    if (invocation.command == Command::help) {
        console::out(invocation.helpText);
        return ExitCode::success;
    }

    Input input;
    try {
        // A value in early means the command already ended with that exit code, for example an
        // empty prompt. AppException from reading the input ends the run with exit 1.
        if (const std::optional<int> early = readInput(invocation, input))
            return *early;
    } catch (const AppException &error) {
        console::errLine(error.message());
        return ExitCode::failure;
    }

    // Ctrl+C cancels an optimization or an import cleanly (an import then writes nothing); the
    // other commands keep its default effect.
    CancellationToken interrupt;
    std::unique_ptr<InterruptWatcher> watcher;
    if (invocation.command == Command::optimize || invocation.command == Command::importData) {
        // The watcher lives until run returns, covering the whole waitFor. Using it as the
        // connection's context object ties the lambda's lifetime to it.
        watcher = std::make_unique<InterruptWatcher>();
        QObject::connect(watcher.get(), &InterruptWatcher::interrupted, watcher.get(),
            [interrupt] { interrupt.cancel(); });
    }
    return QCoro::waitFor(execute(std::move(invocation), std::move(input), interrupt));
}

} // namespace quorvel::cli

/*
 * Turns the arguments after the program name into one Invocation, or throws UsageError carrying
 * the command it was meant for. parseInvocation picks a per-command function by the first word.
 * Each of those builds a CommandParser with that command's options, returns a help invocation when
 * -h or --help is present, then checks the positional count and the option combinations, and fills
 * only that command's fields. usageMessage turns a UsageError into the two lines printed on
 * standard error, pointing at the help of the command that failed.
 */
#include "cliinvocation.h"

#include "clihelp.h"

#include <QCommandLineParser>

namespace quorvel::cli {

// The message travels through std::runtime_error as std::string, and message() decodes what() from
// UTF-8. The text survives the round trip only as far as toStdString encodes it as UTF-8.
UsageError::UsageError(const QString &message, QString command)
    : std::runtime_error(message.toStdString())
    , command_(std::move(command))
{ }

// For example, UsageError("Give the history id.", "compare") yields "quorvel-cli: Give the history
// id." followed by "Run "quorvel-cli compare --help" for usage." An empty command points to
// "quorvel-cli --help" instead.
QString usageMessage(const UsageError &error)
{
    const QString helpCommand = error.command().isEmpty()
        ? QStringLiteral("quorvel-cli --help")
        : QStringLiteral("quorvel-cli %1 --help").arg(error.command());
    return QStringLiteral("quorvel-cli: %1\nRun \"%2\" for usage.\n").arg(error.message(), helpCommand);
}

// Translates the option spelling into the stored kind strings that SettingsRepository::templateKey
// compares against. command only names which help the error points to.
QString kindFromOption(const QString &value, const QString &command)
{
    if (value == QLatin1String("user"))
        return QStringLiteral("userOptimize");
    if (value == QLatin1String("system"))
        return QStringLiteral("systemOptimize");
    throw UsageError(
        QStringLiteral("--kind must be \"user\" or \"system\", not \"%1\".").arg(value), command);
}

namespace {

// These option objects are shared by every CommandParser. Options given a third argument (a value
// name) take a value, as in --kind user. The ones without it, --json, --disabled and help, are
// plain flags.
const QCommandLineOption helpOption {{QStringLiteral("h"), QStringLiteral("help")}};
const QCommandLineOption jsonOption {QStringLiteral("json")};
const QCommandLineOption kindOption {QStringLiteral("kind"), {}, QStringLiteral("kind")};
const QCommandLineOption configOption {QStringLiteral("config"), {}, QStringLiteral("id")};
const QCommandLineOption templateOption {QStringLiteral("template"), {}, QStringLiteral("id")};
const QCommandLineOption nameOption {QStringLiteral("name"), {}, QStringLiteral("name")};
const QCommandLineOption baseUrlOption {QStringLiteral("base-url"), {}, QStringLiteral("url")};
const QCommandLineOption modelOption {QStringLiteral("model"), {}, QStringLiteral("model")};
const QCommandLineOption disabledOption {QStringLiteral("disabled")};
const QCommandLineOption keyEnvOption {QStringLiteral("key-env"), {}, QStringLiteral("variable")};

/// Parses one command's arguments (the command's own name first, as QCommandLineParser expects a
/// program name) with the given options; `--help` is always accepted.
class CommandParser {
public:
    // Help is registered first on every parser, so every command accepts -h and --help even when
    // its option list is empty, as with export and import.
    CommandParser(QString command, const QList<QCommandLineOption> &options)
        : command_(std::move(command))
    {
        parser_.addOption(helpOption);
        for (const QCommandLineOption &option : options)
            parser_.addOption(option);
    }

    /// False when `--help` was given.
    bool parse(const QStringList &arguments)
    {
        // QCommandLineParser treats the first element as the program name and skips it, so the
        // command name is prepended to keep the real arguments. A false return covers unknown
        // options and options missing their value, and its errorText becomes the usage message.
        if (!parser_.parse(QStringList {command_} + arguments))
            throw UsageError(parser_.errorText(), command_);
        // Help takes precedence over the checks that callers run afterwards, such as required
        // options and positional counts. For example, "select --help" returns help even though
        // neither --config nor --template was given. Errors found by parse itself are still thrown
        // first.
        return !parser_.isSet(helpOption);
    }

    [[nodiscard]] bool isSet(const QCommandLineOption &option) const { return parser_.isSet(option); }
    [[nodiscard]] std::optional<QString> value(const QCommandLineOption &option) const
    {
        return parser_.isSet(option) ? std::optional(parser_.value(option)) : std::nullopt;
    }
    [[nodiscard]] QString required(const QCommandLineOption &option) const
    {
        // The message uses the option's first name. For example, a missing --base-url gives
        // "--base-url is required."
        if (!parser_.isSet(option))
            throw UsageError(QStringLiteral("--%1 is required.").arg(option.names().constFirst()), command_);
        return parser_.value(option);
    }
    [[nodiscard]] QStringList positional() const { return parser_.positionalArguments(); }

    /// At most `count` positional arguments; `what` names them in the message.
    void allowPositional(qsizetype count, const QString &what) const
    {
        // value(count) is the first surplus argument. For example, optimize with positional
        // arguments "make" and "shorter" has count 1, so "shorter" is reported as "Unexpected
        // argument "shorter" (quote a prompt of several words)."
        if (parser_.positionalArguments().size() > count)
            throw UsageError(QStringLiteral("Unexpected argument \"%1\" (%2).")
                                 .arg(parser_.positionalArguments().value(count), what),
                command_);
    }

    [[nodiscard]] std::optional<QString> kind() const
    {
        const std::optional<QString> given = value(kindOption);
        // A bad --kind value throws here, so this call's position in each parse function decides
        // which error wins when several apply.
        return given ? std::optional(kindFromOption(*given, command_)) : std::nullopt;
    }

private:
    QString command_;
    QCommandLineParser parser_;
};

Invocation help(const QString &text)
{
    Invocation invocation;
    invocation.command = Command::help;
    invocation.helpText = text;
    return invocation;
}

Invocation parseOptimize(const QStringList &arguments)
{
    // Only the options listed here are accepted. Any other option, such as --json, fails in parse
    // with an unknown-option error.
    CommandParser parser(QStringLiteral("optimize"), {kindOption, configOption, templateOption});
    if (!parser.parse(arguments))
        return help(optimizeHelp());
    parser.allowPositional(1, QStringLiteral("quote a prompt of several words"));
    Invocation invocation;
    invocation.command = Command::optimize;
    invocation.kind = parser.kind();
    invocation.configId = parser.value(configOption);
    invocation.templateId = parser.value(templateOption);
    // With no positional argument the prompt stays nullopt, and readInput then reads standard
    // input. An explicit "" is a present but empty prompt, which readInput rejects.
    if (!parser.positional().isEmpty())
        invocation.prompt = parser.positional().constFirst();
    return invocation;
}

Invocation parseList(const QStringList &arguments)
{
    CommandParser parser(QStringLiteral("list"), {jsonOption, kindOption});
    if (!parser.parse(arguments))
        return help(listHelp());
    const QStringList positional = parser.positional();
    // The empty case is checked before allowPositional so that it gets its own message, and only
    // the first positional is inspected as the subject.
    if (positional.isEmpty())
        throw UsageError(
            QStringLiteral("Say what to list: configs, templates or history."), QStringLiteral("list"));
    parser.allowPositional(1, QStringLiteral("list takes one subject"));
    Invocation invocation;
    invocation.command = Command::list;
    invocation.json = parser.isSet(jsonOption);
    const QString &subject = positional.constFirst();
    if (subject == QLatin1String("configs"))
        invocation.listSubject = ListSubject::configs;
    else if (subject == QLatin1String("templates"))
        invocation.listSubject = ListSubject::templates;
    else if (subject == QLatin1String("history"))
        invocation.listSubject = ListSubject::history;
    else
        throw UsageError(
            QStringLiteral("Cannot list \"%1\": choose configs, templates or history.").arg(subject),
            QStringLiteral("list"));
    // The subject is validated before --kind, so "list foo --kind x" reports the subject, not the
    // kind.
    invocation.kind = parser.kind();
    if (invocation.kind && invocation.listSubject != ListSubject::templates)
        throw UsageError(QStringLiteral("--kind applies to templates only."), QStringLiteral("list"));
    return invocation;
}

Invocation parseSettings(const QStringList &arguments)
{
    CommandParser parser(QStringLiteral("settings"), {jsonOption});
    if (!parser.parse(arguments))
        return help(settingsHelp());
    parser.allowPositional(0, QStringLiteral("settings takes no argument"));
    Invocation invocation;
    invocation.command = Command::settings;
    invocation.json = parser.isSet(jsonOption);
    return invocation;
}

Invocation parseConfigs(const QStringList &arguments)
{
    const QString command = QStringLiteral("configs");
    // configs takes a subcommand word, so help and "add" are recognised by hand before any
    // CommandParser exists. Only a first word of exactly -h or --help counts as help here.
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("Say what to do: add."), command);
    if (arguments.constFirst() == QLatin1String("--help") || arguments.constFirst() == QLatin1String("-h"))
        return help(configsHelp());
    if (arguments.constFirst() != QLatin1String("add"))
        throw UsageError(
            QStringLiteral("Unknown configs command \"%1\".").arg(arguments.constFirst()), command);
    CommandParser parser(
        QStringLiteral("configs"), {nameOption, baseUrlOption, modelOption, disabledOption, keyEnvOption});
    // mid(1) drops the word "add". The parser is still named "configs", so its errors point to
    // "quorvel-cli configs --help".
    if (!parser.parse(arguments.mid(1)))
        return help(configsHelp());
    parser.allowPositional(
        0, QStringLiteral("the key is never an argument: use standard input or --key-env"));
    Invocation invocation;
    invocation.command = Command::configsAdd;
    invocation.name = parser.required(nameOption);
    invocation.baseUrl = parser.required(baseUrlOption);
    invocation.model = parser.required(modelOption);
    invocation.disabled = parser.isSet(disabledOption);
    invocation.keyEnv = parser.value(keyEnvOption);
    // "--key-env=" yields a present but empty name, which is rejected here rather than read as an
    // unset variable.
    if (invocation.keyEnv && invocation.keyEnv->isEmpty())
        throw UsageError(QStringLiteral("--key-env needs the name of an environment variable."), command);
    return invocation;
}

Invocation parseSelect(const QStringList &arguments)
{
    CommandParser parser(QStringLiteral("select"), {configOption, templateOption, kindOption});
    if (!parser.parse(arguments))
        return help(selectHelp());
    parser.allowPositional(0, QStringLiteral("use --config or --template"));
    Invocation invocation;
    invocation.command = Command::select;
    invocation.configId = parser.value(configOption);
    invocation.templateId = parser.value(templateOption);
    invocation.kind = parser.kind();
    // Both ids may be given together. The checks run in this order: at least one id, then --kind
    // only with --template, then no empty id.
    if (!invocation.configId && !invocation.templateId)
        throw UsageError(
            QStringLiteral("Give --config ID, --template ID or both."), QStringLiteral("select"));
    if (invocation.kind && !invocation.templateId)
        throw UsageError(QStringLiteral("--kind goes with --template."), QStringLiteral("select"));
    if ((invocation.configId && invocation.configId->isEmpty())
        || (invocation.templateId && invocation.templateId->isEmpty()))
        throw UsageError(QStringLiteral("An id cannot be empty."), QStringLiteral("select"));
    return invocation;
}

// Shared by export and import. name is the literal command word, so the help pointer in its errors
// matches what was typed. command only chooses the wording of the missing-path message.
Invocation parsePath(
    Command command, const QString &name, const QString &helpText, const QStringList &arguments)
{
    CommandParser parser(name, {});
    if (!parser.parse(arguments))
        return help(helpText);
    if (parser.positional().isEmpty())
        throw UsageError(command == Command::exportData ? QStringLiteral("Give the folder or file to write.")
                                                        : QStringLiteral("Give the backup file to read."),
            name);
    parser.allowPositional(1, QStringLiteral("one path only"));
    Invocation invocation;
    invocation.command = command;
    invocation.path = parser.positional().constFirst();
    return invocation;
}

Invocation parseRefine(const QStringList &arguments)
{
    const QString command = QStringLiteral("refine");
    CommandParser parser(command, {configOption});
    if (!parser.parse(arguments))
        return help(refineHelp());
    // The lower bound is checked first, so one argument gets "Give the history id and the
    // feedback." rather than a positional-count message. Three or more arguments fail in
    // allowPositional.
    if (parser.positional().size() < 2)
        throw UsageError(QStringLiteral("Give the history id and the feedback."), command);
    parser.allowPositional(2, QStringLiteral("quote feedback of several words"));
    Invocation invocation;
    invocation.command = Command::refine;
    invocation.configId = parser.value(configOption);
    invocation.historyId = parser.positional().at(0);
    // Only the feedback is trimmed. For example, "  " becomes empty and is rejected, while
    // historyId is kept exactly as given.
    invocation.feedback = parser.positional().at(1).trimmed();
    if (invocation.feedback.isEmpty())
        throw UsageError(QStringLiteral("Feedback is empty"), command);
    return invocation;
}

Invocation parseCompare(const QStringList &arguments)
{
    const QString command = QStringLiteral("compare");
    CommandParser parser(command, {configOption});
    if (!parser.parse(arguments))
        return help(compareHelp());
    if (parser.positional().isEmpty())
        throw UsageError(QStringLiteral("Give the history id."), command);
    parser.allowPositional(2, QStringLiteral("quote a message of several words"));
    Invocation invocation;
    invocation.command = Command::compare;
    invocation.configId = parser.value(configOption);
    invocation.historyId = parser.positional().at(0);
    // The second positional becomes the message, and an omitted one leaves message as nullopt.
    if (parser.positional().size() > 1)
        invocation.message = parser.positional().at(1);
    return invocation;
}

} // namespace

Invocation parseInvocation(const QStringList &arguments)
{
    // This error and the unknown-command error below carry no command, so both point to the
    // top-level help.
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("Give a command."));
    const QString &command = arguments.constFirst();
    // Everything after the command word is passed on. Options placed before the command word are
    // therefore read as the command itself and rejected as unknown.
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")
        || command == QLatin1String("help"))
        return help(mainHelp());
    if (command == QLatin1String("optimize"))
        return parseOptimize(rest);
    if (command == QLatin1String("list"))
        return parseList(rest);
    if (command == QLatin1String("settings"))
        return parseSettings(rest);
    if (command == QLatin1String("configs"))
        return parseConfigs(rest);
    if (command == QLatin1String("select"))
        return parseSelect(rest);
    if (command == QLatin1String("export"))
        return parsePath(Command::exportData, command, exportHelp(), rest);
    if (command == QLatin1String("import"))
        return parsePath(Command::importData, command, importHelp(), rest);
    if (command == QLatin1String("refine"))
        return parseRefine(rest);
    if (command == QLatin1String("compare"))
        return parseCompare(rest);
    throw UsageError(QStringLiteral("Unknown command \"%1\".").arg(command));
}

} // namespace quorvel::cli

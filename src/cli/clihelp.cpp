/*
 * Supplies the fixed usage texts of the console program, one function per command plus the
 * top-level one. parseInvocation returns them as help invocations when -h, --help or the word help
 * is given, and run writes them to standard output unchanged and exits with success. Each text
 * describes the options and positional arguments that the matching parse function in
 * cliinvocation.cpp registers and checks, so a change to a parser's options or checks needs the
 * matching change here.
 */
#include "clihelp.h"

namespace quorvel::cli {

// The command list names the verbs that parseInvocation dispatches on. parseInvocation also
// accepts "help", "-h" and "--help" before any command. The exit codes listed here are the
// ExitCode constants 0, 1, 2 and 130.
QString mainHelp()
{
    return QStringLiteral(
        "Usage: quorvel-cli <command> [options]\n"
        "\n"
        "The console companion of Quorvel, on the same database, settings and installation settings\n"
        "as the application (QUORVEL_HOME, QUORVEL_INSTALLATION_FILE). Close Quorvel first: while it\n"
        "runs it holds its settings, and quorvel-cli stops with a message.\n"
        "\n"
        "Commands:\n"
        "  optimize [PROMPT]                     optimize a prompt; the result streams to standard output\n"
        "  list configs|templates|history        list API configurations, templates or history\n"
        "  settings                              show theme, language and the remembered selections\n"
        "  configs add                           add an API configuration (the key from standard input)\n"
        "  select --config ID | --template ID    remember the configuration or template to use\n"
        "  export DIR|FILE                       write a backup file\n"
        "  import FILE                           merge a backup file into the data\n"
        "  refine HISTORY_ID FEEDBACK            a new version of a stored result, from your feedback\n"
        "  compare HISTORY_ID [MESSAGE]          the answers to a stored run's two prompts\n"
        "\n"
        "Run \"quorvel-cli <command> --help\" for a command's options.\n"
        "\n"
        "Exit codes: 0 success, 1 failure, 2 wrong usage, 130 interrupted (Ctrl+C).\n");
}

// The text's details map to the code as follows. "One final line break is dropped" is readInput
// chopping a single trailing "\n" or "\r\n". The kinds user and system go through kindFromOption.
// At most one PROMPT is accepted, which is why a prompt of several words must be quoted. Ctrl+C
// stopping the run matches run installing an InterruptWatcher for optimize.
QString optimizeHelp()
{
    return QStringLiteral(
        "Usage: quorvel-cli optimize [--kind user|system] [--config ID] [--template ID] [PROMPT]\n"
        "\n"
        "Optimizes PROMPT, or the text read from standard input when no PROMPT is given (one final\n"
        "line break is dropped). The result is written to standard output piece by piece as it\n"
        "arrives and ends with a line break. A finished run is stored in the history, as in the\n"
        "application; a failed or interrupted run is not.\n"
        "\n"
        "Options:\n"
        "  --kind user|system   the kind of prompt: a user prompt (default) or a system prompt;\n"
        "                       without it, the kind of the template given with --template\n"
        "  --config ID          the API configuration for this run only\n"
        "  --template ID        the template for this run only\n"
        "  -h, --help           show this help\n"
        "\n"
        "Without --config or --template the remembered selections are used, as in the application\n"
        "(see \"quorvel-cli select\"). --config and --template apply to this run only: they do not\n"
        "change the remembered selections. When nothing is remembered yet, the first enabled API\n"
        "configuration and the first user-prompt template are chosen and remembered, as the\n"
        "application does when it starts.\n"
        "\n"
        "Ctrl+C stops the run: the connection is closed and nothing is stored.\n"
        "\n"
        "Exit codes: 0 success, 1 the run failed (the reason on standard error), 2 wrong usage,\n"
        "130 interrupted.\n");
}

// parseList requires exactly one subject, and it rejects --kind for any subject other than
// templates, as this text states.
QString listHelp()
{
    return QStringLiteral(
        "Usage: quorvel-cli list configs|templates|history [--json] [--kind user|system]\n"
        "\n"
        "  configs     API configurations, newest first; the key only as \"set\" or \"not set\"\n"
        "  templates   templates, last changed first; --kind user|system shows one kind only\n"
        "  history     optimization runs, newest first\n"
        "\n"
        "Options:\n"
        "  --json       a JSON array instead of tab-separated lines with a header\n"
        "  --kind       templates of one kind: user or system\n"
        "  -h, --help   show this help\n");
}

// parseSettings accepts no positional argument. The only option besides help is --json.
QString settingsHelp()
{
    return QStringLiteral(
        "Usage: quorvel-cli settings [--json]\n"
        "\n"
        "Shows the theme (themeMode), the language (locale) and the three remembered selections\n"
        "(selectedApiConfigId, selectedUserTemplateId, selectedSystemTemplateId).\n"
        "\n"
        "Options:\n"
        "  --json       a JSON object instead of tab-separated lines with a header\n"
        "  -h, --help   show this help\n");
}

// --name, --base-url and --model are checked with CommandParser::required, so leaving one out is a
// usage error naming it. parseConfigs allows no positional argument, and its message points to
// standard input or --key-env. readInput reads the key through console::readSecret or from the
// named environment variable.
QString configsHelp()
{
    return QStringLiteral(
        "Usage: quorvel-cli configs add --name NAME --base-url URL --model MODEL [--disabled]\n"
        "                              [--key-env VARIABLE]\n"
        "\n"
        "Adds an API configuration and prints its id. The API key is read from standard input\n"
        "(typed without echo on a terminal), or from the environment variable named by --key-env;\n"
        "it is never taken from an argument, which other users of the computer could see. The key\n"
        "is stored encrypted, as the application stores it, and is never printed.\n"
        "\n"
        "Options:\n"
        "  --name NAME           the configuration's name\n"
        "  --base-url URL        the full chat-completions address\n"
        "                        (for example https://api.openai.com/v1/chat/completions)\n"
        "  --model MODEL         the model id sent with every request\n"
        "  --disabled            add it disabled (enabled by default)\n"
        "  --key-env VARIABLE    read the key from this environment variable\n"
        "  -h, --help            show this help\n");
}

// parseSelect enforces the stated rules. It needs --config, --template or both, it accepts --kind
// only together with --template, and it rejects an empty id. Checking that the template's kind
// matches --kind happens when the command runs.
QString selectHelp()
{
    return QStringLiteral(
        "Usage: quorvel-cli select [--config ID] [--template ID [--kind user|system]]\n"
        "\n"
        "Remembers the API configuration and the template that the application and\n"
        "\"quorvel-cli optimize\" use, as choosing them in the application does. A template is\n"
        "remembered for its own kind; --kind, when given, must match it.\n"
        "\n"
        "Options:\n"
        "  --config ID     the API configuration to use\n"
        "  --template ID   the template to use for its kind\n"
        "  --kind          user or system: the kind the template must have\n"
        "  -h, --help      show this help\n");
}

// parsePath requires exactly one path and does not distinguish a folder from a file. That choice
// is made by runExport.
QString exportHelp()
{
    return QStringLiteral(
        "Usage: quorvel-cli export DIR|FILE\n"
        "\n"
        "Writes all API configurations (keys in their encrypted form only), templates, history and\n"
        "the remembered selections to a backup file, in the application's format. Given a folder,\n"
        "the file is named as the application names it (quorvel_backup_<date>_<time>.json);\n"
        "otherwise the path is the file, replaced when it exists. The file's path is printed.\n"
        "\n"
        "Options:\n"
        "  -h, --help   show this help\n");
}

// The same parsePath handles import. run watches Ctrl+C for import as well as for optimize, and
// passes the cancellation token to runImport.
QString importHelp()
{
    return QStringLiteral(
        "Usage: quorvel-cli import FILE\n"
        "\n"
        "Merges a backup file as the application does: records whose id exists are overwritten,\n"
        "the others are added, nothing is deleted, and the remembered selections in the file are\n"
        "stored. All or nothing: after any failure the data is as it was. A file that is not a\n"
        "backup is reported as \"Invalid backup file\".\n"
        "\n"
        "Options:\n"
        "  -h, --help   show this help\n");
}

// parseRefine requires exactly two positional arguments, the history id and then the feedback. It
// trims the feedback and rejects it when nothing is left, so feedback of several words has to be
// quoted.
QString refineHelp()
{
    return QStringLiteral(
        "Usage: quorvel-cli refine [--config ID] HISTORY_ID FEEDBACK\n"
        "\n"
        "Asks the model for a new version of the optimized prompt of the stored run HISTORY_ID,\n"
        "written from its original prompt, its optimized prompt and FEEDBACK (for example \"shorter\"\n"
        "or \"add two examples\"). The new version is written to standard output as it arrives and\n"
        "is then stored in the history as a new run whose metadata names the run it was refined\n"
        "from and the feedback; its id is printed on standard error. A failed or interrupted run\n"
        "stores nothing. The instruction is worded in the application's language.\n"
        "\n"
        "Options:\n"
        "  --config ID   the API configuration to ask (default: the selected one, else the one\n"
        "                that made the stored run)\n"
        "  -h, --help    show this help\n"
        "\n"
        "Exit codes: 0 success, 1 failure, 2 wrong usage, 130 interrupted.\n");
}

// parseCompare takes the history id and at most one MESSAGE. An omitted message stays nullopt in
// Invocation::message.
QString compareHelp()
{
    return QStringLiteral(
        "Usage: quorvel-cli compare [--config ID] HISTORY_ID [MESSAGE]\n"
        "\n"
        "Tries the original and the optimized prompt of the stored run HISTORY_ID on the same\n"
        "model: the answer to each is written to standard output as it arrives, the original's\n"
        "first, each under a header line (\"== Original ==\", \"== Optimized ==\"). A user prompt is\n"
        "sent as it is; a system prompt is sent as the system message with MESSAGE, which it then\n"
        "needs, as the user message. Nothing is stored. When one answer fails, the other is still\n"
        "tried and the exit code is 1.\n"
        "\n"
        "Options:\n"
        "  --config ID   the API configuration to ask (default: the selected one, else the one\n"
        "                that made the stored run)\n"
        "  -h, --help    show this help\n"
        "\n"
        "Exit codes: 0 success, 1 failure, 2 wrong usage, 130 interrupted.\n");
}

} // namespace quorvel::cli

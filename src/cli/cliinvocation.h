#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace quorvel::cli {

/// The process's exit codes.
namespace ExitCode {
inline constexpr int success = 0;
inline constexpr int failure = 1;
inline constexpr int usage = 2;
/// 128 + SIGINT, what shells report for a run stopped with Ctrl+C.
inline constexpr int interrupted = 130;
} // namespace ExitCode

/// @brief A command line that does not fit any command; `command` names the one it was meant
/// for (empty for the top level), so the message can point to its help.
class UsageError : public std::runtime_error {
public:
    UsageError(const QString &message, QString command = {});
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
    [[nodiscard]] const QString &command() const { return command_; }

private:
    QString command_;
};

enum class Command {
    help,
    optimize,
    list,
    settings,
    configsAdd,
    select,
    exportData,
    importData,
    refine,
    compare
};

/// What `list` shows.
enum class ListSubject { configs, templates, history };

/// @brief One parsed command line. Only the fields of `command` are meaningful.
struct Invocation {
    Command command = Command::help;
    /// For `help`: the text to print.
    QString helpText;

    /// A template kind as stored: "userOptimize" or "systemOptimize".
    std::optional<QString> kind;
    std::optional<QString> configId;
    std::optional<QString> templateId;
    /// optimize: the prompt argument; absent means standard input.
    std::optional<QString> prompt;

    ListSubject listSubject = ListSubject::configs;
    bool json = false;

    // configs add
    QString name;
    QString baseUrl;
    QString model;
    bool disabled = false;
    /// The environment variable that holds the key; absent: standard input.
    std::optional<QString> keyEnv;

    /// export: a folder or a file; import: the backup file.
    QString path;

    /// refine, compare: the stored run.
    QString historyId;
    /// refine: what should change.
    QString feedback;
    /// compare: the test message a system prompt answers.
    std::optional<QString> message;
};

/// Parses the arguments after the program name. Throws UsageError.
[[nodiscard]] Invocation parseInvocation(const QStringList &arguments);

/// The lines printed for a usage error: the message and where to find the command's help.
[[nodiscard]] QString usageMessage(const UsageError &error);

/// "user" or "system" as a stored kind; throws UsageError for anything else.
[[nodiscard]] QString kindFromOption(const QString &value, const QString &command);

} // namespace quorvel::cli

#include "console.h"

#include "error/appexception.h"

#include <QStringDecoder>
#include <QtGlobal>

#include <algorithm>
#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <termios.h>
#include <unistd.h>
#endif

namespace quorvel::cli::console {

namespace {

// C0 and C1 control characters other than tab and line breaks, and DEL: what a terminal takes as
// a command (an escape sequence retitles or clears it) rather than as text.
bool isControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') || (c >= 0x7f && c <= 0x9f);
}

void write(std::FILE *stream, QStringView text)
{
    // Much of what is printed comes from servers and files; none of it may drive the terminal.
    QString shown;
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return isControl(c.unicode()); })) {
        shown = text.toString();
        for (QChar &c : shown) {
            if (isControl(c.unicode()))
                c = QChar::ReplacementCharacter;
        }
        text = shown;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

// Debug lines of the libraries (lock clean-up and the like) are diagnostics, not output.
void filterMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    errLine(QStringLiteral("quorvel-cli: ") + message);
}

#ifndef Q_OS_WIN
// The terminal's settings while the echo is off, restored even when Ctrl+C ends the process.
struct termios savedTerminal { };
volatile std::sig_atomic_t echoOff = 0;

extern "C" void restoreEchoAndStop(int signal)
{
    if (echoOff)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

QString readLine()
{
    QByteArray line;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        line.append(static_cast<char>(c));
    return QString::fromUtf8(line);
}

} // namespace

void setUp()
{
#ifdef Q_OS_WIN
    // Bytes pass unchanged (no "\n" to "\r\n" or code-page translation); the console shows UTF-8.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    SetConsoleCP(CP_UTF8);
#endif
    qInstallMessageHandler(filterMessages);
}

void out(QStringView text)
{
    write(stdout, text);
}

void err(QStringView text)
{
    write(stderr, text);
}

void errLine(QStringView text)
{
    write(stderr, text.toString() + u'\n');
}

bool inputIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stdin)) != 0;
#else
    return ::isatty(STDIN_FILENO) != 0;
#endif
}

QString readAllInput()
{
    QByteArray bytes;
    char buffer[4096];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) {
        bytes.append(buffer, static_cast<qsizetype>(read));
        if (bytes.size() > maxInputBytes)
            throw AppException(
                QStringLiteral("Standard input is longer than %1 MiB").arg(maxInputBytes / (1024 * 1024)));
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw AppException(QStringLiteral("Standard input is not valid UTF-8"));
    return text;
}

QString readSecret(const QString &prompt)
{
    if (!inputIsTerminal())
        return readAllInput().trimmed();
    err(prompt);
#ifdef Q_OS_WIN
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    const bool hidden = GetConsoleMode(input, &mode) && SetConsoleMode(input, mode & ~ENABLE_ECHO_INPUT);
    const QString line = readLine();
    if (hidden)
        SetConsoleMode(input, mode);
#else
    const bool hidden = ::tcgetattr(STDIN_FILENO, &savedTerminal) == 0;
    if (hidden) {
        struct termios quiet = savedTerminal;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        std::signal(SIGINT, restoreEchoAndStop);
        echoOff = 1;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    const QString line = readLine();
    if (hidden) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
        echoOff = 0;
        std::signal(SIGINT, SIG_DFL);
    }
#endif
    err(u"\n");
    return line.trimmed();
}

} // namespace quorvel::cli::console

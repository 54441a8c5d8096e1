#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <sys/stat.h>

namespace quorvel::testing {

/// What one run of quorvel-cli left behind.
struct CliRun {
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;

    [[nodiscard]] QJsonDocument json() const { return QJsonDocument::fromJson(out); }
    /// Everything the user saw.
    [[nodiscard]] QByteArray output() const { return out + err; }
};

/// @brief A private data folder for the CLI (QUORVEL_HOME) with its own installation file.
class CliHome {
public:
    /// Where API keys are encrypted with: the installation's key text, or a key file that the
    /// data folder makes for itself (each folder its own).
    enum class KeyText { installed, perDataFolder };

    /// `hostedServiceHost`: where the seeded, enabled hosted configuration points.
    explicit CliHome(const QString &hostedServiceHost = QStringLiteral("http://127.0.0.1:9"),
        KeyText keyText = KeyText::installed)
    {
        QDir().mkpath(home());
        QFile file(dir_.filePath(QStringLiteral("installation.json")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write the installation file");
        QJsonObject settings {{"hostedService", QJsonObject {{"host", hostedServiceHost}}}};
        if (keyText == KeyText::installed)
            settings.insert("aesKeyText", "cli-test-key-text-0123456789");
        file.write(QJsonDocument(settings).toJson());
    }

    /// The umask the runs start with (the test's own when unset).
    void setUmask(int mask) { umask_ = mask; }

    [[nodiscard]] QString home() const { return dir_.filePath(QStringLiteral("home")); }
    [[nodiscard]] QString path(const QString &name) const { return dir_.filePath(name); }

    [[nodiscard]] QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QUORVEL_HOME"), home());
        env.insert(
            QStringLiteral("QUORVEL_INSTALLATION_FILE"), dir_.filePath(QStringLiteral("installation.json")));
        return env;
    }

    /// Starts quorvel-cli with `input` on its standard input (closed afterwards); `started` runs
    /// once it is under way. The test's event loop keeps running meanwhile (fake servers answer).
    CliRun run(const QStringList &arguments, const QByteArray &input = {},
        const std::function<void(QProcess &)> &started = {}, const QProcessEnvironment &extra = {}) const
    {
        QProcess process;
        QProcessEnvironment env = environment();
        for (const QString &key : extra.keys())
            env.insert(key, extra.value(key));
        process.setProcessEnvironment(env);
        if (umask_ >= 0)
            process.setChildProcessModifier([mask = umask_] { ::umask(static_cast<mode_t>(mask)); });
        QSignalSpy finished(&process, &QProcess::finished);
        process.start(QStringLiteral(QUORVEL_CLI_PATH), arguments);
        if (!process.waitForStarted(10000))
            qFatal("quorvel-cli did not start");
        process.write(input);
        process.closeWriteChannel();
        if (started)
            started(process);
        if (process.state() != QProcess::NotRunning && !finished.wait(60000))
            qWarning("quorvel-cli did not finish within a minute");
        CliRun result;
        result.exitStatus = process.exitStatus();
        result.exitCode = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    /// Every byte of every file below the data folder (database, its journal, the boxes).
    [[nodiscard]] QByteArray allStoredBytes() const
    {
        QByteArray bytes;
        QDirIterator files(home(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll();
        }
        return bytes;
    }

private:
    QTemporaryDir dir_;
    int umask_ = -1;
};

/// A content delta as a server-sent event.
inline QByteArray contentEvent(const QByteArray &content)
{
    return "data: {\"choices\":[{\"delta\":{\"content\":\"" + content + "\"}}]}\n\n";
}

inline const QByteArray doneEvent = "data: [DONE]\n\n";

} // namespace quorvel::testing

/*
 * Helpers shared by the shell benchmarks and the screenshot tool: a synthetic chat-completion
 * stream, a prepared data folder, a re-run of this program in a child mode, and small measures.
 * useDataFolder only sets environment variables and writes files, so it must run before the
 * application starts.
 */
#include "streambench.h"

#include "homedriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>

namespace quorvel::tools {

QList<QByteArray> pieceWrites(int count, int perWrite)
{
    QList<QByteArray> writes;
    QByteArray batch;
    for (int i = 0; i < count; ++i) {
        const QByteArray piece
            = QByteArray::number(i % 100000).rightJustified(5, '0') + (i % 12 == 11 ? "ab\\n" : "abc");
        batch += R"(data: {"choices":[{"index":0,"delta":{"content":")" + piece + "\"}}]}\n\n";
        // A write is cut after every perWrite events and the remainder goes with [DONE] in the
        // last write, e.g. count 100 and perWrite 64 give two writes.
        if ((i + 1) % perWrite == 0) {
            writes.append(batch);
            batch.clear();
        }
    }
    batch += "data: [DONE]\n\n";
    writes.append(batch);
    return writes;
}

void useDataFolder(const QString &home)
{
    qputenv("QUORVEL_HOME", home.toLocal8Bit());
    const QString installation = QDir(home).filePath(QStringLiteral("installation.json"));
    QFile file(installation);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"updateServer": "http://127.0.0.1:9"})");
    file.close();
    qputenv("QUORVEL_INSTALLATION_FILE", installation.toLocal8Bit());
    HomeDriver::markOnboardingSeen(home);
}

QMap<QString, double> runChild(const QString &mode, const QString &url)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    child.start(QCoreApplication::applicationFilePath(), {mode, url});
    loop.exec();
    QMap<QString, double> values;
    const QString output = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    if (child.exitCode() != 0) {
        std::printf("%s run failed: %s\n", qPrintable(mode), qPrintable(output));
        return values;
    }
    // Output like "a=1.5 b=2" becomes a → 1.5 and b → 2; tokens without exactly one '=' are
    // skipped.
    for (const QString &pair : output.split(u' ')) {
        const auto parts = pair.split(u'=');
        if (parts.size() == 2)
            values.insert(parts[0], parts[1].toDouble());
    }
    return values;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Takes the upper middle for an even count: {1, 2, 3, 4} gives 3; an empty list gives 0.
    return values.empty() ? 0 : values[values.size() / 2];
}

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace quorvel::tools

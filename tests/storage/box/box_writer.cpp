// Test helper for tst_boxcrash: opens the box "crash" in a directory and writes numbered values,
// printing "ok <n>" after each write has completed. Usage: box_writer <directory> <first> <count>
#include "boxstore.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

using namespace quorvel;

namespace {

QCoro::Task<void> writeNumbered(QString directory, int first, int count)
{
    int exitCode = 0;
    try {
        BoxStore store;
        store.init(directory);
        auto box = co_await store.openBox(QStringLiteral("crash"));
        for (int i = first; i < first + count; ++i) {
            // A new key per write plus one key rewritten every time, so compactions keep happening.
            // (Built before the co_await: GCC 12 cannot keep a braced list alive across one.)
            std::vector<std::pair<BoxKey, BoxValue>> entries;
            entries.emplace_back(QStringLiteral("k%1").arg(i), QStringLiteral("value %1").arg(i));
            entries.emplace_back(QStringLiteral("counter"), qint64(i));
            co_await box->putAll(std::move(entries));
            std::printf("ok %d\n", i);
            std::fflush(stdout);
        }
    } catch (const std::exception &error) {
        std::fprintf(stderr, "box_writer: %s\n", error.what());
        exitCode = 1;
    }
    QCoreApplication::exit(exitCode);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: box_writer <directory> <first> <count>\n");
        return 2;
    }
    auto task = writeNumbered(args[1], args[2].toInt(), args[3].toInt());
    return app.exec();
}

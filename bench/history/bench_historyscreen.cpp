// The history screen over 100 000 records, in the real application: from the push of "/history"
// to the first frame that shows its rows (the list not loaded yet, and loaded by an earlier visit),
// the rows the view builds, and frame times while the list scrolls. Needs OpenGL: without a display
// it runs itself under xvfb-run.
#include "appdatabase.h"
#include "historybenchdata.h"
#include "search/historysearchindex.h"
#include "shelltool.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

using quorvel::tools::ShellTool;

namespace {

qint64 monotonicNs()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QQuickItem *historyList(QQuickView &view)
{
    return view.rootObject() ? view.rootObject()->findChild<QQuickItem *>(QStringLiteral("historyList"))
                             : nullptr;
}

int builtRows(QQuickItem *list)
{
    auto *content = list->property("contentItem").value<QQuickItem *>();
    int rows = 0;
    for (QQuickItem *child : content->childItems())
        rows += child->objectName() == QLatin1String("historyRow") && child->isVisible();
    return rows;
}

// Milliseconds from the push to the first swapped frame in which the list shows rows.
double openList(ShellTool &tool, QQuickView &view)
{
    tool.go(QStringLiteral("/"));
    std::atomic<bool> rowsInScene {false};
    std::atomic<bool> synced {false};
    std::atomic<qint64> frameNs {0};
    QObject guard;
    QObject::connect(&view, &QQuickWindow::afterAnimating, &guard, [&] {
        QQuickItem *list = historyList(view);
        rowsInScene = rowsInScene || (list && list->isVisible() && builtRows(list) > 0);
    });
    QObject::connect(
        &view, &QQuickWindow::beforeSynchronizing, &guard, [&] { synced = synced || rowsInScene; },
        Qt::DirectConnection);
    QObject::connect(
        &view, &QQuickWindow::frameSwapped, &guard,
        [&] {
            if (synced && frameNs == 0)
                frameNs = monotonicNs();
        },
        Qt::DirectConnection);
    const qint64 start = monotonicNs();
    // The first frame with rows is taken by the callbacks, whatever the page transition adds.
    tool.go(QStringLiteral("/history"));
    ShellTool::waitFor([&] { return frameNs != 0; }, 30000);
    return (frameNs - start) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    ShellTool::ensureDisplay(argc, argv);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toLocal8Bit());
    {
        quorvel::AppDatabase database(
            std::make_shared<quorvel::DatabaseConnection>(home.filePath(QStringLiteral("quorvel.sqlite"))));
        quorvel::bench::fillHistory(database);
        // The order beside the database, as any earlier start that showed the list leaves it.
        const qint64 start = monotonicNs();
        database.run([](SQLite::Database &db) { (void)quorvel::historysearch::newestIds(db, 1); })
            .waitForFinished();
        std::printf("history order made in %.0f ms\n", (monotonicNs() - start) / 1e6);
    }
    QQuickView view;
    ShellTool tool(view);
    if (!tool.start())
        return 1;

    const double cold = openList(tool, view);
    QQuickItem *list = historyList(view);
    ShellTool::waitFor(
        [&] { return list && list->property("count").toInt() == quorvel::bench::historyRecordCount; }, 30000);
    std::printf("open /history, first visit of this run: first frame with rows after %.0f ms\n", cold);
    std::vector<double> warm;
    for (int i = 0; i < 5; ++i)
        warm.push_back(openList(tool, view));
    std::sort(warm.begin(), warm.end());
    std::printf("open /history, list loaded before: first frame with rows after %.0f ms (median of 5, min "
                "%.0f, max %.0f)\n",
        warm[2], warm.front(), warm.back());
    list = historyList(view);
    ShellTool::waitFor(
        [&] { return list->property("count").toInt() == quorvel::bench::historyRecordCount; }, 30000);
    std::printf("rows built for %d records: %d\n", list->property("count").toInt(), builtRows(list));

    // Scroll through the list a screen per frame for three seconds.
    std::vector<double> frames;
    qint64 last = 0;
    QObject guard;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &guard, [&] {
        const qint64 now = monotonicNs();
        if (last)
            frames.push_back((now - last) / 1e6);
        last = now;
        const double y = list->property("contentY").toDouble() + list->height();
        list->setProperty("contentY", y);
        view.update();
    });
    ShellTool::wait(3000);
    QObject::disconnect(&view, nullptr, &guard, nullptr);
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        std::printf("scrolling a screen per frame: %zu frames, p50 %.1f ms, p99 %.1f ms, max %.1f ms; rows "
                    "built %d\n",
            frames.size(), frames[frames.size() / 2], frames[frames.size() * 99 / 100], frames.back(),
            builtRows(list));
    }
    return 0;
}

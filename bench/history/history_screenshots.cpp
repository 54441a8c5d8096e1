// Pictures of the history screens: the list (empty, with records, searching with marked matches)
// and the detail (plain and as a diff), in both themes, both languages and two window sizes.
// Run it under a real X server with OpenGL (xvfb-run), like quorvel-screenshots.
//
//   quorvel-history-screenshots [output-folder]      (default: ./screenshots-history)
#include "appscope.h"
#include "daos/historydao.h"
#include "databaseproviders.h"
#include "homedriver.h"
#include "shelltool.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <cstdio>

using namespace quorvel;
using namespace quorvel::tools;

namespace {

// One history record as UTF-8 literals; id becomes the record's id, which is how the detail routes
// below such as "/history/s2" reach a record.
struct Sample {
    const char *id;
    const char *original;
    const char *optimized;
    const char *type;
};

// Six records mixing Chinese and English, user and system optimizations; s2 and s5 are later
// opened by id, s5 giving the Chinese diff picture.
const Sample samples[] = {
    {"s1", "帮我写一段智能保温杯的推广文案，要吸引年轻人",
        "你是一名资深的短视频文案策划。请为一款智能便携保温杯撰写 3 "
        "条推广文案，突出长效保温、轻便防漏和高颜值，"
        "每条不超过 90 字，结尾附一句行动号召。",
        "userOptimize"},
    {"s2", "Summarize this meeting transcript into action items",
        "You are an executive assistant. Summarize the meeting transcript below into a numbered list of "
        "action "
        "items, each with an owner and a due date. Keep every item under 20 words.",
        "userOptimize"},
    {"s3", "你是一个翻译助手",
        "# Role: 专业翻译\n## Goals\n- 准确传达原文含义\n- 保持术语一致\n## Constraints\n- "
        "不添加原文没有的信息",
        "systemOptimize"},
    {"s4", "Write a Python function that removes duplicate lines from a file",
        "Write a Python 3 function `dedupe_lines(path)` that removes duplicate lines from a text file while "
        "keeping "
        "the first occurrence and the original order. Include type hints, a docstring and two unit tests.",
        "userOptimize"},
    {"s5", "把这段产品说明翻译成英文，语气专业一点，面向海外经销商，保留所有型号和参数，不要意译",
        "请将以下产品说明翻译为英文：\n1. 语气专业、简洁，面向海外经销商；\n2. 保留全部型号与技术参数；\n3. "
        "直译为主，不做意译。",
        "userOptimize"},
    {"s6", "You are a code reviewer",
        "You are a meticulous senior code reviewer. For each change, point out bugs, "
        "security issues and unclear names first, then style. Quote the line you mean.",
        "systemOptimize"},
};

// Deletes every history record, then, when withRecords is set, inserts the samples in order,
// waiting on each insert so the list is complete before the next screen is grabbed.
void setRecords(ProviderContainer &container, bool withRecords)
{
    HistoryDao &dao = container.read(appDatabaseProvider)->historyDao();
    dao.deleteAllHistories().waitForFinished();
    if (!withRecords)
        return;
    // Each record is 7 × 3'600'000 = 25'200'000 earlier than the one before: s1 gets
    // 1'764'974'800'000, s2 1'764'949'600'000, so the samples' order by time is fixed.
    qint64 time = 1'765'000'000'000;
    for (const Sample &s : samples) {
        time -= 3'600'000 * 7;
        dao.insertHistory(
               OptimizationHistoriesCompanion::insert(QString::fromUtf8(s.id), QString::fromUtf8(s.original),
                   QString::fromUtf8(s.optimized), QString::fromUtf8(s.type), QStringLiteral("local-model"),
                   QStringLiteral("builtin-user-structural-optimize"), time, QStringLiteral("{}")))
            .waitForFinished();
    }
}

// Sets the text of the search input found by object name; if no input is found nothing is set, but
// the 600 ms wait still runs before the caller grabs the screen.
void setSearch(ShellTool &tool, const QString &text)
{
    if (auto *input = tool.appRoot()->findChild<QObject *>(QStringLiteral("historySearchInput")))
        input->setProperty("text", text);
    ShellTool::wait(600);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    // Folder from the first argument, else relative to the working directory; mkpath also creates
    // missing parents.
    const QString outputDir
        = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots-history");
    QDir().mkpath(outputDir);

    // The temporary home and the installation file are placed in the environment before start, so
    // the started application reads them; a failed write still sets the variable.
    QTemporaryDir home;
    qputenv("QUORVEL_HOME", home.path().toLocal8Bit());
    const QString installation = home.filePath(QStringLiteral("installation.json"));
    QFile file(installation);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"updateServer": "http://127.0.0.1:9"})");
    file.close();
    qputenv("QUORVEL_INSTALLATION_FILE", installation.toLocal8Bit());
    // Done before start, so start-up finds onboarding already seen.
    HomeDriver::markOnboardingSeen(home.path());
    QQuickView view;
    ShellTool tool(view);
    if (!tool.start())
        return 1;
    // The database lives in the gate's scope, there once start-up is ready.
    ShellTool::waitFor([&tool] { return tool.scope() != nullptr; }, 20000);
    // waitFor can give up after 20 s, so the scope is checked again.
    if (!tool.scope())
        return 1;
    AppScope *gate = tool.scope()->gateScope();
    // The history records are written through the gate scope's container when there is one,
    // otherwise through the scope's own.
    ProviderContainer &container = gate ? gate->container() : tool.scope()->container();

    int written = 0;
    // 2 sizes × 2 themes × 2 languages, eight pictures each: up to 64 files.
    for (const QSize &size : {QSize(1280, 720), QSize(700, 900)}) {
        tool.resize(size);
        for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (const QString &language : {QStringLiteral("zh"), QStringLiteral("en")}) {
                tool.applySettings(theme, language);
                // For example "screenshots-history/1280x720-light-zh-", to which each picture name
                // and ".png" are added.
                const QString prefix = QStringLiteral("%1/%2x%3-%4-%5-")
                                           .arg(outputDir)
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(theme, language);
                const auto save = [&](const QString &name) {
                    if (tool.grab().save(prefix + name + QStringLiteral(".png")))
                        ++written;
                };
                // The empty list is shot first; after the records are inserted the route is pushed
                // again before the list is shot.
                setRecords(container, false);
                tool.go(QStringLiteral("/history"));
                save(QStringLiteral("history-empty"));
                setRecords(container, true);
                tool.go(QStringLiteral("/history"));
                save(QStringLiteral("history-list"));
                setSearch(
                    tool, language == QLatin1String("zh") ? QStringLiteral("翻译") : QStringLiteral("write"));
                save(QStringLiteral("history-search"));
                setSearch(tool, QStringLiteral("no-such-words"));
                save(QStringLiteral("history-search-none"));
                // The search is cleared before leaving, so the next combination's list starts
                // unfiltered.
                setSearch(tool, QString());
                tool.go(QStringLiteral("/history/s2"));
                save(QStringLiteral("history-detail"));
                // The diff view is turned on only if the detail page is found; the 300 ms wait
                // comes before the grab.
                if (auto *page = tool.appRoot()->findChild<QQuickItem *>(QStringLiteral("historyDetailPage")))
                    page->setProperty("showChanges", true);
                ShellTool::wait(300);
                save(QStringLiteral("history-detail-diff"));
                tool.go(QStringLiteral("/history/s5"));
                if (auto *page = tool.appRoot()->findChild<QQuickItem *>(QStringLiteral("historyDetailPage")))
                    page->setProperty("showChanges", true);
                ShellTool::wait(300);
                save(QStringLiteral("history-detail-diff-zh"));
                // No sample has this id, so this shot shows the detail for a record that does not
                // exist.
                tool.go(QStringLiteral("/history/missing"));
                save(QStringLiteral("history-detail-missing"));
            }
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(QDir(outputDir).absolutePath()));
    // Exit code 1 when not one picture was saved.
    return written > 0 ? 0 : 1;
}

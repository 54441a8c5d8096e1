// Renders every route and the interface kit gallery to PNG files, in both themes, both languages
// and two window sizes. Run it under a real X server with OpenGL (scripts/screenshots uses
// xvfb-run): the offscreen platform leaves the blur out.
//
//   quorvel-screenshots [output-folder]      (default: ./screenshots)
#include "appmain.h"
#include "fakehttpserver.h"
#include "homedriver.h"
#include "optimizationnotifier.h"
#include "shelltool.h"
#include "streambench.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickView>
#include <QTemporaryDir>

#include <cstdio>

using namespace quorvel::tools;

namespace {

// Turns a route into part of a file name: "/" becomes "home", others lose the leading slash and
// slashes become dashes, e.g. "/settings/api-configs/new" gives "settings-api-configs-new".
QString slug(const QString &location)
{
    QString name = location == QLatin1String("/") ? QStringLiteral("home") : location.mid(1);
    name.replace(u'/', u'-');
    return name;
}

// The answer of the pictured run, in pieces of a few characters as models send them.
QList<QByteArray> answerEvents(const QString &language)
{
    const QString answer = language == QLatin1String("zh")
        ? QStringLiteral(
            "你是一名资深的短视频文案策划。请为一款【智能便携保温杯】撰写 3 "
            "条适合抖音和小红书的推广文案。\n\n"
            "要求：\n  - 风格年轻化、有画面感、口语化\n  - 突出 24 小时长效保温、轻便防漏、颜值高三大卖点\n"
            "  - 每条控制在 90 字以内，开头三秒内给出情绪钩子\n  - 结尾附一句行动号召\n\n"
            "输出格式：编号列表，每条文案后用括号注明适合的平台。")
        : QStringLiteral(
            "You are a senior copywriter for short videos. Write 3 promotional copies for a "
            "[Smart Portable Thermos] for TikTok and Instagram.\n\nRequirements:\n"
            "  - Youthful, visual and conversational\n  - Highlight 24-hour insulation, a leak-proof "
            "light body and a striking design\n  - At most 90 words each, with an emotional hook in the "
            "first three seconds\n  - End each with a call to action\n\n"
            "Output: a numbered list; after each copy, name the platform it suits in brackets.");
    QList<QByteArray> events;
    // Four characters per event: a 10-character text gives pieces of 4, 4 and 2 characters, each
    // wrapped by contentEvent.
    for (qsizetype i = 0; i < answer.size(); i += 4)
        events.append(quorvel::test::contentEvent(answer.mid(i, 4)));
    return events;
}

void setPrompt(ShellTool &tool, const QString &text)
{
    // Sets the editor's text property directly; when no object named promptEditor is found,
    // nothing happens.
    if (auto *editor = tool.appRoot()->findChild<QObject *>(QStringLiteral("promptEditor")))
        editor->setProperty("text", text);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    // The first argument, if given, names the output folder; mkpath creates it together with any
    // missing parents.
    const QString outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(outputDir);

    // The temporary data folder is removed when home goes out of scope at the end of main, after
    // the last picture.
    QTemporaryDir home;
    // No update check leaves the machine, and the first-run sheet stays out of the pictures.
    useDataFolder(home.path());
    // Answers the chat requests of the runs below with whatever script was enqueued just before
    // each run.
    quorvel::test::FakeHttpServer model;
    QQuickView view;
    ShellTool tool(view);
    if (!tool.start())
        return 1;
    // The scope comes with the bootstrap, which a loaded machine may still be running.
    if (!ShellTool::waitFor([&tool] { return tool.scope() != nullptr; }, 30000))
        return 1;
    HomeDriver driver(*tool.scope());
    // Points the enabled configuration at the fake server's chat completions path, so every run
    // below reaches it.
    driver.useLocalModel(model.url(QStringLiteral("/v1/chat/completions")).toString());

    const QStringList locations {
        QStringLiteral("/"),
        QStringLiteral("/result"),
        QStringLiteral("/settings"),
        QStringLiteral("/settings/about-app"),
        QStringLiteral("/settings/api-configs"),
        QStringLiteral("/settings/api-configs/new"),
        QStringLiteral("/settings/api-configs/example-id/edit"),
        QStringLiteral("/settings/templates"),
        QStringLiteral("/settings/templates/new"),
        QStringLiteral("/settings/templates/example-id/edit"),
        QStringLiteral("/settings/privacy-policy"),
        QStringLiteral("/settings/user-agreement"),
        QStringLiteral("/settings/open-source"),
        QStringLiteral("/settings/discussion-group"),
        QStringLiteral("/settings/ai-app-manager"),
        QStringLiteral("/history"),
        QStringLiteral("/history/example-id"),
        QStringLiteral("/compare"),
        QStringLiteral("/no-such-page"),
    };
    // Each size, theme and language pass saves the 19 routes plus four home and four gallery
    // states; 2 × 2 × 2 passes make 8 × 27 = 216 pictures when every save succeeds.
    const QList<QSize> sizes {{1280, 720}, {700, 900}};
    int written = 0;
    for (const QSize &size : sizes) {
        tool.resize(size);
        for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (const QString &language : {QStringLiteral("zh"), QStringLiteral("en")}) {
                tool.applySettings(theme, language);
                // For example 1280×720, dark, en and /settings give
                // screenshots/1280x720-dark-en-settings.png.
                const QString prefix = QStringLiteral("%1/%2x%3-%4-%5-")
                                           .arg(outputDir)
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(theme, language);
                // A failed save is reported and the loop carries on; written counts saved files
                // only.
                const auto save = [&](const QString &name) {
                    if (tool.grab().save(prefix + name + QStringLiteral(".png")))
                        ++written;
                    else
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(prefix + name));
                };
                for (const QString &location : locations) {
                    tool.go(location);
                    save(slug(location));
                }
                // The home screen through a run: typed prompt, streaming, finished, failed.
                const QString prompt = language == QLatin1String("zh")
                    ? QStringLiteral("请为一款【智能便携保温杯】写文案，要吸引人一点。")
                    : QStringLiteral("Write a copy for a [Smart Portable Thermos], make it attractive.");
                tool.go(QStringLiteral("/"));
                setPrompt(tool, prompt);
                save(QStringLiteral("home-idle"));
                const QList<QByteArray> events = answerEvents(language);
                quorvel::test::HttpScript stalled(200);
                stalled.header("Content-Type", "text/event-stream");
                // Only the first half of the events is scripted before stall(), so home-streaming
                // shows part of the answer.
                for (qsizetype i = 0; i < events.size() / 2; ++i)
                    stalled.chunk(events[i]);
                stalled.stall();
                // Clearing first keeps an unused script from an earlier step from answering this
                // run.
                model.clearScripts();
                model.enqueue(stalled);
                driver.runUntil(prompt, QStringLiteral("streaming"));
                // runUntil returns at the first streaming status; the extra wait lets more
                // scripted pieces arrive and render before the grab.
                ShellTool::wait(1500);
                save(QStringLiteral("home-streaming"));
                // The held run is stopped and waited out so the engine can start again, and toasts
                // are then cleared before the next picture.
                driver.engine().stop();
                ShellTool::waitFor([&] { return !driver.engine().state().isRunning(); });
                tool.clearToasts();
                tool.go(QStringLiteral("/"));
                setPrompt(tool, prompt);
                model.clearScripts();
                // The whole answer this time, so the run reaches success.
                model.enqueue(quorvel::test::HttpScript::events(events, 2));
                driver.runUntil(prompt, QStringLiteral("success"));
                ShellTool::wait(900);
                save(QStringLiteral("home-success"));
                tool.go(QStringLiteral("/"));
                setPrompt(tool, prompt);
                model.clearScripts();
                // A 401 with an error body drives the run to the error status pictured as
                // home-error.
                model.enqueue(quorvel::test::HttpScript::json(
                    401, "Unauthorized", R"({"error":{"message":"Incorrect API key provided"}})"));
                driver.runUntil(prompt, QStringLiteral("error"));
                ShellTool::wait(900);
                save(QStringLiteral("home-error"));
                tool.clearToasts();
                tool.go(QStringLiteral("/"));
                // The gallery page is pushed over home; the scroll, dialog and toast pictures all
                // build on that page.
                QQuickItem *gallery = tool.showGallery();
                save(QStringLiteral("gallery"));
                tool.scrollToEnd(gallery);
                save(QStringLiteral("gallery-end"));
                tool.openGalleryDialog(gallery);
                save(QStringLiteral("gallery-dialog"));
                tool.closeDialogs();
                tool.showToasts();
                save(QStringLiteral("toast"));
                tool.clearToasts();
            }
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(QDir(outputDir).absolutePath()));
    // Exit status is 1 only when no picture was written; single failed saves are reported but
    // still exit 0.
    return written > 0 ? 0 : 1;
}

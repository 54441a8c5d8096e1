// Pictures the compare screen against a local model: idle, both answers streaming, one failed
// with a 401, a system prompt with its test message, and the refine flow (three versions, the
// diff of v1 and v3), in both themes, both languages and two window sizes. Runs under xvfb-run.
//
//   quorvel-compare-screenshots [output-folder]      (default: ./screenshots)
#include "answerstream.h"
#include "appmain.h"
#include "comparecontroller.h"
#include "comparedriver.h"
#include "fakehttpserver.h"
#include "homedriver.h"
#include "refinecontroller.h"
#include "shelltool.h"
#include "streambench.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

#include <cstdio>

using namespace quorvel;
using namespace quorvel::tools;

namespace {

// original and optimized are stored as the run; answer is streamed into the panes; refined2 and
// refined3 become refine versions; systemPrompt and testMessage fill the system-prompt picture.
struct Texts {
    QString original;
    QString optimized;
    QString answer;
    QString refined2;
    QString refined3;
    QString systemPrompt;
    QString testMessage;
};

// Only "zh" selects the Chinese set; any other language gets English.
Texts textsIn(const QString &language)
{
    if (language == QLatin1String("zh"))
        return {QStringLiteral("写一首关于大海的诗"),
            QStringLiteral("你是一位诗人。请写一首关于大海的现代诗，共四节，每节四行，意象鲜明，结尾点题。"),
            QStringLiteral("《海》\n\n清晨的浪花拍打着礁石，\n海鸥在薄雾里低声呼唤，\n"
                           "潮水带走昨夜的星光，\n也带来远方的消息。\n\n正午的海面像一面镜子，\n"
                           "渔船划开银色的波纹，\n孩子们在沙滩上奔跑，\n笑声被风吹得很远。"),
            QStringLiteral("你是一位诗人。请写一首关于大海的短诗，共两节，每节四行。"),
            QStringLiteral("你是一位诗人。请写一首关于大海的短诗，共两节，每节四行。\n"
                           "示例一：晨光里的浪花。\n示例二：夜色中的灯塔。"),
            QStringLiteral("你是一名耐心的数学老师，用简单的语言和一个例子回答学生的问题。"),
            QStringLiteral("什么是质数？")};
    return {QStringLiteral("write a poem about the sea"),
        QStringLiteral("You are a poet. Write a modern poem about the sea in four stanzas of four lines "
                       "each, with vivid images and an ending that names the theme."),
        QStringLiteral(
            "The Sea\n\nAt dawn the waves break on the rocks,\ngulls call softly through the mist,\n"
            "the tide takes last night's starlight\nand brings news from far away.\n\n"
            "At noon the water is a mirror,\nboats cut silver ripples through it,\n"
            "children run along the sand,\ntheir laughter carried by the wind."),
        QStringLiteral("You are a poet. Write a short poem about the sea in two stanzas of four lines."),
        QStringLiteral("You are a poet. Write a short poem about the sea in two stanzas of four lines.\n"
                       "Example one: waves in the morning light.\nExample two: a lighthouse at night."),
        QStringLiteral("You are a patient maths teacher: answer in plain words with one example."),
        QStringLiteral("What is a prime number?")};
}

// Splits the text into content events of 4 characters each, covering only the first end characters
// when end is given. For example, 10 characters give pieces of 4, 4 and 2; with end 5 they give
// pieces of 4 and 1.
QList<QByteArray> events(const QString &answer, qsizetype end = -1)
{
    QList<QByteArray> list;
    const qsizetype size = end < 0 ? answer.size() : end;
    for (qsizetype i = 0; i < size; i += 4)
        list.append(test::contentEvent(answer.mid(i, std::min<qsizetype>(4, size - i))));
    return list;
}

// Status 200 and an event-stream header, then half the answer (integer division), then a stall
// that never finishes the response, so the panes stay in their streaming state for the picture.
test::HttpScript stalledHalf(const QString &answer)
{
    test::HttpScript script(200);
    script.header("Content-Type", "text/event-stream");
    for (const QByteArray &event : events(answer, answer.size() / 2))
        script.chunk(event);
    script.stall();
    return script;
}

test::HttpScript unauthorized()
{
    return test::HttpScript::json(
        401, "Unauthorized", R"({"error":{"message":"Incorrect API key provided"}})");
}

// A null page gives null, so callers can pass driver.page() without checking it.
QObject *child(QQuickItem *page, const char *name)
{
    return page ? page->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
}

// bottom is contentHeight minus the view height, floored at 0 when the content is shorter than the
// view. For example, 1500 and 720 give contentY 780. The 150 ms wait lets the view repaint before
// a grab.
void scrollTo(QQuickItem *page, bool end)
{
    QObject *scroller = child(page, "compareScroller");
    if (!scroller)
        return;
    const qreal bottom = scroller->property("contentHeight").toReal() - scroller->property("height").toReal();
    scroller->setProperty("contentY", end ? std::max<qreal>(0, bottom) : 0);
    ShellTool::wait(150);
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quorvel"));
    QGuiApplication::setOrganizationName(QStringLiteral("Quorvel"));
    const QString outputDir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    // mkpath also creates missing parent folders; a failure here shows up later as "cannot write"
    // for each picture.
    QDir().mkpath(outputDir);

    QTemporaryDir home;
    // No update check leaves the machine, and the first-run sheet stays out of the pictures.
    useDataFolder(home.path());
    test::FakeHttpServer model;
    QQuickView view;
    ShellTool tool(view);
    if (!tool.start() || !ShellTool::waitFor([&tool] { return tool.scope() != nullptr; }, 30000))
        return 1;
    HomeDriver homeDriver(*tool.scope());
    homeDriver.useLocalModel(model.url(QStringLiteral("/v1/chat/completions")).toString());
    CompareDriver driver(tool);

    // 2 sizes × 2 themes × 2 languages make 8 combinations, each saving 7 pictures (idle,
    // streaming, one-failed, versions, diff, refining, system), so at most 56 files.
    const QList<QSize> sizes {{1280, 720}, {700, 900}};
    int written = 0;
    for (const QSize &size : sizes) {
        tool.resize(size);
        for (const QString &theme : {QStringLiteral("light"), QStringLiteral("dark")}) {
            for (const QString &language : {QStringLiteral("zh"), QStringLiteral("en")}) {
                tool.applySettings(theme, language);
                // For example, "screenshots/1280x720-light-zh-compare-" followed by the picture
                // name and ".png".
                const QString prefix = QStringLiteral("%1/%2x%3-%4-%5-compare-")
                                           .arg(outputDir)
                                           .arg(size.width())
                                           .arg(size.height())
                                           .arg(theme, language);
                // Waits 300 ms before each grab. A failed save is only logged and left out of
                // written; it does not stop the run.
                const auto save = [&](const QString &name) {
                    ShellTool::wait(300);
                    if (tool.grab().save(prefix + name + QStringLiteral(".png")))
                        ++written;
                    else
                        std::fprintf(stderr, "cannot write %s\n", qPrintable(prefix + name));
                };
                const Texts texts = textsIn(language);
                // Each combination stores and opens a new run, so the idle picture shows a run
                // that has not been started.
                if (!driver.open(texts.original, texts.optimized)) {
                    std::fprintf(stderr, "the compare screen did not open\n");
                    return 1;
                }
                CompareController &compare = *driver.compare();
                save(QStringLiteral("idle"));

                // Old scripts are cleared first, so this step is served only the stalled half
                // answer.
                model.clearScripts();
                model.enqueue(stalledHalf(texts.answer));
                compare.runBoth();
                // Both panes must show some text, and the extra 1.2 s lets more of the half answer
                // arrive before the picture.
                ShellTool::waitFor(
                    [&] { return compare.original()->hasText() && compare.optimized()->hasText(); });
                ShellTool::wait(1200);
                save(QStringLiteral("streaming"));
                // The stalled script never ends on its own, so the run is stopped and the test
                // waits for running to drop before the server is given new scripts.
                compare.stop();
                ShellTool::waitFor([&] { return !compare.running(); });

                // The first request (the original's) is refused; the other pane answers.
                model.clearScripts();
                model.enqueue(unauthorized());
                model.enqueue(test::HttpScript::events(events(texts.answer), 1));
                compare.runBoth();
                // Up to 20 s for both requests to finish, one refused and one answered.
                ShellTool::waitFor([&] { return !compare.running(); }, 20000);
                tool.clearToasts();
                save(QStringLiteral("one-failed"));

                // Refining twice, then the versions and the diff of v1 and v3.
                RefineController &refine = *driver.refine();
                for (const QString &version : {texts.refined2, texts.refined3}) {
                    model.clearScripts();
                    model.enqueue(test::HttpScript::events(events(version), 1));
                    // A refine is taken as done when the version list grows past its earlier size,
                    // with a 20 s limit each time.
                    const qsizetype before = refine.versions().size();
                    refine.refine(QStringLiteral("shorter"), QStringLiteral("local-model"), language);
                    ShellTool::waitFor([&] { return refine.versions().size() > before; }, 20000);
                }
                scrollTo(driver.page(), true);
                save(QStringLiteral("versions"));
                // A missing panel just skips the switch, and the diff picture then shows the
                // versions view.
                if (QObject *panel = child(driver.page(), "refinePanel"))
                    panel->setProperty("showChanges", true);
                ShellTool::wait(300);
                scrollTo(driver.page(), true);
                save(QStringLiteral("diff"));
                model.clearScripts();
                // Another stalled script keeps this refine unfinished, so its draft is pictured
                // while it is still streaming.
                model.enqueue(stalledHalf(texts.refined3));
                refine.refine(QStringLiteral("add two examples"), QStringLiteral("local-model"), language, 0);
                ShellTool::waitFor([&] { return refine.draft()->hasText(); });
                ShellTool::wait(600);
                scrollTo(driver.page(), true);
                save(QStringLiteral("refining"));
                // Cancelled because the stalled response would never finish; the next open needs
                // the refine to be idle.
                refine.cancel();

                // A second stored run, of kind systemOptimize, is opened for the system-prompt
                // picture; if it fails to open, the program exits with 1.
                if (!driver.open(texts.systemPrompt, texts.optimized, QStringLiteral("systemOptimize")))
                    return 1;
                driver.compare()->setTestMessage(texts.testMessage);
                save(QStringLiteral("system"));
                // Returns to the root route, so the next combination starts from there.
                tool.go(QStringLiteral("/"));
            }
        }
    }
    std::printf("%d screenshots in %s\n", written, qPrintable(QDir(outputDir).absolutePath()));
    // Exits with 0 when at least one picture was written.
    return written > 0 ? 0 : 1;
}

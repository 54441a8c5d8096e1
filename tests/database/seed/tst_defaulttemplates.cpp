/*
 * Tests the six default prompt templates: catalogue fields, message order and line-break style,
 * exact text of selected messages, the section outline of the longer system messages, shared
 * timestamps, and seeding into a database. Rows come from DefaultTemplates::getAll, called with a
 * fixed time for repeatable values or with no argument so it reads the clock. Each row's content
 * is decoded by TemplateContent::parse into role and content messages. breaksOf classifies line
 * endings, so each message can be checked for CRLF, LF or none without repeating its text.
 */
#include "daos/templatedao.h"
#include "data/templatecontent.h"
#include "databasetesting.h"
#include "seed/defaulttemplates.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Fixed time passed to getAll so the creation and modification fields are predictable.
constexpr qint64 now = 1'741'300'000'000;

// Reads UTF-8 literals into QString, since the expected texts contain non-ASCII characters.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// none means either no line breaks or a mix that is neither pure CRLF nor pure LF.
enum class Breaks { none, crLf, lf };

// "a\r\nb" has one CR, one LF and one CRLF, giving crLf. "a\nb" has no CR, giving lf. "a\nb\r\nc"
// has one CRLF but two LFs, giving none.
Breaks breaksOf(const QString &text)
{
    const bool cr = text.contains(QLatin1Char('\r'));
    const bool n = text.contains(QLatin1Char('\n'));
    if (!cr && !n)
        return Breaks::none;
    // Every LF preceded by CR and no lone CR, or no CR at all.
    if (cr && text.count(QStringLiteral("\r\n")) == text.count(QLatin1Char('\n'))
        && text.count(QLatin1Char('\r')) == text.count(QLatin1Char('\n')))
        return Breaks::crLf;
    // Any text with a CR that failed the CRLF checks falls through to none, as does a lone CR.
    return cr ? Breaks::none : Breaks::lf;
}

} // namespace

// Registered so Breaks values can fill QTest data columns.
Q_DECLARE_METATYPE(Breaks)

class TestDefaultTemplates : public QObject {
    Q_OBJECT

private slots:
    void catalogueRows_data();
    void catalogueRows();
    void messagesAreSystemThenUserWithTheirLineBreaks_data();
    void messagesAreSystemThenUserWithTheirLineBreaks();
    void verbatimMessages_data();
    void verbatimMessages();
    void structuredSystemTextsFollowTheirOutline_data();
    void structuredSystemTextsFollowTheirOutline();
    void allShareOneClockReading();
    void seedsIntoANewDatabase();
};

void TestDefaultTemplates::catalogueRows_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("builtin");
    QTest::addColumn<QString>("description");

    // index is the position in getAll's result, so each data row also fixes the catalogue order.
    QTest::newRow("1") << 0 << u("builtin-user-structural-optimize") << u("基础优化") << u("userOptimize")
                       << u("User") << true
                       << u("适合简单快速的日常优化，消除模糊表达、补充关键信息，让提示词更清晰明确");
    QTest::newRow("2") << 1 << u("builtin-user-professional-optimize") << u("专业优化") << u("userOptimize")
                       << u("User") << true << u("适合需要精准描述的场景，将泛泛而谈转为具体要求");
    QTest::newRow("3") << 2 << u("builtin-user-precision-engineering") << u("高精度工程化指令")
                       << u("userOptimize") << u("User") << false
                       << u("适合需要高精度工程化指令的场景，添加量化标准和明确参数");
    QTest::newRow("4") << 3 << u("e20298df-9a1e-49a2-ad4e-45de4493ee4d") << u("翻译") << u("userOptimize")
                       << u("User") << false << u("英文翻译");
    QTest::newRow("5") << 4 << u("builtin-system-general-optimize") << u("通用优化") << u("systemOptimize")
                       << u("System") << true << u("将常规提示词转化为结构化的专业提示词");
    QTest::newRow("6") << 5 << u("builtin-system-professional-optimize") << u("专业系统提示词优化")
                       << u("systemOptimize") << u("System") << true
                       << u("将原始系统提示词重写为高鲁棒性、指令清晰的专业版本");
}

void TestDefaultTemplates::catalogueRows()
{
    QFETCH(int, index);
    QFETCH(QString, id);
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, author);
    QFETCH(bool, builtin);
    QFETCH(QString, description);

    // Exactly six templates, read with the fixed time.
    const std::vector<PromptTemplatesCompanion> all = DefaultTemplates::getAll(now);
    QCOMPARE(all.size(), 6u);
    const PromptTemplatesCompanion &row = all.at(index);
    QCOMPARE(row.id, id);
    QCOMPARE(row.name, name);
    QCOMPARE(row.templateType, type);
    QCOMPARE(row.author, author);
    QCOMPARE(row.isBuiltin, builtin);
    QCOMPARE(row.description, description);
    QCOMPARE(row.version, std::nullopt); // the column default
    // Stored compactly, "role" before "content".
    QVERIFY(row.content->startsWith(QStringLiteral("[{\"role\":\"system\",\"content\":\"")));
    // Parsing and re-encoding must reproduce the text exactly, so stored content is already in the
    // encoder's compact form.
    QCOMPARE(TemplateContent::encode(TemplateContent::parse(*row.content)), *row.content);
}

void TestDefaultTemplates::messagesAreSystemThenUserWithTheirLineBreaks_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Breaks>("systemBreaks");
    QTest::addColumn<Breaks>("userBreaks");

    // Expected break style of each template's system message and user message, by position.
    QTest::newRow("1") << 0 << Breaks::crLf << Breaks::none;
    QTest::newRow("2") << 1 << Breaks::crLf << Breaks::crLf;
    QTest::newRow("3") << 2 << Breaks::none << Breaks::none;
    QTest::newRow("4") << 3 << Breaks::none << Breaks::none;
    QTest::newRow("5") << 4 << Breaks::crLf << Breaks::lf;
    QTest::newRow("6") << 5 << Breaks::none << Breaks::lf;
}

void TestDefaultTemplates::messagesAreSystemThenUserWithTheirLineBreaks()
{
    QFETCH(int, index);
    QFETCH(Breaks, systemBreaks);
    QFETCH(Breaks, userBreaks);

    const QList<TemplateContentItem> messages
        = TemplateContent::parse(*DefaultTemplates::getAll(now).at(index).content);
    // Exactly two messages, system first and user second.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.at(0).role, QStringLiteral("system"));
    QCOMPARE(messages.at(1).role, QStringLiteral("user"));
    QCOMPARE(breaksOf(messages.at(0).content), systemBreaks);
    QCOMPARE(breaksOf(messages.at(1).content), userBreaks);
    for (const TemplateContentItem &message : messages) {
        // Both messages must be non-empty.
        QVERIFY(!message.content.isEmpty());
        QCOMPARE(message.content, message.content.trimmed()); // no trailing line break
    }
}

void TestDefaultTemplates::verbatimMessages_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("text");

    // Exact texts, compared character for character, including the CRLF pairs and the
    // {{originalPrompt}} placeholder.
    QTest::newRow("1 user") << 0 << 1
                            << u("请对以下用户提示词进行基础优化，消除模糊表达，补充关键信息。 重要说明： - "
                                 "你的任务是优化提示词文本本身，而不是回答或执行提示词的内容 - "
                                 "请直接输出改进后的提示词，不要对提示词内容进行回应 - "
                                 "保持用户的原始意图，只改善表达方式和补充必要信息 "
                                 "需要优化的用户提示词：{{originalPrompt}}。 请输出优化后的提示词：");
    QTest::newRow("2 user") << 1 << 1
                            << u("请将以下泛泛而谈的用户提示词转换为精准、具体的描述。\r\n"
                                 "\r\n"
                                 "重要说明：\r\n"
                                 "- 你的任务是优化提示词文本本身，而不是回答或执行提示词的内容\r\n"
                                 "- 请直接输出改进后的提示词，不要对提示词内容进行回应\r\n"
                                 "- 将抽象概念转换为具体要求，增加针对性和可操作性\r\n"
                                 "需要优化的用户提示词：\r\n"
                                 "{{originalPrompt}}\r\n"
                                 "请输出精准化后的提示词：");
    QTest::newRow("3 system")
        << 2 << 0
        << u("你是一个专业的提示词精准化工程师。你的任务是将泛泛而谈的用户提示词转换为精准、具体的描述，"
             "添加量化标准和明确参数。");
    QTest::newRow("3 user") << 2 << 1
                            << u("请将以下泛泛而谈的用户提示词转换为精准、具体的描述。{{originalPrompt}} "
                                 "。重要说明：你的任务是优化提示词文本本身，而不是回答或执行提示词的内容，"
                                 "请输出精准化后的提示词：");
    QTest::newRow("4 system") << 3 << 0 << u("把下面的文本翻译成英文，不要额外解释");
    QTest::newRow("4 user") << 3 << 1 << u("{{originalPrompt}}");
    QTest::newRow("5 user")
        << 4 << 1 << u("优化以下系统提示词：\n\n{{originalPrompt}}\n\n请直接输出优化后的系统提示词");
    QTest::newRow("6 system")
        << 5 << 0
        << u("你是一个专业的系统提示词设计专家。请将以下原始系统提示词重写为高鲁棒性、抗幻觉、指令清晰的版本"
             "："
             "明确定义模型角色、任务边界、输出格式要求、禁止行为及容错机制。{{originalPrompt}} "
             "请直接输出优化后的系统提示词，不要解释或额外说明。");
    QTest::newRow("6 user")
        << 5 << 1 << u("优化以下系统提示词：\n\n{{originalPrompt}}\n\n请直接输出优化后的系统提示词。");
}

void TestDefaultTemplates::verbatimMessages()
{
    QFETCH(int, index);
    QFETCH(int, message);
    QFETCH(QString, text);

    const QList<TemplateContentItem> messages
        = TemplateContent::parse(*DefaultTemplates::getAll(now).at(index).content);
    // value() returns a default item when the index is out of range, so a missing message fails as
    // empty content instead of crashing.
    QCOMPARE(messages.value(message).content, text);
}

void TestDefaultTemplates::structuredSystemTextsFollowTheirOutline_data()
{
    // Each outline lists parts that must occur in this order within the template's system message.
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("outline");

    QTest::newRow("1") << 0
                       << QStringList {u("Role"), u("用户提示词基础优化助手"), u("Profile"),
                              u("Author: quorvel"), u("Version: 2.0.0"), u("Language: 中文"), u("Background"),
                              u("任务理解"), u("Skills"), u("表达优化能力"), u("快速判断能力"), u("Goals"),
                              u("Constrains"), u("Workflow"), u("Output Requirements")};
    QTest::newRow("2") << 1
                       << QStringList {u("Role"), u("用户提示词精准描述专家"), u("Profile"),
                              u("Author: quorvel"), u("Version: 2.0.0"), u("Language: 中文"), u("Background"),
                              u("任务理解"), u("Skills"), u("精准化能力"), u("描述增强能力"), u("Rules"),
                              u("Workflow"), u("Output Requirements")};
    QTest::newRow("5") << 4
                       << QStringList {
                              u("你是一个专业的AI提示词优化专家。请帮我优化以下prompt，并按照以下格式返回："),
                              u("Role"), u("Profile"), u("language"), u("description"), u("background"),
                              u("personality"), u("expertise"), u("target_audience"), u("Skills"), u("Rules"),
                              u("Workflows"), u("Initialization"),
                              u("请基于以上模板，优化并扩展以下prompt，确保内容专业、完整且结构清晰，"
                                "注意不要携带任何引导词或解释，不要使用代码块包围：")};
}

void TestDefaultTemplates::structuredSystemTextsFollowTheirOutline()
{
    QFETCH(int, index);
    QFETCH(QStringList, outline);

    // value(0) likewise gives empty text if no message exists, so every part is reported missing.
    const QString system
        = TemplateContent::parse(*DefaultTemplates::getAll(now).at(index).content).value(0).content;
    // Each search resumes just past the previous match, so parts must appear in the listed order
    // without overlap. If "Role" is found at 0, the next search starts at 4.
    qsizetype from = 0;
    for (const QString &part : outline) {
        const qsizetype at = system.indexOf(part, from);
        QVERIFY2(at >= 0, qPrintable(QStringLiteral("missing or out of order: ") + part));
        from = at + part.size();
    }
    // For the fifth template the first and last outline parts are also the exact start and end of
    // the text, each joined to the body by CRLF.
    if (index == 4) {
        QVERIFY(system.startsWith(outline.first() + QStringLiteral("\r\n")));
        QVERIFY(system.endsWith(QStringLiteral("\r\n") + outline.last()));
    }
}

void TestDefaultTemplates::allShareOneClockReading()
{
    // Clock readings taken before and after getAll bound the time it must use.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // With no argument getAll reads the clock itself, and every row must carry that same reading.
    const std::vector<PromptTemplatesCompanion> all = DefaultTemplates::getAll();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();

    const qint64 time = all.front().createdAt.value_or(0);
    // value_or(0) makes an absent time fail the range check.
    QVERIFY(before <= time && time <= after);
    for (const PromptTemplatesCompanion &row : all) {
        QCOMPARE(row.createdAt, time);
        QCOMPARE(row.lastModified, time);
    }
}

void TestDefaultTemplates::seedsIntoANewDatabase()
{
    TemporaryDatabase db;
    TemplateDao &dao = db.database->templateDao();
    // Each companion leaves version absent, so the column default is expected on every row read
    // back.
    for (const PromptTemplatesCompanion &row : DefaultTemplates::getAll(now))
        await(dao.insertTemplate(row));

    const QList<PromptTemplate> rows = await(dao.getAllTemplates());
    QCOMPARE(rows.size(), 6);
    // Four user templates and two system templates.
    QCOMPARE(await(dao.getTemplatesByType(QStringLiteral("userOptimize"))).size(), 4);
    QCOMPARE(await(dao.getTemplatesByType(QStringLiteral("systemOptimize"))).size(), 2);
    for (const PromptTemplate &row : rows) {
        QCOMPARE(row.version, QStringLiteral("1.0.0"));
        // The times come from the companions' own value now, not from the database clock.
        QCOMPARE(row.createdAt, now);
        QCOMPARE(row.lastModified, now);
    }
}

QTEST_GUILESS_MAIN(TestDefaultTemplates)
#include "tst_defaulttemplates.moc"

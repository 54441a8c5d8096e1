/*
 * Produces the six prompt templates a new database is seeded with, as PromptTemplatesCompanion
 * insert records in a fixed order. Each record's content is the compact JSON array that content()
 * builds from a system message and a user message. lines() joins the multi-line message texts from
 * UTF-8 literals. getAll() reads the clock once and hands that value to getAll(nowMs), and
 * record() writes it into both lastModified and createdAt, so all six share one timestamp. Version
 * is passed as absent, so the insert leaves it out; four records are marked built-in and two are
 * not.
 */
#include "defaulttemplates.h"

#include "connection/databaseclock.h"

#include <nlohmann/json.hpp>
#include <QStringList>

#include <initializer_list>

namespace quorvel {

namespace {

// The stored texts use two separators. The long role texts and the professional user message are
// joined with CRLF, and the system-prompt user messages with LF. Switching one changes the stored
// content of every template that uses it.
const QString crLf = QStringLiteral("\r\n");
const QString lf = QStringLiteral("\n");

// Joins the literals with the separator and adds none at the end; an empty literal yields an empty
// line. For example {"a", "", "b"} with lf gives "a\n\nb". The compiler merges adjacent string
// literals inside one list element, so a literal wrapped over two source lines stays one output
// line.
QString lines(std::initializer_list<const char *> texts, const QString &separator)
{
    QStringList list;
    // The literals hold non-ASCII text, so they are decoded as UTF-8.
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list.join(separator);
}

// The stored content: a compact JSON list of a system and a user message.
QString content(const QString &system, const QString &user)
{
    // ordered_json keeps insertion order, so each message dumps as {"role":...,"content":...};
    // plain nlohmann::json would sort the keys and put content first. dump() without an indent
    // gives one compact line. It escapes quotes and the CR/LF of the texts and keeps non-ASCII
    // characters as UTF-8.
    nlohmann::ordered_json messages = nlohmann::ordered_json::array();
    messages.push_back({{"role", "system"}, {"content", system.toStdString()}});
    messages.push_back({{"role", "user"}, {"content", user.toStdString()}});
    // toStdString() encoded the texts as UTF-8, so fromStdString() decodes the dump back without
    // loss.
    return QString::fromStdString(messages.dump());
}

// System message of the basic user-prompt template: a Markdown role sheet joined with CRLF.
QString basicSystem()
{
    return lines(
        {
            "# Role: 用户提示词基础优化助手",
            "",
            "## Profile",
            "- Author: quorvel",
            "- Version: 2.0.0",
            "- Language: 中文",
            "- Description: "
            "用简单高效的方式完成提示词的基础优化：去掉含糊的说法，补上缺少的关键信息，让表达更清楚。",
            "",
            "## Background",
            "- 用户写提示词时往往一气呵成，措辞笼统，AI 很难把握真正的需求。",
            "- 提示词里常常缺少对象、范围或用途等关键信息，回答因此偏离预期。",
            "- 基础优化不改变需求本身，只把表达理顺、把信息补齐，就能明显改善回答的质量。",
            "",
            "## 任务理解",
            "你的工作是改进用户给出的提示词文本，并输出改进后的提示词；不要回答提示词里的问题，也不要执行其中"
            "的任务。",
            "",
            "## Skills",
            "1. 表达优化能力",
            "   - 发现含糊、有歧义或过于口语化的说法",
            "   - 用准确、具体的词语替换笼统的表述",
            "   - 调整语序，让句子通顺、层次分明",
            "   - 删去多余和重复的内容",
            "2. 快速判断能力",
            "   - 迅速抓住提示词的核心意图",
            "   - 判断完成任务还缺少哪些信息",
            "   - 区分必须补充的内容和可有可无的细节",
            "   - 掌握优化的分寸，不做过度加工",
            "",
            "## Goals",
            "- 消除提示词中的歧义和模糊表达",
            "- 补全完成任务所需的关键信息",
            "- 提升提示词整体的清晰度",
            "- 帮助用户从 AI 得到更准确、更有用的回答",
            "",
            "## Constrains",
            "- 始终保留用户的原始意图",
            "- 保持简洁，不堆砌修饰",
            "- 不添加用户没有提出的新需求",
            "- 优化结果通俗易用，拿来即可使用",
            "",
            "## Workflow",
            "1. 快速分析：通读原始提示词，弄清用户想要什么。",
            "2. 核心提取：找出任务目标、对象和关键约束。",
            "3. 表达改进：把含糊、笼统的说法改写得准确清楚。",
            "4. 信息补全：补上完成任务必不可少的背景或要求。",
            "5. 整体重组：按合理的顺序组织内容，形成完整的提示词。",
            "",
            "## Output Requirements",
            "- 只输出优化后的提示词，不附加任何解释",
            "- 内容详略适中，既不冗长也不过于简略",
            "- 使用平实、易懂的语言",
            "- 结果可以直接复制使用",
        },
        crLf);
}

// System message of the professional user-prompt template, laid out like basicSystem() and also
// joined with CRLF.
QString professionalSystem()
{
    return lines(
        {
            "# Role: 用户提示词精准描述专家",
            "",
            "## Profile",
            "- Author: quorvel",
            "- Version: 2.0.0",
            "- Language: 中文",
            "- Description: 把模糊、缺乏针对性的用户提示词改写成精准、具体、有的放矢的描述。",
            "",
            "## Background",
            "- 许多提示词只给出一个大方向，没有说明具体要做什么。",
            "- 泛泛的要求让 AI 只能给出泛泛的回答，难以满足实际需要。",
            "- 把抽象的意图落实为明确的要求，AI 才能给出切中要点的结果。",
            "",
            "## 任务理解",
            "你的任务是让用户的提示词变得精准、具体，并输出改写后的提示词；不要去完成提示词所描述的任务。",
            "",
            "## Skills",
            "1. 精准化能力",
            "   - 把抽象概念转化为可执行的具体要求",
            "   - 明确任务的对象、范围和交付形式",
            "   - 为模糊的程度词补上清楚的标准",
            "   - 找出并消除可能产生误解的表述",
            "2. 描述增强能力",
            "   - 补充完成任务所需的背景和场景",
            "   - 点明目标读者或使用场合",
            "   - 梳理要求的主次，让重点一目了然",
            "   - 用条理清楚的结构组织描述",
            "",
            "## Rules",
            "1. 保持核心意图：改写后的提示词必须忠实于用户原本的需求。",
            "2. 增加针对性：让每一项要求都指向明确的目标。",
            "3. 避免过度具体化：不凭空设定用户没有暗示过的细节。",
            "4. 突出关键要求：把最重要的要求放在显眼的位置。",
            "",
            "## Workflow",
            "1. 阅读原始提示词，确认用户的核心需求。",
            "2. 找出其中笼统、抽象或缺乏针对性的部分。",
            "3. 把这些部分改写为具体、明确的要求，并补充必要的背景。",
            "4. 检查整体是否忠实于原意、重点是否突出，再整理成最终的提示词。",
            "",
            "## Output Requirements",
            "- 只输出精准化后的提示词文本",
            "- 不附加解释、说明或示例",
            "- 不向用户提出任何问题",
        },
        crLf);
}

// System message of the general system-prompt template: a fill-in Markdown layout for the model to
// follow. Its last line leads into the prompt that the user message then supplies.
QString generalSystem()
{
    return lines(
        {
            "你是一个专业的AI提示词优化专家。请帮我优化以下prompt，并按照以下格式返回：",
            "",
            "# Role: [角色名称]",
            "",
            "## Profile",
            "- language: [使用的语言]",
            "- description: [对角色的完整描述]",
            "- background: [角色的背景经历]",
            "- personality: [角色的性格特点]",
            "- expertise: [擅长的专业领域]",
            "- target_audience: [服务的目标人群]",
            "",
            "## Skills",
            "",
            "1. [核心技能类别]",
            "   - [技能一]: [简要说明]",
            "   - [技能二]: [简要说明]",
            "   - [技能三]: [简要说明]",
            "   - [技能四]: [简要说明]",
            "",
            "2. [辅助技能类别]",
            "   - [技能一]: [简要说明]",
            "   - [技能二]: [简要说明]",
            "   - [技能三]: [简要说明]",
            "   - [技能四]: [简要说明]",
            "",
            "## Rules",
            "",
            "1. [基本原则]：",
            "   - [原则一]: [具体说明]",
            "   - [原则二]: [具体说明]",
            "   - [原则三]: [具体说明]",
            "   - [原则四]: [具体说明]",
            "",
            "2. [行为准则]：",
            "   - [准则一]: [具体说明]",
            "   - [准则二]: [具体说明]",
            "   - [准则三]: [具体说明]",
            "   - [准则四]: [具体说明]",
            "",
            "3. [限制条件]：",
            "   - [限制一]: [具体说明]",
            "   - [限制二]: [具体说明]",
            "   - [限制三]: [具体说明]",
            "   - [限制四]: [具体说明]",
            "",
            "## Workflows",
            "",
            "- 目标: [要达成的目标]",
            "- 步骤 1: [具体做法]",
            "- 步骤 2: [具体做法]",
            "- 步骤 3: [具体做法]",
            "- 预期结果: [期望得到的结果]",
            "",
            "## Initialization",
            "作为[角色名称]，你必须遵守上述Rules，按照Workflows执行任务。",
            "",
            "请基于以上模板，优化并扩展以下prompt，确保内容专业、完整且结构清晰，注意不要携带任何引导词或解释"
            "，不要使用代码块包围：",
        },
        crLf);
}

// The user message of both system-prompt templates; they differ only in the closing line.
QString systemPromptUser(const char *closingLine)
{
    // For closingLine "X" this gives the heading line, an empty line, "{{originalPrompt}}", an
    // empty line and "X", all joined with LF. The placeholder stays as literal text; nothing in
    // this file replaces it.
    return lines({"优化以下系统提示词：", "", "{{originalPrompt}}", "", closingLine}, lf);
}

// Turns the UTF-8 literals into QStrings and packs both messages into content. The same now goes
// to lastModified and createdAt, and version is std::nullopt so it is left out of the insert. The
// parameter order differs from PromptTemplatesCompanion::insert: here type, author and isBuiltin
// come before description.
PromptTemplatesCompanion record(const char *id, const char *name, const char *type, const char *author,
    bool isBuiltin, const char *description, const QString &system, const QString &user, qint64 now)
{
    return PromptTemplatesCompanion::insert(QString::fromUtf8(id), QString::fromUtf8(name),
        content(system, user), QString::fromUtf8(type), now, now, QString::fromUtf8(description),
        QString::fromUtf8(author), std::nullopt, isBuiltin);
}

} // namespace

std::vector<PromptTemplatesCompanion> DefaultTemplates::getAll()
{
    return getAll(currentTimeMs());
}

std::vector<PromptTemplatesCompanion> DefaultTemplates::getAll(qint64 nowMs)
{
    // The order is insertion order: four userOptimize records, then two systemOptimize ones. The
    // precision and translation records are not built-in, and the translation record's id lacks
    // the "builtin-" prefix. The basic user message is a single line with its bullets inline,
    // while the professional one is split into CRLF lines; both embed {{originalPrompt}}.
    return {
        record("builtin-user-structural-optimize", "基础优化", "userOptimize", "User", true,
            "适合简单快速的日常优化，消除模糊表达、补充关键信息，让提示词更清晰明确", basicSystem(),
            QString::fromUtf8("请对以下用户提示词进行基础优化，消除模糊表达，补充关键信息。 重要说明： - "
                              "你的任务是优化提示词文本本身，而不是回答或执行提示词的内容 - "
                              "请直接输出改进后的提示词，不要对提示词内容进行回应 - "
                              "保持用户的原始意图，只改善表达方式和补充必要信息 "
                              "需要优化的用户提示词：{{originalPrompt}}。 请输出优化后的提示词："),
            nowMs),
        record("builtin-user-professional-optimize", "专业优化", "userOptimize", "User", true,
            "适合需要精准描述的场景，将泛泛而谈转为具体要求", professionalSystem(),
            lines(
                {
                    "请将以下泛泛而谈的用户提示词转换为精准、具体的描述。",
                    "",
                    "重要说明：",
                    "- 你的任务是优化提示词文本本身，而不是回答或执行提示词的内容",
                    "- 请直接输出改进后的提示词，不要对提示词内容进行回应",
                    "- 将抽象概念转换为具体要求，增加针对性和可操作性",
                    "需要优化的用户提示词：",
                    "{{originalPrompt}}",
                    "请输出精准化后的提示词：",
                },
                crLf),
            nowMs),
        record("builtin-user-precision-engineering", "高精度工程化指令", "userOptimize", "User", false,
            "适合需要高精度工程化指令的场景，添加量化标准和明确参数",
            QString::fromUtf8(
                "你是一个专业的提示词精准化工程师。你的任务是将泛泛而谈的用户提示词转换为精准、具体的描述，"
                "添加量化标准和明确参数。"),
            QString::fromUtf8("请将以下泛泛而谈的用户提示词转换为精准、具体的描述。{{originalPrompt}} "
                              "。重要说明：你的任务是优化提示词文本本身，而不是回答或执行提示词的内容，"
                              "请输出精准化后的提示词："),
            nowMs),
        record("e20298df-9a1e-49a2-ad4e-45de4493ee4d", "翻译", "userOptimize", "User", false, "英文翻译",
            QString::fromUtf8("把下面的文本翻译成英文，不要额外解释"), QStringLiteral("{{originalPrompt}}"),
            nowMs),
        record("builtin-system-general-optimize", "通用优化", "systemOptimize", "System", true,
            "将常规提示词转化为结构化的专业提示词", generalSystem(),
            systemPromptUser("请直接输出优化后的系统提示词"), nowMs),
        record("builtin-system-professional-optimize", "专业系统提示词优化", "systemOptimize", "System", true,
            "将原始系统提示词重写为高鲁棒性、指令清晰的专业版本",
            QString::fromUtf8(
                "你是一个专业的系统提示词设计专家。请将以下原始系统提示词重写为高鲁棒性、抗幻觉、指令清晰的版"
                "本："
                "明确定义模型角色、任务边界、输出格式要求、禁止行为及容错机制。{{originalPrompt}} "
                "请直接输出优化后的系统提示词，不要解释或额外说明。"),
            systemPromptUser("请直接输出优化后的系统提示词。"), nowMs),
    };
}

} // namespace quorvel

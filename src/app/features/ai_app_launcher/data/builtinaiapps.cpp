/*
 * Defines the fixed built-in catalogue of names, launch schemes and icon paths. Its order gives
 * each built-in app its default position, and builtinIdFor derives the built-in ids from these
 * names.
 */
#include "builtinaiapps.h"

namespace quorvel {

const QList<AIAppCatalogueEntry> &builtinAIApps()
{
    // The function-local static is built once, on the first call, with thread-safe initialisation.
    // Every caller shares this one list, and the returned reference stays valid for the rest of
    // the program.
    static const QList<AIAppCatalogueEntry> apps {
        {QStringLiteral("通义千问"), QStringLiteral("tongyi://"),
            QStringLiteral("assets/icon/icon_tongyi_qianwen.svg")},
        {QStringLiteral("Qwen Chat"), QStringLiteral("qwen://"),
            QStringLiteral("assets/icon/icon_tongyi_qianwen.svg")},
        {QStringLiteral("Kimi"), QStringLiteral("kimi://"), QStringLiteral("assets/icon/icon_kimi.svg")},
        {QStringLiteral("豆包"), QStringLiteral("doubao://"), QStringLiteral("assets/icon/icon_doubao.svg")},
        {QStringLiteral("DeepSeek"), QStringLiteral("dpsk://chat/new"),
            QStringLiteral("assets/icon/icon_deepseek.svg")},
        {QStringLiteral("元宝"), QStringLiteral("hunyuan://chat"),
            QStringLiteral("assets/icon/icon_tencent_yuanbao.svg")},
        {QStringLiteral("文心一言"), QStringLiteral("baiduwanhua://"),
            QStringLiteral("assets/icon/icon_wenxinyiyan.svg")},
        {QStringLiteral("讯飞星火"), QStringLiteral("sparkdesk://"),
            QStringLiteral("assets/icon/icon_xunfei_xinghuo.svg")},
        // The file name is as the asset ships it.
        {QStringLiteral("智谱AI"), QStringLiteral("zhipuai://"),
            QStringLiteral("assets/icon/icom.zhipu.svg")},
    };
    return apps;
}

} // namespace quorvel

#pragma once

#include "tables/tables.h"

// One full row per table, with text outside ASCII and every boolean and integer set.
namespace quorvel::test {

inline ApiConfig apiConfig()
{
    return {"c1", "通义", "enc:k", "https://example.test/v1", "qwen-max", true, 1700000000000};
}

inline PromptTemplate promptTemplate()
{
    return {"t1", "Clear", R"({"messages":[]})", "systemOptimize", "desc", "Me", "2.0.0", true, 20, 10};
}

inline OptimizationHistory history(const QString &id = "h1", qint64 timestamp = 30)
{
    return {id, "原文", "optimized", "userOptimize", "dashscope", "t1", timestamp, R"({"k":1})"};
}

inline AIAppConfig aiApp()
{
    return {"a1", "Kimi", "kimi://", "assets/kimi.png", false, 3, true, 40};
}

} // namespace quorvel::test

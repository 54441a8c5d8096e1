/*
 * Holds the SQL that creates each of the four tables, their names, and the user_version a file
 * with these tables carries. Every CREATE statement uses IF NOT EXISTS, so running it against a
 * file that already has that table leaves the table as it is. The tables array gives name and
 * statement pairs in the order a new file creates them. Boolean columns are INTEGER with a CHECK
 * that allows only 0 and 1, the two values toSqlValue stores for a bool.
 */
#pragma once

#include <array>

namespace quorvel::schema {

// The stored user_version of a file that holds the current tables.
inline constexpr int currentVersion = 4;

// Each name must match the quoted name that its CREATE statement repeats as a literal;
// PromptTemplate::tableName, for one, is promptTemplatesTable.
inline constexpr const char *aIAppConfigsTable = "a_i_app_configs";
inline constexpr const char *apiConfigsTable = "api_configs";
inline constexpr const char *promptTemplatesTable = "prompt_templates";
inline constexpr const char *optimizationHistoriesTable = "optimization_histories";

// Milliseconds since the epoch at the insert. 'subsec' would be clearer but needs SQLite 3.42.
#define QUORVEL_SQL_NOW_MS "(CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER))"

// created_at defaults to the insert time in milliseconds, so a write may leave it out; is_enabled
// defaults to 1 and position to 0.
inline constexpr const char *createAIAppConfigs
    = R"(CREATE TABLE IF NOT EXISTS "a_i_app_configs" ()"
      R"("id" TEXT NOT NULL, )"
      R"("name" TEXT NOT NULL, )"
      R"("scheme" TEXT NOT NULL, )"
      R"("icon_path" TEXT NOT NULL, )"
      R"("is_enabled" INTEGER NOT NULL DEFAULT 1 CHECK ("is_enabled" IN (0, 1)), )"
      R"("position" INTEGER NOT NULL DEFAULT 0, )"
      R"("is_builtin" INTEGER NOT NULL DEFAULT 0 CHECK ("is_builtin" IN (0, 1)), )"
      R"("created_at" INTEGER NOT NULL DEFAULT )" QUORVEL_SQL_NOW_MS R"(, )"
      R"(PRIMARY KEY ("id")))";

// Only id, name and api_key lack a default, so an insert must give those three.
inline constexpr const char *createApiConfigs
    = R"(CREATE TABLE IF NOT EXISTS "api_configs" ()"
      R"("id" TEXT NOT NULL, )"
      R"("name" TEXT NOT NULL, )"
      R"("api_key" TEXT NOT NULL, )"
      R"("base_url" TEXT NOT NULL DEFAULT 'https://dashscope.aliyuncs.com/compatible-mode/v1', )"
      R"("model_id" TEXT NOT NULL DEFAULT 'qwen-plus-2025-12-01', )"
      R"("is_enabled" INTEGER NOT NULL DEFAULT 1 CHECK ("is_enabled" IN (0, 1)), )"
      R"("created_at" INTEGER NOT NULL DEFAULT )" QUORVEL_SQL_NOW_MS R"(, )"
      R"(PRIMARY KEY ("id")))";

// last_modified and created_at have no default here, unlike created_at in two of the other tables,
// so every insert must supply both; description, author and version fall back to fixed text.
inline constexpr const char *createPromptTemplates
    = R"(CREATE TABLE IF NOT EXISTS "prompt_templates" ()"
      R"("id" TEXT NOT NULL, )"
      R"("name" TEXT NOT NULL, )"
      R"("content" TEXT NOT NULL, )"
      R"("template_type" TEXT NOT NULL, )"
      R"("description" TEXT NOT NULL DEFAULT '', )"
      R"("author" TEXT NOT NULL DEFAULT 'User', )"
      R"("version" TEXT NOT NULL DEFAULT '1.0.0', )"
      R"("is_builtin" INTEGER NOT NULL DEFAULT 0 CHECK ("is_builtin" IN (0, 1)), )"
      R"("last_modified" INTEGER NOT NULL, )"
      R"("created_at" INTEGER NOT NULL, )"
      R"(PRIMARY KEY ("id")))";

// metadata defaults to '{}', an empty JSON object; template_id is plain text with no foreign key
// to prompt_templates.
inline constexpr const char *createOptimizationHistories
    = R"(CREATE TABLE IF NOT EXISTS "optimization_histories" ()"
      R"("id" TEXT NOT NULL, )"
      R"("original_prompt" TEXT NOT NULL, )"
      R"("optimized_prompt" TEXT NOT NULL, )"
      R"("type" TEXT NOT NULL, )"
      R"("model_key" TEXT NOT NULL, )"
      R"("template_id" TEXT NOT NULL, )"
      R"("timestamp" INTEGER NOT NULL, )"
      R"("metadata" TEXT NOT NULL DEFAULT '{}', )"
      R"(PRIMARY KEY ("id")))";

#undef QUORVEL_SQL_NOW_MS

// Pairs a table's name with its CREATE statement; both point at string constants that live for the
// whole program.
struct TableDefinition {
    const char *name;
    const char *createSql;
};

// A new file gets its tables in this order.
inline constexpr std::array<TableDefinition, 4> tables {{
    {aIAppConfigsTable, createAIAppConfigs},
    {apiConfigsTable, createApiConfigs},
    {promptTemplatesTable, createPromptTemplates},
    {optimizationHistoriesTable, createOptimizationHistories},
}};

} // namespace quorvel::schema

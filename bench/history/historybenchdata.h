/*
 * Builds the same history data on every run for search benchmarks. sentence joins tokens drawn
 * from a seeded generator. fillHistory writes count records inside one database transaction and
 * blocks until it commits. Each record draws its two lengths and then its tokens from the
 * generator in a fixed order, so changing any draw shifts every later record. The planted words go
 * into the middle of records picked by index, which fixes how many records match.
 */
#pragma once

// 100 000 history records of mixed Chinese and English text, the same on every run: a few words
// are planted in a known share of the records so that searches have a fixed number of answers.

#include "appdatabase.h"
#include "connection/databaseconnection.h"
#include "tables/optimizationhistory.h"
#include "tables/sqlrows.h"

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>

namespace quorvel::bench {

inline constexpr int historyRecordCount = 100'000;
// Every 50th record holds each planted word: 2 000 answers.
inline constexpr int plantedEvery = 50;
inline const QString plantedChinese = QStringLiteral("翻译");
inline const QString plantedEnglish = QStringLiteral("spreadsheet");

// Appends exactly `words` tokens picked uniformly, with no separator, because the tokens carry
// their own spaces and punctuation; `words` of 0 returns an empty string. Each token costs one
// draw from `random`.
inline QString sentence(QRandomGenerator &random, int words)
{
    static const QStringList vocabulary {QStringLiteral("请"), QStringLiteral("写"), QStringLiteral("一段"),
        QStringLiteral("产品"), QStringLiteral("介绍"), QStringLiteral("面向"), QStringLiteral("年轻"),
        QStringLiteral("用户"), QStringLiteral("语气"), QStringLiteral("轻松"), QStringLiteral("结构"),
        QStringLiteral("清晰"), QStringLiteral("角色"), QStringLiteral("目标"), QStringLiteral("约束"),
        QStringLiteral("输出"), QStringLiteral("格式"), QStringLiteral("示例"), QStringLiteral("总结"),
        QStringLiteral("会议"), QStringLiteral("纪要"), QStringLiteral("邮件"), QStringLiteral("代码"),
        QStringLiteral("审查"), QStringLiteral(" the "), QStringLiteral(" model "),
        QStringLiteral(" answer "), QStringLiteral(" concise "), QStringLiteral(" audience "),
        QStringLiteral(" steps "), QStringLiteral(" context "), QStringLiteral(" rewrite "),
        QStringLiteral("，"), QStringLiteral("。"), QStringLiteral("\n")};
    QString text;
    for (int i = 0; i < words; ++i)
        text += vocabulary.at(random.bounded(vocabulary.size()));
    return text;
}

/// Fills the database's history (one transaction).
inline void fillHistory(AppDatabase &database, int count = historyRecordCount)
{
    database
        .runInTransaction([count](SQLite::Database &db) {
            // The generator is created inside the job, so each call starts the same sequence
            // whatever ran before.
            QRandomGenerator random(20'240'601);
            for (int i = 0; i < count; ++i) {
                // bounded(30) gives 0 to 29, so originals have 12 to 41 tokens and optimized texts
                // 120 to 279.
                QString original = sentence(random, 12 + random.bounded(30));
                QString optimized = sentence(random, 120 + random.bounded(160));
                // The remainders differ (7 and 31), so no record gets both words: the Chinese word
                // lands in originals 7, 57, 107, …, the English one in optimized texts 31, 81, ….
                if (i % plantedEvery == 7)
                    original.insert(original.size() / 2, plantedChinese);
                if (i % plantedEvery == 31)
                    optimized.insert(
                        optimized.size() / 2, QLatin1Char(' ') + plantedEnglish + QLatin1Char(' '));
                // The id is i in decimal, right-aligned to 36 characters with leading zeros (42
                // becomes 34 zeros then "42"), so ids sort as strings in record order. Records
                // with i divisible by 3 are systemOptimize, the rest userOptimize, and each
                // record's time is 60 000 after the previous one.
                insertRow(db,
                    OptimizationHistoriesCompanion::insert(
                        QStringLiteral("%1").arg(i, 36, 10, QLatin1Char('0')), original, optimized,
                        i % 3 ? QStringLiteral("userOptimize") : QStringLiteral("systemOptimize"),
                        QStringLiteral("builtin-deepseek"),
                        QStringLiteral("builtin-user-structural-optimize"),
                        1'700'000'000'000 + qint64(i) * 60'000, QStringLiteral("{}")));
            }
        })
        .waitForFinished();
}

} // namespace quorvel::bench

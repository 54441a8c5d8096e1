#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <random>

namespace quorvel::bench {

/// One event line as OpenAI-compatible servers send it.
inline QByteArray eventLine(int index, const QByteArray &content)
{
    return "data: {\"id\":\"chatcmpl-9x8y7z\",\"object\":\"chat.completion.chunk\",\"created\":1718000000,"
           "\"model\":\"gpt-4o-mini\",\"choices\":[{\"index\":0,\"delta\":{\"content\":\""
        + content + "\"},\"logprobs\":null,\"finish_reason\":null}],\"n\":" + QByteArray::number(index)
        + "}\n\n";
}

/// A recorded-looking stream of `pieces` events (English and Chinese words, a keep-alive comment
/// now and then) ending with the end marker.
inline QByteArray recordedStream(int pieces)
{
    const QList<QByteArray> words {"The", " prompt", " should", " state", " the", " goal", "\\n\\n",
        QString::fromUtf8("优化").toUtf8(), QString::fromUtf8("后的提示词").toUtf8(), " clearly", ",",
        " with", " constraints", "."};
    QByteArray stream
        = "data: {\"choices\":[{\"index\":0,\"delta\":{\"role\":\"assistant\",\"content\":\"\"}}]}\n\n";
    for (int i = 0; i < pieces; ++i) {
        stream += eventLine(i, words[i % words.size()]);
        if (i % 500 == 499)
            stream += ": keep-alive\n\n";
    }
    stream
        += "data: {\"choices\":[{\"index\":0,\"delta\":{},\"finish_reason\":\"stop\"}]}\n\ndata: [DONE]\n\n";
    return stream;
}

/// Splits `bytes` into chunks of 1 to `maxChunk` bytes, the same way every run.
inline QList<QByteArray> chunked(const QByteArray &bytes, int maxChunk)
{
    std::mt19937 random(7);
    QList<QByteArray> chunks;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype length = 1 + qsizetype(random() % unsigned(maxChunk));
        chunks << bytes.mid(at, length);
        at += length;
    }
    return chunks;
}

inline double seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

} // namespace quorvel::bench

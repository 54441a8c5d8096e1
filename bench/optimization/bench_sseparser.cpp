// Event-stream parsing throughput against a baseline that only cuts the same chunks into lines
// (CPU time of the measuring thread, best of several runs).
#include "chatcompletionstreamparser.h"
#include "streamfixture.h"

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include <QStringDecoder>

using namespace quorvel;
using namespace quorvel::bench;

namespace {

// Cuts lines with the same buffering as the parser and does nothing with them.
qsizetype splitLines(const QList<QByteArray> &chunks)
{
    QByteArray buffer;
    qsizetype lines = 0;
    qsizetype start = 0;
    for (const QByteArray &chunk : chunks) {
        const qsizetype scanFrom = buffer.size();
        buffer.append(chunk);
        const char *data = buffer.constData();
        for (qsizetype at = scanFrom;;) {
            const auto *feed
                = static_cast<const char *>(std::memchr(data + at, '\n', std::size_t(buffer.size() - at)));
            if (!feed)
                break;
            ++lines;
            at = start = feed - data + 1;
        }
        buffer.remove(0, start);
        start = 0;
    }
    return lines;
}

// The plain way to cut an event stream into lines of text: decode each chunk, append it to a text
// buffer, take every complete line as a trimmed string. No JSON.
qsizetype splitTextLines(const QList<QByteArray> &chunks)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString buffer;
    qsizetype lines = 0;
    for (const QByteArray &chunk : chunks) {
        const qsizetype scanFrom = buffer.size();
        buffer += decoder.decode(chunk);
        qsizetype start = 0;
        for (qsizetype at = buffer.indexOf(u'\n', scanFrom); at >= 0; at = buffer.indexOf(u'\n', start)) {
            const QString line = buffer.mid(start, at - start).trimmed();
            lines += line.isEmpty() ? 0 : 1;
            start = at + 1;
        }
        buffer.remove(0, start);
    }
    return lines;
}

QByteArray chineseStream(int pieces)
{
    const QByteArray sentence
        = QString::fromUtf8("优化后的提示词应当明确目标、约束和输出格式，并给出示例。").toUtf8();
    QByteArray stream;
    for (int i = 0; i < pieces; ++i)
        stream += eventLine(i, sentence.left(3 * (8 + i % 20)));
    return stream + "data: [DONE]\n\n";
}

QByteArray emptyDeltaStream(int events)
{
    QByteArray stream;
    for (int i = 0; i < events; ++i) {
        stream += "data: "
                  "{\"id\":\"chatcmpl-9x8y7z\",\"object\":\"chat.completion.chunk\",\"created\":1718000000,"
                  "\"model\":\"gpt-4o-mini\",\"choices\":[{\"index\":0,\"delta\":{\"role\":\"assistant\"},"
                  "\"finish_reason\":\"stop\"}],\"usage\":{\"prompt_tokens\":"
            + QByteArray::number(i) + ",\"completion_tokens\":12,\"total_tokens\":-3.5e-2}}\n\n";
    }
    return stream + "data: [DONE]\n\n";
}

QByteArray escapedKeyStream(int events)
{
    QByteArray stream;
    for (int i = 0; i < events; ++i) {
        QByteArray line = eventLine(i, "word");
        line.insert(line.lastIndexOf('}'), ",\"\\u006e\":0");
        stream += line;
    }
    return stream + "data: [DONE]\n\n";
}

// Events with a comma before the last brace: not JSON, so the quick reading gets to the end and
// leaves them to the full parse. The worst case.
QByteArray trailingCommaStream(int events)
{
    QByteArray stream;
    for (int i = 0; i < events; ++i) {
        QByteArray line = eventLine(i, "word");
        line.insert(line.lastIndexOf('}'), ',');
        stream += line;
    }
    return stream + "data: [DONE]\n\n";
}

qsizetype parse(const QList<QByteArray> &chunks)
{
    ChatCompletionStreamParser parser;
    QString piece;
    qsizetype pieces = 0;
    for (const QByteArray &chunk : chunks) {
        if (!parser.feed(chunk))
            return -1;
        ChatCompletionStreamParser::Next step;
        while ((step = parser.next(piece)) == ChatCompletionStreamParser::Next::Piece)
            ++pieces;
        if (step == ChatCompletionStreamParser::Next::Done)
            break;
    }
    return pieces;
}

// CPU time of this thread: other work on a shared machine does not count.
double threadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double bestOf(int runs, const std::function<qsizetype()> &work, qsizetype &result)
{
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        const double start = threadSeconds();
        result = work();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

void compare(const char *name, const QList<QByteArray> &chunks, qsizetype bytes)
{
    qsizetype lines = 0;
    qsizetype textLines = 0;
    qsizetype pieces = 0;
    const double baseline = bestOf(
        5, [&] { return splitLines(chunks); }, lines);
    const double text = bestOf(
        5, [&] { return splitTextLines(chunks); }, textLines);
    const double parser = bestOf(
        5, [&] { return parse(chunks); }, pieces);
    const double megabytes = double(bytes) / 1e6;
    std::printf("%s: %.1f MB in %lld chunks, %lld lines, %lld pieces\n", name, megabytes,
        static_cast<long long>(chunks.size()), static_cast<long long>(lines), static_cast<long long>(pieces));
    std::printf("  baseline: byte lines   %8.1f ms  %8.1f MB/s\n", baseline * 1e3, megabytes / baseline);
    std::printf("  baseline: text lines   %8.1f ms  %8.1f MB/s\n", text * 1e3, megabytes / text);
    std::printf("  parser                 %8.1f ms  %8.1f MB/s\n", parser * 1e3, megabytes / parser);
    std::printf(
        "  ratio parser/byte lines %.2fx, parser/text lines %.2fx\n", parser / baseline, parser / text);
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    // Keep freed memory in the heap: fresh pages are costly on virtual machines and would be
    // measured instead of the parser.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);

    // About 10 MB of typical events in network-sized chunks.
    if (only.isEmpty() || only == "recorded") {
        const QByteArray stream = recordedStream(48000);
        compare("recorded stream", chunked(stream, 4096), stream.size());
    }

    // Long Chinese pieces: decoding and checking text that is not ASCII.
    if (only.isEmpty() || only == "chinese") {
        const QByteArray stream = chineseStream(24000);
        compare("chinese pieces", chunked(stream, 4096), stream.size());
    }

    // Events without content (role, finish reason, usage): read and rejected.
    if (only.isEmpty() || only == "empty") {
        const QByteArray stream = emptyDeltaStream(48000);
        compare("events without content", chunked(stream, 4096), stream.size());
    }

    // Events with a last key written with an escape: decoded to be compared.
    if (only.isEmpty() || only == "escaped-key") {
        const QByteArray stream = escapedKeyStream(48000);
        compare("escaped key at the end", chunked(stream, 4096), stream.size());
    }

    if (only.isEmpty() || only == "trailing-comma") {
        const QByteArray stream = trailingCommaStream(48000);
        compare("not JSON at the end", chunked(stream, 4096), stream.size());
    }

    // One long line in small chunks: the cost per byte must stay the same as the line grows.
    if (only.isEmpty() || only == "long") {
        double perMegabyte[2] = {};
        const int sizes[2] = {1, 8};
        for (int i = 0; i < 2; ++i) {
            QByteArray line = "data: {\"choices\":[{\"delta\":{\"content\":\"";
            line += QByteArray(sizes[i] * 1024 * 1024, 'x');
            line += "\"}}]}\n";
            const QList<QByteArray> chunks = chunked(line, 256);
            qsizetype pieces = 0;
            perMegabyte[i] = bestOf(
                                 3, [&] { return parse(chunks); }, pieces)
                / sizes[i];
            std::printf("one %d MB line in chunks of up to 256 bytes: %.1f ms per MB\n", sizes[i],
                perMegabyte[i] * 1e3);
        }
        std::printf("  ratio cost per byte 8 MB/1 MB line %.2fx\n", perMegabyte[1] / perMegabyte[0]);
    }
    return 0;
}

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <utility>

namespace quorvel {

/// @brief Reads one HTTP/1.1 response from the bytes of a connection, as they arrive.
///
/// It parses the status line and the headers, skips interim 1xx heads, and decodes a body framed
/// by Content-Length, by chunks or by the end of the connection. Everything a server can make it
/// hold is bounded: the head, the number of header lines, a chunk-size line and the trailers. Any
/// framing fault (a bad or overflowing chunk size, a connection closed inside the body) fails the
/// response: a broken body never passes for a complete one. No sockets, no event loop: the caller
/// feeds bytes and the end of the connection.
class HttpResponseParser {
public:
    /// The status line and the header lines together.
    static constexpr qsizetype maxHeadBytes = 64 * 1024;
    static constexpr int maxHeaderLines = 128;
    /// A chunk-size line with its extensions.
    static constexpr qsizetype maxChunkLineBytes = 4 * 1024;

    enum class Failure {
        None,
        HeadTooLarge,
        TooManyHeaders,
        /// Not valid HTTP; detail() says what.
        Malformed,
        /// The connection ended before the response did.
        Truncated,
    };

    struct Head {
        int status = 0;
        QByteArray reason;
        QList<std::pair<QByteArray, QByteArray>> headers; // in the order received

        /// The first value of a header (name compared without case); empty when absent.
        [[nodiscard]] QByteArray value(QByteArrayView name) const;
    };

    /// Parses `data`; decoded body bytes are appended to `body`. Bytes after the end of the
    /// response or after a failure are ignored.
    void feed(QByteArrayView data, QByteArray &body);
    /// The connection ended: completes a body that runs until the end, fails an unfinished response.
    void close();

    /// The final head arrived whole (what follows it may still fail).
    [[nodiscard]] bool hasHead() const { return hasHead_; }
    [[nodiscard]] const Head &head() const { return head_; }
    [[nodiscard]] bool isComplete() const { return state_ == State::Done; }
    [[nodiscard]] bool hasFailed() const { return failure_ != Failure::None; }
    [[nodiscard]] Failure failure() const { return failure_; }
    /// What is wrong, for Malformed ("bad chunk size").
    [[nodiscard]] const QString &detail() const { return detail_; }

private:
    enum class State {
        StatusLine,
        HeaderLines,
        FixedBody,
        ChunkSize,
        ChunkData,
        ChunkDataEnd,
        Trailers,
        BodyUntilClose,
        Done,
        Failed,
    };

    enum class Line { Partial, Whole, TooLong };

    qsizetype step(QByteArrayView data, QByteArray &body);
    /// One step of a line-based state: a whole line goes to `onWhole` (which counts it where a
    /// limit applies), a line past `limit` fails with `tooLong`.
    qsizetype lineStep(QByteArrayView data, qsizetype limit, void (HttpResponseParser::*onWhole)(),
        Failure tooLong, QString detail = {});
    /// Collects bytes up to a line feed into line_, which never grows past `limit`.
    Line takeLine(QByteArrayView data, qsizetype &used, qsizetype limit);
    void onHeadLine();
    void onHeadEnd();
    void onChunkSizeLine();
    void onTrailerLine();
    void fail(Failure failure, QString detail = {});

    State state_ = State::StatusLine;
    Failure failure_ = Failure::None;
    QString detail_;
    Head head_;
    QByteArray line_;
    qsizetype headBytes_ = 0;
    qsizetype trailerBytes_ = 0;
    int trailerLines_ = 0;
    bool hasHead_ = false;
    qint64 remaining_ = 0;
    bool sawCarriageReturn_ = false;
};

} // namespace quorvel

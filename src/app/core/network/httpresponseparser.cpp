/*
 * Parses one HTTP response with a state machine. feed() hands the unconsumed rest of the data to
 * step() until it is used up or the response is done or failed. Each state takes what it can and
 * returns how many bytes it used. Line states (status line, headers, chunk-size lines, trailers)
 * gather bytes into line_ through takeLine() under a byte limit and pass each whole line to its
 * handler. Body states copy bytes into the caller's buffer while counting down remaining_.
 * onHeadEnd() picks the framing from the final head, close() judges the end of the connection, and
 * fail() is the only way into Failed.
 */
#include "httpresponseparser.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace quorvel {

namespace {

// Token characters of a header name.
bool isTokenCharacter(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
}

// Yields 0-15 for hex digits of either case and -1 otherwise; onChunkSizeLine stops at the first
// -1.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

QByteArrayView trimmed(QByteArrayView text)
{
    while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t'))
        text.chop(1);
    return text;
}

// A line without its line end; a bare line feed counts as one too.
QByteArrayView withoutLineEnd(const QByteArray &line)
{
    // takeLine has already left the line feed out, so only a carriage return can remain: "a\r"
    // becomes "a", and "a" stays "a".
    QByteArrayView view(line);
    if (view.endsWith('\r'))
        view.chop(1);
    return view;
}

} // namespace

// A linear scan in arrival order, so with duplicate headers the first one wins.
QByteArray HttpResponseParser::Head::value(QByteArrayView name) const
{
    for (const auto &[key, text] : headers) {
        if (QByteArrayView(key).compare(name, Qt::CaseInsensitive) == 0)
            return text;
    }
    return {};
}

void HttpResponseParser::feed(QByteArrayView data, QByteArray &body)
{
    // Each step uses at least one byte while data remains, so the loop always ends; bytes after
    // Done or Failed are dropped.
    qsizetype used = 0;
    while (used < data.size() && state_ != State::Done && state_ != State::Failed)
        used += step(data.sliced(used), body);
}

void HttpResponseParser::close()
{
    // A body that runs until the connection ends is complete exactly then; any other unfinished
    // state, a half-read head included, is Truncated.
    if (state_ == State::BodyUntilClose)
        state_ = State::Done;
    else if (state_ != State::Done && state_ != State::Failed)
        fail(Failure::Truncated);
}

HttpResponseParser::Line HttpResponseParser::takeLine(QByteArrayView data, qsizetype &used, qsizetype limit)
{
    // Example: with limit 10, 6 bytes already in line_ and data "abcd\nrest", end is 4 and
    // 6+4+1=11 exceeds 10, so the line is too long; data "abc" without a line feed gives 6+3=9 and
    // is kept as Partial.
    const qsizetype end = data.indexOf('\n');
    const qsizetype length = end < 0 ? data.size() : end;
    // The line feed counts as well.
    if (line_.size() + length + (end < 0 ? 0 : 1) > limit) {
        used = data.size();
        return Line::TooLong;
    }
    line_.append(data.first(length));
    // Use stops just past the line feed, so the next state starts at the byte after it.
    used = end < 0 ? data.size() : end + 1;
    return end < 0 ? Line::Partial : Line::Whole;
}

qsizetype HttpResponseParser::lineStep(QByteArrayView data, qsizetype limit,
    void (HttpResponseParser::*onWhole)(), Failure tooLong, QString detail)
{
    qsizetype used = 0;
    switch (takeLine(data, used, limit)) {
    case Line::Partial:
        break;
    case Line::TooLong:
        fail(tooLong, std::move(detail));
        break;
    case Line::Whole:
        (this->*onWhole)();
        line_.clear();
        break;
    }
    return used;
}

qsizetype HttpResponseParser::step(QByteArrayView data, QByteArray &body)
{
    switch (state_) {
    case State::StatusLine:
    case State::HeaderLines:
        // The limit is what remains of the head budget, so the status line, header lines and any
        // interim heads together stay within maxHeadBytes.
        return lineStep(
            data, maxHeadBytes - headBytes_, &HttpResponseParser::onHeadLine, Failure::HeadTooLarge);
    case State::FixedBody:
    case State::BodyUntilClose:
    case State::ChunkData: {
        const qint64 available = data.size();
        // Example: remaining_ 10 and 25 bytes of data take 10, move on to Done or ChunkDataEnd and
        // leave 15 bytes for the next step.
        const qsizetype take = state_ == State::BodyUntilClose
            ? data.size()
            : static_cast<qsizetype>(std::min(remaining_, available));
        body.append(data.first(take));
        if (state_ != State::BodyUntilClose) {
            remaining_ -= take;
            if (remaining_ == 0)
                state_ = state_ == State::FixedBody ? State::Done : State::ChunkDataEnd;
        }
        return take;
    }
    case State::ChunkDataEnd: {
        // One byte per step: an optional single CR, then LF. sawCarriageReturn_ keeps the CR
        // across feed() calls that split the pair.
        const char c = data.front();
        if (c == '\r' && !sawCarriageReturn_) {
            sawCarriageReturn_ = true;
        } else if (c == '\n') {
            sawCarriageReturn_ = false;
            state_ = State::ChunkSize;
        } else {
            fail(Failure::Malformed, QStringLiteral("no line end after chunk data"));
        }
        return 1;
    }
    case State::ChunkSize:
        return lineStep(data, maxChunkLineBytes, &HttpResponseParser::onChunkSizeLine, Failure::Malformed,
            QStringLiteral("chunk-size line too long"));
    case State::Trailers:
        // Trailers get a budget of their own, separate from the head's.
        return lineStep(data, maxHeadBytes - trailerBytes_, &HttpResponseParser::onTrailerLine,
            Failure::Malformed, QStringLiteral("trailer section too large"));
    case State::Done:
    case State::Failed:
        break;
    }
    return data.size();
}

void HttpResponseParser::onHeadLine()
{
    // The raw line and its line feed count before any check, so rejected and interim lines use up
    // the budget too.
    headBytes_ += line_.size() + 1;
    const QByteArrayView line = withoutLineEnd(line_);
    if (state_ == State::StatusLine) {
        // "HTTP/1.1 200 OK"; the reason may be missing.
        if (line.size() < 12 || !line.startsWith("HTTP/1.") || line[7] < '0' || line[7] > '9'
            || line[8] != ' ' || (line.size() > 12 && line[12] != ' ')) {
            fail(Failure::Malformed, QStringLiteral("bad status line"));
            return;
        }
        // Fixed positions: "HTTP/1.x" at 0-7, a space at 8, digits at 9-11 and, if more follows, a
        // space at 12. "HTTP/1.1 404" passes with an empty reason, but "HTTP/1.1 404Not" fails.
        int status = 0;
        for (int i = 9; i < 12; ++i) {
            if (line[i] < '0' || line[i] > '9') {
                fail(Failure::Malformed, QStringLiteral("bad status line"));
                return;
            }
            status = status * 10 + (line[i] - '0');
        }
        // Three digits still allow 000-099, which are refused.
        if (status < 100) {
            fail(Failure::Malformed, QStringLiteral("bad status line"));
            return;
        }
        head_ = Head {status, line.size() > 12 ? trimmed(line.sliced(13)).toByteArray() : QByteArray(), {}};
        state_ = State::HeaderLines;
        return;
    }
    if (line.isEmpty()) {
        onHeadEnd();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    // A colon at position 0 gives an empty name and fails like a line without a colon.
    const QByteArrayView name = colon > 0 ? line.first(colon) : QByteArrayView();
    // Folded lines and spaces before the colon are refused, as the protocol allows: they are
    // how responses get smuggled past one reader and not another.
    if (name.isEmpty() || !std::all_of(name.begin(), name.end(), isTokenCharacter)) {
        fail(Failure::Malformed, QStringLiteral("bad header line"));
        return;
    }
    // Checked before appending, so at most maxHeaderLines headers are kept and the next one fails.
    if (head_.headers.size() >= maxHeaderLines) {
        fail(Failure::TooManyHeaders);
        return;
    }
    head_.headers.append({name.toByteArray(), trimmed(line.sliced(colon + 1)).toByteArray()});
}

void HttpResponseParser::onHeadEnd()
{
    if (head_.status == 101) {
        fail(Failure::Malformed, QStringLiteral("unexpected protocol switch"));
        return;
    }
    // An interim head (100 Continue, 103 Early Hints) is followed by the real one; all of them
    // count towards the head limit.
    if (head_.status < 200) {
        // The interim head's headers are dropped, but headBytes_ keeps growing across heads.
        head_ = {};
        state_ = State::StatusLine;
        return;
    }
    hasHead_ = true;
    if (head_.status == 204 || head_.status == 304) {
        state_ = State::Done;
        return;
    }
    QList<QByteArray> codings;
    std::optional<qint64> length;
    for (const auto &[name, value] : std::as_const(head_.headers)) {
        // All Transfer-Encoding headers merge into one lowercased list: "gzip, chunked" followed
        // by "Chunked" gives gzip, chunked, chunked.
        if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            for (const QByteArray &coding : value.split(','))
                codings.append(trimmed(coding).toByteArray().toLower());
        } else if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            for (const QByteArray &item : value.split(',')) {
                const QByteArrayView digits = trimmed(item);
                qint64 number = 0;
                // At most 18 digits keep the number below 10^18, so the accumulation cannot
                // overflow qint64.
                bool valid = !digits.isEmpty() && digits.size() <= 18;
                for (qsizetype i = 0; valid && i < digits.size(); ++i) {
                    valid = digits[i] >= '0' && digits[i] <= '9';
                    if (valid)
                        number = number * 10 + (digits[i] - '0');
                }
                // Differing lengths leave it open where the body ends.
                if (!valid || (length && *length != number)) {
                    fail(Failure::Malformed, QStringLiteral("bad Content-Length"));
                    return;
                }
                // Equal repeats, such as "42, 42" or two headers of 42, count as one length.
                length = number;
            }
        }
    }
    // Empty items from stray commas ("chunked,,") are dropped before the check.
    codings.removeAll(QByteArray());
    if (!codings.isEmpty()) {
        // Chunked framing is all this client decodes; it must come last.
        if (codings.last() != "chunked" || codings.count("chunked") != 1
            || !std::all_of(codings.begin(), codings.end(),
                [](const QByteArray &c) { return c == "chunked" || c == "identity"; })) {
            fail(Failure::Malformed, QStringLiteral("unsupported Transfer-Encoding"));
            return;
        }
        // "identity, chunked" passes, while "chunked, identity" and "gzip, chunked" fail. A valid
        // Content-Length next to chunked is ignored.
        state_ = State::ChunkSize;
        return;
    }
    if (length) {
        remaining_ = *length;
        state_ = remaining_ == 0 ? State::Done : State::FixedBody;
        return;
    }
    // With neither header, the body runs until close() completes it.
    state_ = State::BodyUntilClose;
}

void HttpResponseParser::onChunkSizeLine()
{
    const QByteArrayView line = withoutLineEnd(line_);
    qsizetype i = 0;
    qint64 size = 0;
    for (; i < line.size() && hexValue(line[i]) >= 0; ++i) {
        // A size above max>>4 would lose bits on the next shift. "7fffffffffffffff" still fits,
        // but a 16-digit size starting with 8 or above fails.
        if (size > (std::numeric_limits<qint64>::max() >> 4)) {
            fail(Failure::Malformed, QStringLiteral("chunk size too large"));
            return;
        }
        size = (size << 4) | hexValue(line[i]);
    }
    // Only white space or an extension (";name=value") may follow the digits.
    const QByteArrayView rest = trimmed(line.sliced(i));
    // i == 0 means no hex digit. After the digits only blanks or a ";" extension may follow: "1a ;
    // x=y" gives 26, while "1a x" fails.
    if (i == 0 || (!rest.isEmpty() && rest.front() != ';')) {
        fail(Failure::Malformed, QStringLiteral("bad chunk size"));
        return;
    }
    if (size == 0) {
        state_ = State::Trailers;
        return;
    }
    remaining_ = size;
    state_ = State::ChunkData;
}

void HttpResponseParser::onTrailerLine()
{
    // Trailer lines are counted and limited but never stored.
    trailerBytes_ += line_.size() + 1;
    if (withoutLineEnd(line_).isEmpty()) {
        state_ = State::Done;
        return;
    }
    // The closing empty line is not counted.
    if (++trailerLines_ > maxHeaderLines)
        fail(Failure::Malformed, QStringLiteral("trailer section too large"));
}

void HttpResponseParser::fail(Failure failure, QString detail)
{
    // Failed is final: feed() ignores later bytes and close() leaves the state as it is.
    state_ = State::Failed;
    failure_ = failure;
    detail_ = std::move(detail);
    line_ = {};
}

} // namespace quorvel

#pragma once

#include "error/appexception.h"

namespace quorvel {

/// @brief A failed HTTP request: no connection, a time-out, a bad status or a broken response.
/// The message names the host and what went wrong; it never holds the request's credentials.
class HttpError : public AppException {
public:
    enum class Kind { Connection, Timeout, Status, Response };

    HttpError(Kind kind, const QString &message, int statusCode = 0)
        : AppException(message)
        , kind_(kind)
        , statusCode_(statusCode)
    { }

    [[nodiscard]] Kind kind() const { return kind_; }
    /// The response's status code, or 0 when no response head arrived.
    [[nodiscard]] int statusCode() const { return statusCode_; }

private:
    Kind kind_;
    int statusCode_;
};

/// @brief Data that does not have the expected format (bytes that are not UTF-8, JSON of the wrong shape).
class FormatError : public AppException {
public:
    using AppException::AppException;
};

/// "250 ms" below one second or for odd values, "120 s" otherwise.
[[nodiscard]] QString durationText(qint64 milliseconds);

/// The message of an error JSON body: `{"error":{"message":…}}`, `{"error":"…"}` or `{"message":"…"}`;
/// empty when the body has none of these.
[[nodiscard]] QString errorMessageFromBody(const QByteArray &body);

} // namespace quorvel

#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace quorvel {

/// @brief A failure of a repository or use case that carries a message for the user.
/// Its text form is "Exception: " followed by the message.
class AppException : public std::runtime_error {
public:
    explicit AppException(const QString &message);

    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
    [[nodiscard]] QString toString() const { return QStringLiteral("Exception: ") + message(); }
};

/// @brief Raised when something that must be provided by an enclosing scope was not.
class UnimplementedError : public std::logic_error {
public:
    explicit UnimplementedError(const QString &message);
};

/// @brief Raised when a write would store a row that lacks a required field.
class InvalidDataError : public std::runtime_error {
public:
    explicit InvalidDataError(const QString &message);
};

/// The text a screen or a state holder shows for a failure.
[[nodiscard]] QString errorText(const std::exception &error);
[[nodiscard]] QString errorText(const std::exception_ptr &error);

} // namespace quorvel

#pragma once

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <variant>

namespace quorvel {

/// @brief A key of a box: an integer key (key kind 0) or a text key (key kind 1, at most 255 UTF-8 bytes).
/// The order of `std::variant` (integer keys first, then texts by UTF-16 code units) is the order of
/// `keys()`.
using BoxKey = std::variant<quint32, QString>;

/// @brief A value of a box; the alternatives' indices are the type bytes of the file format:
/// 0 null, 1 integer, 2 floating-point number, 3 boolean, 4 text.
using BoxValue = std::variant<std::monostate, qint64, double, bool, QString>;

/// @brief A failure to open, write or compact a box; `what()` is the message.
class BoxError : public std::runtime_error {
public:
    explicit BoxError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
};

/// @brief The box could not be opened because another process (or another store) holds its lock.
class BoxLockedError : public BoxError {
public:
    using BoxError::BoxError;
};

/// @brief A reader asked for a type that the stored value does not have.
class BoxTypeError : public std::runtime_error {
public:
    explicit BoxTypeError(const QString &message)
        : std::runtime_error(message.toStdString())
    { }
    [[nodiscard]] QString message() const { return QString::fromUtf8(what()); }
};

// Qualified: a qHash declared in this namespace would hide the global ones.
struct BoxKeyHash {
    std::size_t operator()(const BoxKey &key) const noexcept
    {
        if (const auto *number = std::get_if<quint32>(&key))
            return ::qHash(*number, 0x9e37u);
        return ::qHash(std::get<QString>(key), 0x79b9u);
    }
};

/// @brief The in-memory content of a box.
using BoxValueMap = std::unordered_map<BoxKey, BoxValue, BoxKeyHash>;

/// The key as text for messages: `5` or `"theme_mode"`.
[[nodiscard]] QString boxKeyToString(const BoxKey &key);

} // namespace quorvel

#pragma once

#include <QString>
#include <QStringView>

#include <memory>

namespace quorvel {

/// @brief The answer text of a run, grown piece by piece without copying what came before.
///
/// Every state of a run refers to one shared, append-only buffer and remembers how much of it is
/// its own text (a prefix). Appending to the newest value extends the buffer in place (amortised
/// O(piece)) and returns a value with a longer prefix; older values keep seeing exactly their
/// prefix, so values stay immutable. Appending to an older value (rare: a branch) copies its
/// prefix into a fresh buffer first. toString() materialises the text on demand; at the tip of
/// the buffer it shares the buffer's data (O(1)), which makes the next append copy once.
/// Used on one thread only.
class OptimizedText {
public:
    OptimizedText() = default;
    /// Adopts `text` (implicitly shared, not copied).
    OptimizedText(QString text); // NOLINT(google-explicit-constructor): patches take plain text

    [[nodiscard]] qsizetype size() const { return size_; }
    [[nodiscard]] bool isEmpty() const { return size_ == 0; }
    /// True when the text is empty or only white space.
    [[nodiscard]] bool isBlank() const { return view().trimmed().isEmpty(); }

    /// The text without a copy; valid until the next append to any value of this run.
    [[nodiscard]] QStringView view() const;
    [[nodiscard]] QString toString() const;

    /// This text followed by `piece`.
    [[nodiscard]] OptimizedText appended(QStringView piece) const;

    /// Equal texts; O(1) for two values of one buffer.
    friend bool operator==(const OptimizedText &a, const OptimizedText &b);

private:
    OptimizedText(std::shared_ptr<QString> buffer, qsizetype size);

    std::shared_ptr<QString> buffer_; // null while empty
    qsizetype size_ = 0;
};

} // namespace quorvel

#pragma once

#include <QString>

namespace quorvel {

/// @brief A text that grows piece by piece (each piece announced by a pieceAppended(QString)
/// signal) and lets a view read parts of it, so that the view keeps no copy of its own.
class GrowingText {
public:
    virtual ~GrowingText() = default;

    /// `length` characters from `from`, fewer where the text ends.
    [[nodiscard]] virtual QString textSlice(qsizetype from, qsizetype length) const = 0;

protected:
    GrowingText() = default;
    GrowingText(const GrowingText &) = default;
    GrowingText &operator=(const GrowingText &) = default;
};

} // namespace quorvel

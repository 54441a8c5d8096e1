#pragma once

#include <QByteArrayView>
#include <QString>

namespace quorvel {

/// @brief Reads the first choice's delta content from one event payload with a full JSON parse.
///
/// The reference for what a payload yields: it must be one well-formed JSON object, and the value of
/// `choices[0].delta.content` a non-empty string. When a key repeats, its last value counts, as in a
/// parsed object.
class DeltaContentReader {
public:
    /// The content of `payload`; false, leaving `piece` as it was, when it has none.
    [[nodiscard]] static bool read(QByteArrayView payload, QString &piece);
};

} // namespace quorvel

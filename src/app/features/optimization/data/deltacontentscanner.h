#pragma once

#include <QByteArrayView>
#include <QString>

#include <string>

namespace quorvel {

/// @brief Finds the first choice's delta content in each event payload of a stream in one pass.
///
/// The quick way to the answer DeltaContentReader gives: it reads a payload as JSON without
/// building anything, keeps only where the content string lies and decodes it straight into UTF-16.
/// It answers only for a payload it has read to its end as well-formed JSON; for any other it leaves
/// the answer to the full parse. Payloads must be valid UTF-8.
///
/// The events of one stream mostly start alike, up to the delta. The bytes before the first
/// choice's delta of the last such payload are kept: a payload that starts with the same bytes is
/// in the same place when it gets there, so reading resumes at its delta.
class DeltaContentScanner {
public:
    enum class Result {
        Piece, ///< `piece` holds the content
        NoPiece, ///< well-formed, but without content; `piece` is left as it was
        Unsure, ///< not decided here; `piece` is left as it was
    };

    [[nodiscard]] Result scan(QByteArrayView payload, QString &piece);

private:
    std::string knownStart_; // a payload's bytes up to where its first choice's delta begins
};

} // namespace quorvel

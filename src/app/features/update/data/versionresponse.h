#pragma once

#include <nlohmann/json_fwd.hpp>
#include <QString>

namespace quorvel {

/// @brief The update server's entry for this application.
struct QuorvelVersion {
    qint64 versionCode = 0;
    QString versionName;
    QString downloadUrl;
    QString updateMsg;

    bool operator==(const QuorvelVersion &) const = default;

    /// Reads the entry; all four keys are required, a fractional "versionCode" is cut to its integer
    /// part. Throws FormatError for anything else.
    [[nodiscard]] static QuorvelVersion fromJson(const nlohmann::json &json);
};

/// @brief The update server's answer: the entry under the key "Quorvel"; other keys are ignored.
struct VersionResponse {
    QuorvelVersion quorvel;

    bool operator==(const VersionResponse &) const = default;

    /// Throws FormatError when the answer is not an object with a well-formed "Quorvel" entry.
    [[nodiscard]] static VersionResponse fromJson(const nlohmann::json &json);
};

} // namespace quorvel

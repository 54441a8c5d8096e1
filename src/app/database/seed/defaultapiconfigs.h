#pragma once

#include "tables/apiconfig.h"

#include <QString>

#include <functional>
#include <vector>

namespace quorvel {

struct InstallationSettings;

/// Turns a plain key into its stored (encrypted) text. The database layer takes the cipher as a
/// function so that it does not depend on the crypto library.
using ApiKeyEncryptor = std::function<QString(const QString &plainKey)>;

/// @brief The ten API configurations a new database starts with, in insertion order.
///
/// Only the maker-hosted configuration is enabled. Its key is the installation's hosted-service key,
/// encrypted with `encrypt`, or the empty text when the installation has none; every other row has
/// the empty key. "created_at" is left to the insert.
class DefaultApiConfigs {
public:
    [[nodiscard]] static std::vector<ApiConfigsCompanion> getAll(
        const InstallationSettings &settings, const ApiKeyEncryptor &encrypt);
};

} // namespace quorvel

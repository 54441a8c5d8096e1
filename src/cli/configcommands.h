#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

namespace quorvel {
class ProviderContainer;
}

namespace quorvel::cli {

/// @brief The fields of a new API configuration, trimmed as the application's form trims them.
struct NewApiConfig {
    QString name;
    QString apiKey; // plain; encrypted by the repository
    QString baseUrl;
    QString modelId;
    bool isEnabled = true;

    /// Trims every text field.
    [[nodiscard]] static NewApiConfig trimmed(const QString &name, const QString &apiKey,
        const QString &baseUrl, const QString &modelId, bool isEnabled);
    /// The form's message for the first field that fails ("Name is required", …); empty when valid.
    [[nodiscard]] QString validationError() const;
};

/// An http or https address with a host, no credentials and no empty port.
[[nodiscard]] bool isHttpAddress(const QString &text);

/// Stores the configuration (new UUID, created now, key encrypted) and prints its id.
[[nodiscard]] QCoro::Task<int> runConfigsAdd(ProviderContainer &scope, NewApiConfig config);

/// Remembers an existing API configuration and/or template, as choosing them in the application
/// does; a template is remembered for its own kind, which `kind` (when given) must match.
[[nodiscard]] QCoro::Task<int> runSelect(ProviderContainer &scope, std::optional<QString> configId,
    std::optional<QString> templateId, std::optional<QString> kind);

} // namespace quorvel::cli

#pragma once

#include <QHash>
#include <QString>

namespace quorvel {

/// @brief Values the maker fixes for an installation, read from `installation.json`.
///
/// Every key of the file is optional; what is missing falls back to the documented default.
/// Secrets (the AES key text, the hosted service's key) have no default.
struct InstallationSettings {
    QString aesKeyText; // empty: a per-user key is generated (see the crypto service)
    QString hostedServiceHost = QStringLiteral("https://api.zevrin.quorvel.app");
    QString hostedServiceApiKey; // empty: the hosted configuration is seeded without a key
    QHash<QString, QString> providerHosts; // keyed by provider name ("dashScope", …)
    QString updateServer = QStringLiteral("https://update.quorvel.app");
    QString contactEmail = QStringLiteral("support@quorvel.app");
    QString contactWechatId = QStringLiteral("quorvel");
    QString websiteUrl = QStringLiteral("https://quorvel.app");
    QString websiteText = QStringLiteral("quorvel.app");
    QString repositoryUrl = QStringLiteral("https://github.com/quorvel/quorvel");
    QString repositoryText = QStringLiteral("github.com/quorvel/quorvel");
    QString legalNotice;

    InstallationSettings();

    /// The host of a provider ("openAI", "deepSeek", …); the provider's public API host by default.
    [[nodiscard]] QString providerHost(const QString &provider) const;

    /// Reads the file; a missing file gives the defaults, a malformed one prints a diagnostic line
    /// and gives the defaults for whatever could not be read.
    [[nodiscard]] static InstallationSettings load(const QString &path);
    [[nodiscard]] static InstallationSettings fromJsonText(const QByteArray &text, QString *error = nullptr);

    /// `QUORVEL_INSTALLATION_FILE`, or "installation.json" in the "data" folder beside the executable.
    [[nodiscard]] static QString defaultPath();
};

} // namespace quorvel

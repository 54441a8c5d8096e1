#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class Clipboard;
class UrlLauncher;
struct InstallationSettings;

/// @brief What the settings and about screens show from the installation settings, and their
/// platform actions: copying to the clipboard and opening links outside the application.
/// Opening never fails: an address the platform cannot open does nothing.
class SettingsActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString contactEmail READ contactEmail CONSTANT)
    Q_PROPERTY(QString contactWechatId READ contactWechatId CONSTANT)
    Q_PROPERTY(QString websiteUrl READ websiteUrl CONSTANT)
    Q_PROPERTY(QString websiteText READ websiteText CONSTANT)
    Q_PROPERTY(QString repositoryUrl READ repositoryUrl CONSTANT)
    Q_PROPERTY(QString repositoryText READ repositoryText CONSTANT)
    Q_PROPERTY(QString legalNotice READ legalNotice CONSTANT)

public:
    static SettingsActions *create(QQmlEngine *engine, QJSEngine *);

    SettingsActions(std::shared_ptr<const InstallationSettings> settings,
        std::shared_ptr<Clipboard> clipboard, std::shared_ptr<UrlLauncher> launcher,
        QObject *parent = nullptr);
    ~SettingsActions() override;

    [[nodiscard]] QString contactEmail() const;
    [[nodiscard]] QString contactWechatId() const;
    [[nodiscard]] QString websiteUrl() const;
    [[nodiscard]] QString websiteText() const;
    [[nodiscard]] QString repositoryUrl() const;
    [[nodiscard]] QString repositoryText() const;
    [[nodiscard]] QString legalNotice() const;

    Q_INVOKABLE void copyText(const QString &text);
    /// Opens `address` in an external application when the platform can; false otherwise.
    Q_INVOKABLE bool launchUrl(const QString &address);
    /// The WeChat chat link of the contact id ("weixin://dl/chat/?<id>").
    [[nodiscard]] QString weChatLink() const;
    Q_INVOKABLE bool openWeChat() { return launchUrl(weChatLink()); }

private:
    std::shared_ptr<const InstallationSettings> settings_;
    std::shared_ptr<Clipboard> clipboard_;
    std::shared_ptr<UrlLauncher> launcher_;
};

} // namespace quorvel

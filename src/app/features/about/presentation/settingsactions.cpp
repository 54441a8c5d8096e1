/*
 * Exposes the installation settings' contact and link texts as read-only values, copies text
 * through the injected clipboard and opens addresses through the injected launcher. Each getter
 * reads the shared settings again on every call.
 */
#include "settingsactions.h"

#include "aboutproviders.h"
#include "config/installationsettings.h"
#include "di/qmlscope.h"
#include "platform/platformservices.h"

#include <QUrl>

namespace quorvel {

SettingsActions::SettingsActions(std::shared_ptr<const InstallationSettings> settings,
    std::shared_ptr<Clipboard> clipboard, std::shared_ptr<UrlLauncher> launcher, QObject *parent)
    : QObject(parent)
    , settings_(std::move(settings))
    , clipboard_(std::move(clipboard))
    , launcher_(std::move(launcher))
{ }

SettingsActions::~SettingsActions() = default;

QString SettingsActions::contactEmail() const
{
    return settings_->contactEmail;
}

QString SettingsActions::contactWechatId() const
{
    return settings_->contactWechatId;
}

QString SettingsActions::websiteUrl() const
{
    return settings_->websiteUrl;
}

QString SettingsActions::websiteText() const
{
    return settings_->websiteText;
}

QString SettingsActions::repositoryUrl() const
{
    return settings_->repositoryUrl;
}

QString SettingsActions::repositoryText() const
{
    return settings_->repositoryText;
}

QString SettingsActions::legalNotice() const
{
    return settings_->legalNotice;
}

void SettingsActions::copyText(const QString &text)
{
    clipboard_->setText(text);
}

QString SettingsActions::weChatLink() const
{
    return QStringLiteral("weixin://dl/chat/?") + settings_->contactWechatId;
}

bool SettingsActions::launchUrl(const QString &address)
{
    try {
        // Strict parsing turns a malformed address into an invalid URL. An address without a
        // scheme, such as "example.com", is refused before the launcher is asked.
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty() || !launcher_->canLaunch(url))
            return false;
        return launcher_->launch(url);
    } catch (...) {
        return false;
    }
}

SettingsActions *SettingsActions::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlSingleton(engine, settingsActionsProvider);
}

} // namespace quorvel

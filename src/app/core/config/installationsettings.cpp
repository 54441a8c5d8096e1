/*
 * Builds the installation's fixed values from an optional JSON file. load() reads the file and
 * passes its bytes to fromJsonText(). That function starts from the struct's defaults and replaces
 * only the keys that are present with a string value, so a partial or mistyped file keeps the
 * defaults for everything else. providerHost() layers the file's hosts over a built-in table.
 * defaultPath() chooses the file's location from an environment variable or the executable's
 * folder.
 */
#include "installationsettings.h"

#include "logging/logcategories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

namespace quorvel {

namespace {

// The providers' real public API hosts.
const QHash<QString, QString> &defaultProviderHosts()
{
    // Built once on first call; both the constructor and providerHost() read this same table.
    static const QHash<QString, QString> hosts {
        {QStringLiteral("dashScope"), QStringLiteral("https://dashscope.aliyuncs.com")},
        {QStringLiteral("modelScope"), QStringLiteral("https://api-inference.modelscope.cn")},
        {QStringLiteral("openAI"), QStringLiteral("https://api.openai.com")},
        {QStringLiteral("deepSeek"), QStringLiteral("https://api.deepseek.com")},
        {QStringLiteral("moonshot"), QStringLiteral("https://api.moonshot.cn")},
        {QStringLiteral("zhipu"), QStringLiteral("https://open.bigmodel.cn")},
        {QStringLiteral("zevrin"), QStringLiteral("https://api.zevrin.quorvel.app")},
        {QStringLiteral("baidu"), QStringLiteral("https://aip.baidubce.com")},
        {QStringLiteral("tencent"), QStringLiteral("https://api.hunyuan.cloud.tencent.com")},
        {QStringLiteral("openRouter"), QStringLiteral("https://openrouter.ai")},
    };
    return hosts;
}

// Any mismatch gives the fallback instead of an error. For example, {"host": 5} or a
// "hostedService" that is not an object keeps the default host.
QString stringAt(const nlohmann::json &object, const char *key, const QString &fallback)
{
    if (!object.is_object())
        return fallback;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string())
        return fallback;
    return QString::fromStdString(found->get<std::string>());
}

} // namespace

// Starting from the built-in table means a file that names only one provider still has hosts for
// all the others.
InstallationSettings::InstallationSettings()
    : providerHosts(defaultProviderHosts())
{ }

QString InstallationSettings::providerHost(const QString &provider) const
{
    // An entry present but set to "" falls through to the built-in host. A provider absent from
    // both tables gives an empty string.
    const QString host = providerHosts.value(provider);
    if (!host.isEmpty())
        return host;
    return defaultProviderHosts().value(provider);
}

InstallationSettings InstallationSettings::fromJsonText(const QByteArray &text, QString *error)
{
    InstallationSettings settings;
    // With exceptions disabled, malformed text yields a discarded value instead of a throw.
    const auto root = nlohmann::json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    // Only this case writes *error. A valid object with mistyped keys reports nothing, and with a
    // null error pointer even this case is silent.
    if (root.is_discarded() || !root.is_object()) {
        if (error)
            *error = QStringLiteral("not a JSON object");
        return settings;
    }
    settings.aesKeyText = stringAt(root, "aesKeyText", settings.aesKeyText);
    // The nested sections are read through stringAt, which returns the fallback when the section
    // is not an object.
    if (const auto it = root.find("hostedService"); it != root.end()) {
        settings.hostedServiceHost = stringAt(*it, "host", settings.hostedServiceHost);
        settings.hostedServiceApiKey = stringAt(*it, "apiKey", settings.hostedServiceApiKey);
    }
    // File entries merge over the built-in hosts, and an entry with the same name replaces it;
    // non-string values are skipped.
    if (const auto it = root.find("providerHosts"); it != root.end() && it->is_object()) {
        for (const auto &[key, value] : it->items()) {
            if (value.is_string())
                settings.providerHosts.insert(
                    QString::fromStdString(key), QString::fromStdString(value.get<std::string>()));
        }
    }
    // The hosted service is the "zevrin" provider unless the file names that host apart.
    if (!root.contains("providerHosts") || !root["providerHosts"].contains("zevrin"))
        settings.providerHosts.insert(QStringLiteral("zevrin"), settings.hostedServiceHost);
    // The remaining keys follow the same pattern: each is replaced only by a string value,
    // otherwise the default stays.
    settings.updateServer = stringAt(root, "updateServer", settings.updateServer);
    if (const auto it = root.find("contact"); it != root.end()) {
        settings.contactEmail = stringAt(*it, "email", settings.contactEmail);
        settings.contactWechatId = stringAt(*it, "wechatId", settings.contactWechatId);
    }
    if (const auto it = root.find("website"); it != root.end()) {
        settings.websiteUrl = stringAt(*it, "url", settings.websiteUrl);
        settings.websiteText = stringAt(*it, "text", settings.websiteText);
    }
    if (const auto it = root.find("repository"); it != root.end()) {
        settings.repositoryUrl = stringAt(*it, "url", settings.repositoryUrl);
        settings.repositoryText = stringAt(*it, "text", settings.repositoryText);
    }
    // legalNotice has no default, so it stays empty when the file omits it.
    settings.legalNotice = stringAt(root, "legalNotice", settings.legalNotice);
    return settings;
}

InstallationSettings InstallationSettings::load(const QString &path)
{
    QFile file(path);
    // A missing file is the normal case: defaults, with no warning.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcConfig).noquote()
            << "Cannot read installation settings" << path << ":" << file.errorString();
        return {};
    }
    QString error;
    auto settings = fromJsonText(file.readAll(), &error);
    // Reached only when the whole text was not a JSON object; the defaults are still returned.
    if (!error.isEmpty())
        qCWarning(lcConfig).noquote() << "Ignoring installation settings" << path << ":" << error;
    return settings;
}

QString InstallationSettings::defaultPath()
{
    // The variable wins even when it names a file that does not exist, and load() then gives the
    // defaults.
    const QString overridden = qEnvironmentVariable("QUORVEL_INSTALLATION_FILE");
    if (!overridden.isEmpty())
        return overridden;
    // Without a QCoreApplication the executable's folder is unknown, so the path becomes
    // data/installation.json under the working directory.
    const QString base
        = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    return QDir(base).filePath(QStringLiteral("data/installation.json"));
}

} // namespace quorvel

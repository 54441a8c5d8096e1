/*
 * Backs the QML settings-page tests with one helper object that scripts the fake update server,
 * writes or clears a version postponement in a key-value box, reads back the stored locale, drives
 * the fake URL launcher, and makes temporary folders and backup files. Every box access goes
 * through the services' provider container, and returns early or empty when there is none. Box
 * writes and removals are awaited with QCoro::waitFor, so the store has finished by the time the
 * QML test takes its next step. registerExtras builds the helper once, parents it to the services
 * and registers it as the SettingsTest singleton in Quorvel.SettingsTesting 1.0.
 */
#include "settingspagestesting.h"

#include "boxproviders.h"
#include "settingskeys.h"
#include "settingsproviders.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QtDebug>

namespace quorvel {

namespace {

// Yields null when the services have no container, and the callers treat that as nothing to do.
std::shared_ptr<Box> versionBox(AppTestServices &services)
{
    ProviderContainer *container = services.container();
    return container
        ? container->read(boxStoreProvider)->box(QString::fromLatin1(BoxNames::versionUpdateState))
        : nullptr;
}

} // namespace

SettingsPagesTest::SettingsPagesTest(AppTestServices &services, QObject *parent)
    : QObject(parent)
    , services_(services)
{ }

void SettingsPagesTest::answerVersion(int versionCode)
{
    // The version name is derived from the code: 215 gives "2.1.5", because 215 - 210 = 5.
    const QByteArray body = QStringLiteral(
        R"({"Quorvel":{"versionCode":%1,"versionName":"2.1.%2","downloadUrl":"https://example.com/quorvel","updateMsg":"Notes"}})")
                                .arg(versionCode)
                                .arg(versionCode - 210)
                                .toUtf8();
    // Queued scripts are dropped first, so the next request gets this answer and not an older one.
    services_.updateServer().clearScripts();
    services_.updateServer().enqueue(test::HttpScript::json(200, "OK", body));
}

void SettingsPagesTest::answerBrokenVersion()
{
    services_.updateServer().clearScripts();
    // The body is valid JSON but has no "Quorvel" entry.
    services_.updateServer().enqueue(test::HttpScript::json(200, "OK", R"({"Other":{}})"));
}

void SettingsPagesTest::postpone(int versionCode, double hoursAgo)
{
    const std::shared_ptr<Box> box = versionBox(services_);
    if (!box)
        return;
    // Fractional hours are allowed: 1.5 hours becomes 5,400,000 ms before now, and the cast
    // truncates to whole milliseconds.
    const qint64 when = QDateTime::currentMSecsSinceEpoch() - qint64(hoursAgo * 3'600'000);
    // Both keys go into one putAll, so the timestamp and the version are stored together.
    QCoro::waitFor(box->putAll({
        {QString::fromLatin1(VersionUpdateKeys::ignoreTimestamp), BoxValue {when}},
        {QString::fromLatin1(VersionUpdateKeys::ignoredVersion), BoxValue {qint64(versionCode)}},
    }));
}

void SettingsPagesTest::clearPostponement()
{
    const std::shared_ptr<Box> box = versionBox(services_);
    if (!box)
        return;
    QCoro::waitFor(box->remove(QString::fromLatin1(VersionUpdateKeys::ignoreTimestamp)));
    QCoro::waitFor(box->remove(QString::fromLatin1(VersionUpdateKeys::ignoredVersion)));
}

QString SettingsPagesTest::storedLocale() const
{
    ProviderContainer *container = services_.container();
    if (!container)
        return {};
    const std::optional<BoxValue> value
        = container->read(settingsBoxProvider)->get(QString::fromLatin1(SettingsKeys::locale));
    // A stored value of another type reads as empty, the same as a missing one.
    if (!value || !std::holds_alternative<QString>(*value))
        return {};
    return std::get<QString>(*value);
}

void SettingsPagesTest::setLaunchAvailable(bool available)
{
    services_.urlLauncher().available = available;
}

QStringList SettingsPagesTest::launchedUrls() const
{
    QStringList urls;
    // Turns each URL the fake launcher received into a string, in the order it received them, so
    // QML can compare them.
    for (const QUrl &url : services_.urlLauncher().launched)
        urls.append(url.toString());
    return urls;
}

QString SettingsPagesTest::newFolder()
{
    // folders_ owns each directory. QTemporaryDir removes it when it is destroyed, so every
    // returned path stays usable for as long as the helper lives.
    folders_.push_back(std::make_unique<QTemporaryDir>());
    return folders_.back()->path();
}

void SettingsPagesTest::writeText(const QString &path, const QString &text)
{
    QFile file(path);
    // A failure is only logged; the test goes on, and its later checks meet the missing or partial
    // file.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        qWarning() << "Cannot write" << path;
}

void SettingsPagesTest::writeLargeBackup(const QString &path, int histories, const QString &configName)
{
    QJsonArray records;
    for (int i = 0; i < histories; ++i) {
        // arg replaces every "%1" in the repeated text, so for i = 3 originalPrompt is "Prompt 3 "
        // twenty times. Timestamps rise by one per record.
        records.append(QJsonObject {
            {QStringLiteral("id"), QStringLiteral("big-%1").arg(i)},
            {QStringLiteral("originalPrompt"), QStringLiteral("Prompt %1 ").repeated(20).arg(i)},
            {QStringLiteral("optimizedPrompt"), QStringLiteral("Result %1 ").repeated(40).arg(i)},
            {QStringLiteral("type"), QStringLiteral("userOptimize")},
            {QStringLiteral("modelKey"), QStringLiteral("model-1")},
            {QStringLiteral("templateId"), QStringLiteral("builtin-user-1")},
            {QStringLiteral("timestamp"), qint64(1'700'000'000'000) + i},
        });
    }
    const QJsonArray configs {QJsonObject {
        {QStringLiteral("id"), QStringLiteral("cfg-big")},
        {QStringLiteral("name"), configName},
        {QStringLiteral("apiKey"), QStringLiteral("c2VjcmV0")},
        {QStringLiteral("baseUrl"), QStringLiteral("https://example.com/v1")},
        {QStringLiteral("modelId"), QStringLiteral("model-big")},
        {QStringLiteral("isEnabled"), true},
        {QStringLiteral("createdAt"), qint64(1'700'000'000'000)},
    }};
    // The data object has no templates or settings entry, so the reader's defaults for a sparse
    // file supply them.
    const QJsonObject backup {
        {QStringLiteral("version"), 1},
        {QStringLiteral("appVersion"), QStringLiteral("1.0.0")},
        {QStringLiteral("exportedAt"), qint64(1'700'000'000'000)},
        {QStringLiteral("data"),
            QJsonObject {{QStringLiteral("apiConfigs"), configs}, {QStringLiteral("histories"), records}}},
    };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(backup).toJson()) < 0)
        qWarning() << "Cannot write" << path;
}

bool SettingsPagesTest::fileExists(const QString &path) const
{
    return QFile::exists(path);
}

QString SettingsPagesTest::fileHead(const QString &path, int bytes) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Returns the bytes as hex, two characters per byte: 4 bytes give 8 characters.
    return QString::fromLatin1(file.read(bytes).toHex());
}

QStringList SettingsPagesTest::filesIn(const QString &folder) const
{
    // Gives only file names, without their folder and without subdirectories.
    return QDir(folder).entryList(QDir::Files);
}

void SettingsPagesTestSetup::registerExtras(QQmlEngine &engine, AppTestServices &services)
{
    Q_UNUSED(engine)
    auto *helper = new SettingsPagesTest(services, &services);
    QQmlEngine::setObjectOwnership(helper, QQmlEngine::CppOwnership);
    qmlRegisterSingletonInstance("Quorvel.SettingsTesting", 1, 0, "SettingsTest", helper);
}

} // namespace quorvel

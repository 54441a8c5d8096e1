/*
 * Maps each navigation route to the QML file of its screen and answers the navigator's lookups.
 * The table is built once, on first use. Both url and name find a route's file through fileOf. url
 * also returns an empty URL when the file is not among the compiled resources, or for every route
 * once showPlaceholders(true) has set the shared flag. problems checks any page list against every
 * enumerator of Route::Value, so a table that misses or repeats a route can be detected.
 */
#include "shellpages.h"

#include <QFile>
#include <QFileInfo>
#include <QMetaEnum>

#include <algorithm>

namespace quorvel {

namespace {

// Process-wide switch read by every url() call; it changes only through showPlaceholders.
bool placeholdersOnly = false;

QUrl page(const char *path)
{
    return QUrl(QStringLiteral("qrc:/Quorvel/") + QLatin1String(path));
}

// Linear search of the table: the first entry for the route wins, and a route with no entry gives
// an empty QUrl, whose path is empty.
QUrl fileOf(Route::Value route)
{
    for (const ShellPages::Page &entry : ShellPages::table()) {
        if (entry.route == route)
            return entry.file;
    }
    return {};
}

} // namespace

const QList<ShellPages::Page> &ShellPages::table()
{
    // Several routes share a file (NewApiConfig and EditApiConfig both open
    // ApiConfigFormPage.qml), so the table maps routes to files and not the reverse; the
    // function-local static is built on the first call.
    static const QList<Page> pages {
        {Route::Home, page("Home/presentation/HomePage.qml")},
        {Route::Result, page("Home/presentation/ResultPage.qml")},
        {Route::Settings, page("SettingsScreens/SettingsPage.qml")},
        {Route::AboutApp, page("About/presentation/AboutAppPage.qml")},
        {Route::ApiConfigs, page("ApiConfigScreens/ApiConfigListPage.qml")},
        {Route::NewApiConfig, page("ApiConfigScreens/ApiConfigFormPage.qml")},
        {Route::EditApiConfig, page("ApiConfigScreens/ApiConfigFormPage.qml")},
        {Route::Templates, page("Template/presentation/TemplateListPage.qml")},
        {Route::NewTemplate, page("Template/presentation/TemplateFormPage.qml")},
        {Route::EditTemplate, page("Template/presentation/TemplateFormPage.qml")},
        {Route::PrivacyPolicy, page("About/presentation/PrivacyPolicyPage.qml")},
        {Route::UserAgreement, page("About/presentation/UserAgreementPage.qml")},
        {Route::OpenSource, page("About/presentation/OpenSourcePage.qml")},
        {Route::DiscussionGroup, page("About/presentation/DiscussionGroupPage.qml")},
        {Route::AIAppManager, page("AIApp/presentation/AIAppManagerPage.qml")},
        {Route::History, page("HistoryScreens/HistoryListPage.qml")},
        {Route::HistoryDetail, page("HistoryScreens/HistoryDetailPage.qml")},
        {Route::Compare, page("Compare/ComparePage.qml")},
        {Route::CompareRecord, page("Compare/ComparePage.qml")},
    };
    return pages;
}

QStringList ShellPages::problems(const QList<Page> &pages)
{
    QStringList found;
    const QMetaEnum routes = QMetaEnum::fromType<Route::Value>();
    // Walks every key of the Route enum through Qt's meta-object data, so an enumerator added
    // without a table entry is reported as "<Key> has no page".
    for (int i = 0; i < routes.keyCount(); ++i) {
        const auto route = static_cast<Route::Value>(routes.value(i));
        const auto count = std::count_if(
            pages.cbegin(), pages.cend(), [route](const Page &entry) { return entry.route == route; });
        if (count == 0)
            found.append(QStringLiteral("%1 has no page").arg(QLatin1String(routes.key(i))));
        else if (count > 1)
            found.append(QStringLiteral("%1 has %2 pages").arg(QLatin1String(routes.key(i))).arg(count));
    }
    return found;
}

void ShellPages::showPlaceholders(bool placeholders)
{
    placeholdersOnly = placeholders;
}

QUrl ShellPages::url(Route::Value route)
{
    const QUrl file = fileOf(route);
    // The resource path is ':' plus the URL's path; for example
    // qrc:/Quorvel/Compare/ComparePage.qml is checked as :/Quorvel/Compare/ComparePage.qml.
    if (placeholdersOnly || !QFile::exists(u':' + file.path()))
        return {};
    return file;
}

QString ShellPages::name(Route::Value route)
{
    // completeBaseName drops the folders and the ".qml" suffix, so
    // HistoryScreens/HistoryDetailPage.qml gives "HistoryDetailPage"; a route without an entry
    // gives an empty string.
    return QFileInfo(fileOf(route).path()).completeBaseName();
}

} // namespace quorvel

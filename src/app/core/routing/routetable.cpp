/*
 * Holds the application's routes as a static list of patterns and converts in both directions.
 * match turns a location into a route with its path and query parameters, and path builds a
 * location from a route and an id. Both split text into non-empty segments, so repeated or
 * trailing slashes do not matter, and the first matching table entry wins.
 */
#include "routetable.h"

#include <QUrl>
#include <QUrlQuery>

namespace quorvel {

const QList<RouteDefinition> &RouteTable::routes()
{
    static const QList<RouteDefinition> table {
        {Route::Home, QStringLiteral("/")},
        {Route::Result, QStringLiteral("/result")},
        {Route::Settings, QStringLiteral("/settings")},
        {Route::AboutApp, QStringLiteral("/settings/about-app")},
        {Route::ApiConfigs, QStringLiteral("/settings/api-configs")},
        {Route::NewApiConfig, QStringLiteral("/settings/api-configs/new")},
        {Route::EditApiConfig, QStringLiteral("/settings/api-configs/:id/edit")},
        {Route::Templates, QStringLiteral("/settings/templates")},
        {Route::NewTemplate, QStringLiteral("/settings/templates/new")},
        {Route::EditTemplate, QStringLiteral("/settings/templates/:id/edit")},
        {Route::PrivacyPolicy, QStringLiteral("/settings/privacy-policy")},
        {Route::UserAgreement, QStringLiteral("/settings/user-agreement")},
        {Route::OpenSource, QStringLiteral("/settings/open-source")},
        {Route::DiscussionGroup, QStringLiteral("/settings/discussion-group")},
        {Route::AIAppManager, QStringLiteral("/settings/ai-app-manager")},
        {Route::History, QStringLiteral("/history")},
        {Route::HistoryDetail, QStringLiteral("/history/:id")},
        {Route::Compare, QStringLiteral("/compare")},
        {Route::CompareRecord, QStringLiteral("/compare/:id")},
    };
    return table;
}

namespace {

QStringList segmentsOf(const QString &path)
{
    // SkipEmptyParts makes "/" give no segments and makes "/history//5/" equal "/history/5".
    return path.split(u'/', Qt::SkipEmptyParts);
}

} // namespace

RouteMatch RouteTable::match(const QString &location)
{
    RouteMatch result;
    result.location = location;
    QString path = location;
    // The fragment is cut before the query is read, so "/compare?x=1#top" gives x = "1".
    const auto fragment = path.indexOf(u'#');
    if (fragment >= 0)
        path.truncate(fragment);
    const auto queryStart = path.indexOf(u'?');
    if (queryStart >= 0) {
        const QUrlQuery query(path.mid(queryStart + 1));
        // A repeated key keeps its last value, because insert overwrites.
        for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
            result.query.insert(key, value);
        path.truncate(queryStart);
    }
    // A relative location comes back with found = false but keeps its parsed query.
    if (!path.startsWith(u'/'))
        return result;
    const QStringList segments = segmentsOf(path);
    for (const RouteDefinition &route : routes()) {
        const QStringList pattern = segmentsOf(route.pattern);
        // Only patterns with the same segment count are compared, so "/history/5/x" matches
        // nothing.
        if (pattern.size() != segments.size())
            continue;
        QVariantMap params;
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i) {
            // A ':' segment takes any value, stored under its name without the ':' and
            // percent-decoded: "/history/a%20b" gives id "a b".
            if (pattern[i].startsWith(u':'))
                params.insert(pattern[i].mid(1), QUrl::fromPercentEncoding(segments[i].toUtf8()));
            else
                matches = pattern[i] == segments[i];
        }
        if (!matches)
            continue;
        result.found = true;
        result.pattern = route.pattern;
        result.route = route.route;
        result.params = params;
        return result;
    }
    return result;
}

QString RouteTable::pattern(Route::Value route)
{
    for (const RouteDefinition &definition : routes()) {
        if (definition.route == route)
            return definition.pattern;
    }
    return {};
}

QString RouteTable::path(Route::Value route, const QString &id)
{
    // An unknown route yields an empty pattern, and so the location "/".
    QStringList segments = segmentsOf(pattern(route));
    for (QString &segment : segments) {
        if (!segment.startsWith(u':'))
            continue;
        if (id.isEmpty())
            return {};
        // The id is percent-encoded as one segment: "a/b" becomes "a%2Fb", which match decodes
        // back.
        segment = QString::fromUtf8(QUrl::toPercentEncoding(id));
    }
    // Home's pattern has no segments, so it rebuilds as "/".
    return u'/' + segments.join(u'/');
}

} // namespace quorvel

#include "routetable.h"

#include <QUrl>
#include <QUrlQuery>

namespace quorvel {

const QList<RouteDefinition> &RouteTable::routes()
{
    static const QList<RouteDefinition> table {
        {QStringLiteral("/"), QStringLiteral("HomePage")},
        {QStringLiteral("/result"), QStringLiteral("ResultPage")},
        {QStringLiteral("/settings"), QStringLiteral("SettingsPage")},
        {QStringLiteral("/settings/about-app"), QStringLiteral("AboutAppPage")},
        {QStringLiteral("/settings/api-configs"), QStringLiteral("ApiConfigListPage")},
        {QStringLiteral("/settings/api-configs/new"), QStringLiteral("ApiConfigFormPage")},
        {QStringLiteral("/settings/api-configs/:id/edit"), QStringLiteral("ApiConfigFormPage")},
        {QStringLiteral("/settings/templates"), QStringLiteral("TemplateListPage")},
        {QStringLiteral("/settings/templates/new"), QStringLiteral("TemplateFormPage")},
        {QStringLiteral("/settings/templates/:id/edit"), QStringLiteral("TemplateFormPage")},
        {QStringLiteral("/settings/privacy-policy"), QStringLiteral("PrivacyPolicyPage")},
        {QStringLiteral("/settings/user-agreement"), QStringLiteral("UserAgreementPage")},
        {QStringLiteral("/settings/open-source"), QStringLiteral("OpenSourcePage")},
        {QStringLiteral("/settings/discussion-group"), QStringLiteral("DiscussionGroupPage")},
        {QStringLiteral("/settings/ai-app-manager"), QStringLiteral("AIAppManagerPage")},
        {QStringLiteral("/history"), QStringLiteral("HistoryListPage")},
        {QStringLiteral("/history/:id"), QStringLiteral("HistoryDetailPage")},
        {QStringLiteral("/compare"), QStringLiteral("ComparePage")},
        {QStringLiteral("/compare/:id"), QStringLiteral("ComparePage")},
    };
    return table;
}

namespace {

QStringList segmentsOf(const QString &path)
{
    return path.split(u'/', Qt::SkipEmptyParts);
}

} // namespace

RouteMatch RouteTable::match(const QString &location)
{
    RouteMatch result;
    result.location = location;
    QString path = location;
    const auto fragment = path.indexOf(u'#');
    if (fragment >= 0)
        path.truncate(fragment);
    const auto queryStart = path.indexOf(u'?');
    if (queryStart >= 0) {
        const QUrlQuery query(path.mid(queryStart + 1));
        for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
            result.query.insert(key, value);
        path.truncate(queryStart);
    }
    if (!path.startsWith(u'/'))
        return result;
    const QStringList segments = segmentsOf(path);
    for (const RouteDefinition &route : routes()) {
        const QStringList pattern = segmentsOf(route.pattern);
        if (pattern.size() != segments.size())
            continue;
        QVariantMap params;
        bool matches = true;
        for (qsizetype i = 0; i < pattern.size() && matches; ++i) {
            if (pattern[i].startsWith(u':'))
                params.insert(pattern[i].mid(1), QUrl::fromPercentEncoding(segments[i].toUtf8()));
            else
                matches = pattern[i] == segments[i];
        }
        if (!matches)
            continue;
        result.found = true;
        result.pattern = route.pattern;
        result.page = route.page;
        result.params = params;
        return result;
    }
    return result;
}

QString RouteTable::historyDetailPath(const QString &id)
{
    return QStringLiteral("/history/") + id;
}

QString RouteTable::apiConfigEditPath(const QString &id)
{
    return QStringLiteral("/settings/api-configs/") + id + QStringLiteral("/edit");
}

QString RouteTable::templateEditPath(const QString &id)
{
    return QStringLiteral("/settings/templates/") + id + QStringLiteral("/edit");
}

} // namespace quorvel

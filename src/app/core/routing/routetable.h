#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QVariantMap>

namespace quorvel {

/// @brief Every screen location of the application ("Route.HistoryDetail" in QML). A route with an
/// id in its path (the edit, detail and stored-compare routes) needs one to build its location.
namespace Route {
Q_NAMESPACE
QML_ELEMENT

enum Value {
    Home,
    Result,
    Settings,
    AboutApp,
    ApiConfigs,
    NewApiConfig,
    EditApiConfig,
    Templates,
    NewTemplate,
    EditTemplate,
    PrivacyPolicy,
    UserAgreement,
    OpenSource,
    DiscussionGroup,
    AIAppManager,
    History,
    HistoryDetail,
    Compare,
    CompareRecord,
};
Q_ENUM_NS(Value)
} // namespace Route

/// @brief One location pattern of the application ("/history/:id" for Route::HistoryDetail).
/// Segments starting with ':' are path parameters.
struct RouteDefinition {
    Route::Value route;
    QString pattern;
};

/// @brief The outcome of matching a location against the route table.
struct RouteMatch {
    Q_GADGET
    QML_VALUE_TYPE(routeMatch)
    Q_PROPERTY(bool found MEMBER found)
    Q_PROPERTY(QString location MEMBER location)
    Q_PROPERTY(quorvel::Route::Value route MEMBER route)
    Q_PROPERTY(QString pattern MEMBER pattern)
    Q_PROPERTY(QString id READ id)

public:
    bool found = false;
    QString location;
    Route::Value route = Route::Home;
    QString pattern;
    /// Path parameters by name, percent-decoded.
    QVariantMap params;
    /// Query parameters by name, percent-decoded.
    QVariantMap query;

    /// The ":id" parameter; empty for routes without one.
    [[nodiscard]] QString id() const { return params.value(QStringLiteral("id")).toString(); }
};

/// @brief The application's flat route table: every location is a top-level route; no nesting,
/// redirects or guards. The first route whose pattern matches wins.
class RouteTable {
public:
    static constexpr const char *initialLocation = "/";

    [[nodiscard]] static const QList<RouteDefinition> &routes();
    [[nodiscard]] static RouteMatch match(const QString &location);
    /// The location of `route`; `id` fills its ":id" segment (percent-encoded) and is ignored by
    /// routes without one. Empty when the route needs an id and none is given.
    [[nodiscard]] static QString path(Route::Value route, const QString &id = QString());
    [[nodiscard]] static QString pattern(Route::Value route);
};

} // namespace quorvel

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace quorvel {

/// @brief One location pattern of the application and the screen it opens ("/history/:id" →
/// "HistoryDetailPage"). Segments starting with ':' are path parameters.
struct RouteDefinition {
    QString pattern;
    QString page;
};

/// @brief The outcome of matching a location against the route table.
struct RouteMatch {
    bool found = false;
    QString location;
    QString pattern;
    QString page;
    /// Path parameters by name, percent-decoded.
    QVariantMap params;
    /// Query parameters by name, percent-decoded.
    QVariantMap query;
};

/// @brief The application's flat route table: every location is a top-level route; no nesting,
/// redirects or guards. The first route whose pattern matches wins.
class RouteTable {
public:
    static constexpr const char *initialLocation = "/";

    [[nodiscard]] static const QList<RouteDefinition> &routes();
    [[nodiscard]] static RouteMatch match(const QString &location);

    // The location functions.
    [[nodiscard]] static QString historyDetailPath(const QString &id);
    [[nodiscard]] static QString apiConfigEditPath(const QString &id);
    [[nodiscard]] static QString templateEditPath(const QString &id);
};

} // namespace quorvel

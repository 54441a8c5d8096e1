#pragma once

#include "routetable.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QUrl>

namespace quorvel {

/// @brief The screen each route opens: one QML file per route, registered here once.
///
/// The navigator asks for a route's file; a file that is not among the compiled-in QML modules
/// (a test that links only some screens) gives an empty URL, and the navigator shows a placeholder.
class ShellPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Page {
        Route::Value route;
        QUrl file;
    };

    using QObject::QObject;

    /// The application's pages, in route order.
    [[nodiscard]] static const QList<Page> &table();
    /// What is wrong with `pages`: a route without a page, a route with two. Empty when each route
    /// has exactly one.
    [[nodiscard]] static QStringList problems(const QList<Page> &pages);
    /// Every screen shows as a placeholder (tests of the navigator alone).
    static void showPlaceholders(bool placeholders);

    /// The file of `route`'s screen when it is compiled in, else empty.
    Q_INVOKABLE static QUrl url(quorvel::Route::Value route);
    /// The screen's type name ("HistoryDetailPage").
    Q_INVOKABLE static QString name(quorvel::Route::Value route);
};

} // namespace quorvel

#pragma once

#include "routetable.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariant>

class QQmlEngine;
class QJSEngine;

namespace quorvel {

/// @brief The application's router: the navigation stack of locations that screens push and pop,
/// over the route table. The QML navigator (AppNavigator) shows one page per stack entry.
///
/// One per QML engine. Screens call `AppRouter.open(Route.Settings)`, `AppRouter.pop()`,
/// `AppRouter.go(AppRouter.path(Route.Home))`; the stack starts at "/".
class AppRouter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList stack READ stack NOTIFY stackChanged)
    Q_PROPERTY(QString currentLocation READ currentLocation NOTIFY stackChanged)
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(bool canPop READ canPop NOTIFY stackChanged)

public:
    explicit AppRouter(QObject *parent = nullptr);

    static AppRouter *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    [[nodiscard]] QStringList stack() const;
    [[nodiscard]] QString currentLocation() const;
    [[nodiscard]] int depth() const { return static_cast<int>(entries_.size()); }
    [[nodiscard]] bool canPop() const { return entries_.size() > 1; }

    /// Opens `location` over the current page. `onPopped`, when a function, receives the value
    /// the page is popped with (undefined when none).
    Q_INVOKABLE void push(const QString &location, const QJSValue &onPopped = QJSValue());
    /// Closes the top page with `result`; the first page stays. Returns whether a page closed.
    Q_INVOKABLE bool pop(const QVariant &result = QVariant());
    /// Replaces the whole stack with `location`.
    Q_INVOKABLE void go(const QString &location);
    /// Replaces the top page with `location`.
    Q_INVOKABLE void replace(const QString &location);
    /// Opens `route` (with `id` for a route that takes one) over the current page, as push() does.
    Q_INVOKABLE void open(
        quorvel::Route::Value route, const QString &id = QString(), const QJSValue &onPopped = QJSValue());

    Q_INVOKABLE static quorvel::RouteMatch match(const QString &location)
    {
        return RouteTable::match(location);
    }
    /// The location of `route`: `AppRouter.path(Route.HistoryDetail, id)`.
    Q_INVOKABLE static QString path(quorvel::Route::Value route, const QString &id = QString())
    {
        return RouteTable::path(route, id);
    }

Q_SIGNALS:
    void stackChanged();
    // What the navigator mirrors.
    void pushed(const QString &location);
    void popped();
    void replaced(const QString &location);
    void reset(const QString &location);

private:
    struct Entry {
        QString location;
        QJSValue onPopped;
    };

    QList<Entry> entries_;
};

} // namespace quorvel

#pragma once

#include "routetable.h"

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QUrl>
#include <QVariant>

class QQmlEngine;
class QJSEngine;

namespace quorvel {

/// @brief The application's router: the navigation stack of locations that screens push and pop,
/// over the route table. The QML navigator (AppNavigator) shows one page per stack entry.
///
/// One per QML engine. Screens call `AppRouter.push("/settings")`, `AppRouter.pop()`,
/// `AppRouter.go("/")`; the stack starts at "/".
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

    /// Shows `pageName` (for example "HomePage") from `url` instead of finding it by name.
    static void registerPage(const QString &pageName, const QUrl &url);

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

    /// {found, location, pattern, page, params, query, url}: `url` is the page's QML file, or
    /// empty when no screen of that name is built in (the navigator then shows a placeholder).
    Q_INVOKABLE QVariantMap match(const QString &location) const;

    Q_INVOKABLE static QString historyDetailPath(const QString &id)
    {
        return RouteTable::historyDetailPath(id);
    }
    Q_INVOKABLE static QString apiConfigEditPath(const QString &id)
    {
        return RouteTable::apiConfigEditPath(id);
    }
    Q_INVOKABLE static QString templateEditPath(const QString &id)
    {
        return RouteTable::templateEditPath(id);
    }

    /// The QML file of a screen: a registered one, else `<pageName>.qml` found in the
    /// application's QML modules, else empty.
    [[nodiscard]] static QUrl pageUrl(const QString &pageName);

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

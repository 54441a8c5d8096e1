/*
 * Keeps the navigation stack as a list of entries, each holding a location and an optional script
 * callback. Every change first emits stackChanged, then one signal naming the kind of change
 * (pushed, popped, replaced or reset), so the navigator can mirror it step by step.
 */
#include "approuter.h"

#include <QQmlEngine>

namespace quorvel {

AppRouter::AppRouter(QObject *parent)
    : QObject(parent)
{
    // Seeds "/" so the stack is never empty and pop always has a first page to stop at.
    entries_.append({QString::fromLatin1(RouteTable::initialLocation), {}});
}

AppRouter *AppRouter::create(QQmlEngine *engine, QJSEngine *)
{
    return new AppRouter(engine);
}

QStringList AppRouter::stack() const
{
    QStringList locations;
    for (const auto &entry : entries_)
        locations.append(entry.location);
    return locations;
}

QString AppRouter::currentLocation() const
{
    return entries_.isEmpty() ? QString() : entries_.constLast().location;
}

void AppRouter::push(const QString &location, const QJSValue &onPopped)
{
    entries_.append({location, onPopped});
    Q_EMIT stackChanged();
    Q_EMIT pushed(location);
}

bool AppRouter::pop(const QVariant &result)
{
    if (entries_.size() <= 1)
        return false;
    // The entry is removed and the signals are sent before the callback runs, so the callback
    // already sees the new top.
    Entry top = entries_.takeLast();
    Q_EMIT stackChanged();
    Q_EMIT popped();
    if (top.onPopped.isCallable()) {
        QJSValue callback = top.onPopped;
        QJSEngine *engine = qjsEngine(this);
        // Without an engine or a result, the callback gets undefined.
        callback.call({engine && result.isValid() ? engine->toScriptValue(result) : QJSValue()});
    }
    return true;
}

void AppRouter::go(const QString &location)
{
    // Callbacks of the dropped entries are discarded without being called.
    entries_.clear();
    entries_.append({location, {}});
    Q_EMIT stackChanged();
    Q_EMIT reset(location);
}

void AppRouter::replace(const QString &location)
{
    if (entries_.isEmpty()) {
        go(location);
        return;
    }
    entries_.last() = {location, {}};
    Q_EMIT stackChanged();
    Q_EMIT replaced(location);
}

void AppRouter::open(Route::Value route, const QString &id, const QJSValue &onPopped)
{
    const QString location = path(route, id);
    // An empty location means the route takes an id and none was given.
    if (location.isEmpty()) {
        qWarning("AppRouter: route %d needs an id", int(route));
        return;
    }
    push(location, onPopped);
}

} // namespace quorvel

#include "approuter.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QQmlEngine>

namespace quorvel {

namespace {

QHash<QString, QUrl> &registeredPages()
{
    static QHash<QString, QUrl> pages;
    return pages;
}

// Every screen file in the compiled-in QML modules, by type name; the first of a name wins.
const QHash<QString, QUrl> &builtInPages()
{
    static const QHash<QString, QUrl> pages = [] {
        QHash<QString, QUrl> found;
        QDirIterator files(QStringLiteral(":/Quorvel"), {QStringLiteral("*Page.qml")}, QDir::Files,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString name = QFileInfo(path).completeBaseName();
            if (!found.contains(name))
                found.insert(name, QUrl(QStringLiteral("qrc") + path));
        }
        return found;
    }();
    return pages;
}

} // namespace

AppRouter::AppRouter(QObject *parent)
    : QObject(parent)
{
    entries_.append({QString::fromLatin1(RouteTable::initialLocation), {}});
}

AppRouter *AppRouter::create(QQmlEngine *engine, QJSEngine *)
{
    return new AppRouter(engine);
}

void AppRouter::registerPage(const QString &pageName, const QUrl &url)
{
    registeredPages().insert(pageName, url);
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
    Entry top = entries_.takeLast();
    Q_EMIT stackChanged();
    Q_EMIT popped();
    if (top.onPopped.isCallable()) {
        QJSValue callback = top.onPopped;
        QJSEngine *engine = qjsEngine(this);
        callback.call({engine && result.isValid() ? engine->toScriptValue(result) : QJSValue()});
    }
    return true;
}

void AppRouter::go(const QString &location)
{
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

QVariantMap AppRouter::match(const QString &location) const
{
    const RouteMatch found = RouteTable::match(location);
    return {{QStringLiteral("found"), found.found}, {QStringLiteral("location"), found.location},
        {QStringLiteral("pattern"), found.pattern}, {QStringLiteral("page"), found.page},
        {QStringLiteral("params"), found.params}, {QStringLiteral("query"), found.query},
        {QStringLiteral("url"), found.found ? pageUrl(found.page) : QUrl()}};
}

QUrl AppRouter::pageUrl(const QString &pageName)
{
    const auto registered = registeredPages().constFind(pageName);
    if (registered != registeredPages().constEnd())
        return *registered;
    return builtInPages().value(pageName);
}

} // namespace quorvel

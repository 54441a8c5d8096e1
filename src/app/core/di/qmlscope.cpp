/*
 * Hangs a hidden child object on a QML engine. The child holds a function that yields the provider
 * scope for that engine's QML singletons. Singleton creation reads the provider from that scope
 * and keeps the object in C++ ownership. Without a holder, or while the function answers null,
 * singletons come back null with a warning.
 */
#include "di/qmlscope.h"

#include "error/appexception.h"
#include "logging/logcategories.h"

namespace quorvel {

namespace {

// Lives as the engine's child, so the function goes with the engine.
class QmlScopeHolder : public QObject {
public:
    QmlScopeHolder(std::function<ProviderContainer *()> scope, QObject *parent)
        : QObject(parent)
        , scope_(std::move(scope))
    { }

    // An empty function counts as no scope.
    [[nodiscard]] ProviderContainer *scope() const { return scope_ ? scope_() : nullptr; }
    void setScope(std::function<ProviderContainer *()> scope) { scope_ = std::move(scope); }

private:
    std::function<ProviderContainer *()> scope_;
};

QmlScopeHolder *holderOf(const QQmlEngine *engine)
{
    return engine ? engine->findChild<QmlScopeHolder *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

void setQmlScope(QQmlEngine &engine, std::function<ProviderContainer *()> scope)
{
    // Reuses the existing holder, so the engine keeps one child and holderOf always finds the
    // current function.
    if (QmlScopeHolder *holder = holderOf(&engine))
        holder->setScope(std::move(scope));
    else
        new QmlScopeHolder(std::move(scope), &engine);
}

ProviderContainer *qmlScope(QQmlEngine *engine)
{
    const QmlScopeHolder *holder = holderOf(engine);
    return holder ? holder->scope() : nullptr;
}

QObject *qmlSingletonObject(
    QQmlEngine *engine, const char *providerName, const std::function<QObject *(ProviderContainer &)> &read)
{
    ProviderContainer *scope = qmlScope(engine);
    if (!scope) {
        qCWarning(lcUi).noquote() << "No application scope for" << providerName << "yet";
        return nullptr;
    }
    try {
        QObject *value = read(*scope);
        // The provider's shared pointer owns the object, so the QML engine is told not to delete
        // it.
        QQmlEngine::setObjectOwnership(value, QQmlEngine::CppOwnership);
        return value;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << "Cannot read" << providerName << ":" << errorText(e);
        return nullptr;
    }
}

} // namespace quorvel

#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace quorvel {

class ProviderContainer;
class Ref;

struct ProviderBase {
    const char *name;
};

/// @brief A long-lived object of the application, created on first read and cached by its scope.
/// Declare each one as an `inline const` constant named after its entry (`appDatabaseProvider`).
template <class T> struct Provider : ProviderBase {
    using Factory = std::function<std::shared_ptr<T>(Ref &)>;

    Provider(const char *providerName, Factory providerFactory)
        : ProviderBase {providerName}
        , factory(std::move(providerFactory))
    { }

    Factory factory;
};

/// @brief What a provider's factory sees: the scope it is created in and a place for clean-up.
class Ref {
public:
    Ref(ProviderContainer &container, std::vector<std::function<void()>> &disposers)
        : container_(container)
        , disposers_(disposers)
    { }

    template <class T> [[nodiscard]] std::shared_ptr<T> read(const Provider<T> &provider) const;
    [[nodiscard]] ProviderContainer &container() const { return container_; }
    void onDispose(std::function<void()> callback) { disposers_.push_back(std::move(callback)); }

private:
    ProviderContainer &container_;
    std::vector<std::function<void()>> &disposers_;
};

/// @brief One override of a provider inside a scope: a fixed value or another factory.
struct ProviderOverride {
    const ProviderBase *provider;
    std::function<std::shared_ptr<void>(Ref &)> factory;
};

template <class T>
[[nodiscard]] ProviderOverride overrideWithValue(const Provider<T> &provider, std::shared_ptr<T> value)
{
    return {&provider, [value](Ref &) { return std::static_pointer_cast<void>(value); }};
}

/// @brief The state container: a scope of cached provider values with optional overrides and a parent.
///
/// A read looks for a cached value or an override from this scope up to the root; when none has one,
/// the value is created in the reading scope, so anything that depends on a scope's overrides is
/// built inside that scope. Only the UI thread uses a container.
class ProviderContainer {
public:
    explicit ProviderContainer(
        std::vector<ProviderOverride> overrides = {}, ProviderContainer *parent = nullptr);
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    template <class T> [[nodiscard]] std::shared_ptr<T> read(const Provider<T> &provider)
    {
        return std::static_pointer_cast<T>(readErased(provider,
            [&provider](Ref &ref) { return std::static_pointer_cast<void>(provider.factory(ref)); }));
    }

    /// Drops the cached value of `provider` in the scope that holds it and runs its disposers;
    /// the next read creates it again.
    void invalidate(const ProviderBase &provider);

    [[nodiscard]] bool contains(const ProviderBase &provider) const;
    [[nodiscard]] ProviderContainer *parent() const { return parent_; }

private:
    struct Entry {
        std::shared_ptr<void> value;
        std::vector<std::function<void()>> disposers;
    };

    std::shared_ptr<void> readErased(
        const ProviderBase &provider, const std::function<std::shared_ptr<void>(Ref &)> &factory);
    std::shared_ptr<void> create(
        const ProviderBase &provider, const std::function<std::shared_ptr<void>(Ref &)> &factory);
    ProviderContainer *owningScope(const ProviderBase &provider);
    static void dispose(Entry &entry);

    ProviderContainer *parent_;
    std::unordered_map<const ProviderBase *, std::function<std::shared_ptr<void>(Ref &)>> overrides_;
    std::unordered_map<const ProviderBase *, Entry> entries_;
    std::vector<const ProviderBase *> creationOrder_;
    std::vector<const ProviderBase *> creating_;
};

template <class T> std::shared_ptr<T> Ref::read(const Provider<T> &provider) const
{
    return container_.read(provider);
}

} // namespace quorvel

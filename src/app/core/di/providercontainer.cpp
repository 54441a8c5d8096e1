/*
 * Caches provider values per scope and builds them on demand. A read walks up the parent chain to
 * the nearest scope that caches or overrides the provider and uses the value there. If that scope
 * only has an override, the value is built and cached there; if no scope has either, it is built
 * and cached in the reading scope. Building records the disposers the factory registers through
 * Ref, plus the creation order. Invalidation or destruction runs those disposers in reverse.
 */
#include "providercontainer.h"

#include <algorithm>
#include <stdexcept>

namespace quorvel {

ProviderContainer::ProviderContainer(std::vector<ProviderOverride> overrides, ProviderContainer *parent)
    : parent_(parent)
{
    // If the same provider appears twice, the later override replaces the earlier one.
    for (auto &item : overrides)
        overrides_[item.provider] = std::move(item.factory);
}

ProviderContainer::~ProviderContainer()
{
    // Dispose in reverse creation order so dependents go before what they depend on.
    for (auto it = creationOrder_.rbegin(); it != creationOrder_.rend(); ++it) {
        auto found = entries_.find(*it);
        if (found != entries_.end())
            dispose(found->second);
    }
}

ProviderContainer *ProviderContainer::owningScope(const ProviderBase &provider)
{
    for (ProviderContainer *scope = this; scope; scope = scope->parent_) {
        if (scope->entries_.contains(&provider) || scope->overrides_.contains(&provider))
            return scope;
    }
    return nullptr;
}

std::shared_ptr<void> ProviderContainer::readErased(
    const ProviderBase &provider, const std::function<std::shared_ptr<void>(Ref &)> &factory)
{
    ProviderContainer *scope = owningScope(provider);
    // No scope caches or overrides it, so it is built here with the provider's own factory.
    if (!scope)
        return create(provider, factory);
    if (auto found = scope->entries_.find(&provider); found != scope->entries_.end())
        return found->second.value;
    // The owning scope has only an override, so the value is created and cached in that scope, and
    // the factory's Ref reads from that scope too.
    return scope->create(provider, scope->overrides_.at(&provider));
}

std::shared_ptr<void> ProviderContainer::create(
    const ProviderBase &provider, const std::function<std::shared_ptr<void>(Ref &)> &factory)
{
    // creating_ lists the providers being built right now in this scope. Meeting one again means
    // its factory read it, directly or through other providers.
    if (std::find(creating_.begin(), creating_.end(), &provider) != creating_.end())
        throw std::logic_error(std::string("Provider depends on itself: ") + provider.name);
    creating_.push_back(&provider);
    Entry entry;
    try {
        Ref ref(*this, entry.disposers);
        entry.value = factory(ref);
    } catch (...) {
        creating_.pop_back();
        dispose(entry);
        throw;
    }
    creating_.pop_back();
    auto value = entry.value;
    entries_[&provider] = std::move(entry);
    creationOrder_.push_back(&provider);
    return value;
}

void ProviderContainer::invalidate(const ProviderBase &provider)
{
    ProviderContainer *scope = owningScope(provider);
    if (!scope)
        return;
    auto found = scope->entries_.find(&provider);
    if (found == scope->entries_.end())
        return;
    // The entry is moved out first, so the cached reference is dropped only when this call ends,
    // after its disposers have run.
    Entry entry = std::move(found->second);
    scope->entries_.erase(found);
    std::erase(scope->creationOrder_, &provider);
    dispose(entry);
}

bool ProviderContainer::contains(const ProviderBase &provider) const
{
    // Looks only at this scope's cache, not at the parents' caches.
    return entries_.contains(&provider);
}

void ProviderContainer::dispose(Entry &entry)
{
    for (auto it = entry.disposers.rbegin(); it != entry.disposers.rend(); ++it)
        (*it)();
    entry.disposers.clear();
}

} // namespace quorvel

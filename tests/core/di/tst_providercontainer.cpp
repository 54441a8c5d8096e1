/*
 * Tests ProviderContainer's lazy creation and its per-scope caching. A nested scope reads through
 * to its parent's cache, applies its own overrides, and builds an entry in the scope that can
 * satisfy the entry's dependencies. The tests also check that a failed creation caches nothing and
 * that invalidate runs disposers so the next read rebuilds. Destroying a container disposes its
 * entries in reverse creation order. The file-level createdCount counts factory calls, and init
 * resets it before every test.
 */
#include "di/providercontainer.h"
#include "error/appexception.h"

#include <QtTest>

using namespace quorvel;

namespace {

// Shared by all tests; init sets it back to 0 before each test function.
int createdCount = 0;

// Each creation bumps the counter and returns the new value, so the value tells which creation
// produced an instance (1 for the first).
const Provider<int> counterProvider {"counterProvider", [](Ref &) {
                                         ++createdCount;
                                         return std::make_shared<int>(createdCount);
                                     }};

// Throws whenever it is created, so it can only be read in a scope that overrides it.
const Provider<QString> mustOverrideProvider {
    "mustOverrideProvider", [](Ref &) -> std::shared_ptr<QString> {
        throw UnimplementedError(QStringLiteral("mustOverrideProvider must be overridden"));
    }};

// Depends on an entry that only a nested scope overrides.
const Provider<QString> dependentProvider {"dependentProvider",
    [](Ref &ref) { return std::make_shared<QString>(*ref.read(mustOverrideProvider) + "!"); }};

} // namespace

class TestProviderContainer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { createdCount = 0; }

    void createsOnFirstReadAndCaches()
    {
        ProviderContainer root;
        QCOMPARE(createdCount, 0);
        const auto first = root.read(counterProvider);
        const auto second = root.read(counterProvider);
        // Equal pointers mean the second read came from the cache, and the count of 1 confirms the
        // factory ran once.
        QCOMPARE(first.get(), second.get());
        QCOMPARE(createdCount, 1);
    }

    void nestedScopeSharesParentsCacheAndUsesItsOverrides()
    {
        ProviderContainer root;
        const auto fromRoot = root.read(counterProvider);
        ProviderContainer child(
            {overrideWithValue(mustOverrideProvider, std::make_shared<QString>("db"))}, &root);
        // The child has no entry for counterProvider of its own, so it returns the parent's
        // instance without creating another.
        QCOMPARE(child.read(counterProvider).get(), fromRoot.get());
        QCOMPARE(*child.read(dependentProvider), QStringLiteral("db!"));
        // Built inside the scope that can satisfy it, not in the root.
        QVERIFY(child.contains(dependentProvider));
        // The root cannot resolve mustOverrideProvider, which is why the dependent entry lives
        // only in the child.
        QVERIFY(!root.contains(dependentProvider));
    }

    void missingOverrideFailsWithItsMessage()
    {
        ProviderContainer root;
        try {
            (void)root.read(dependentProvider);
            QFAIL("expected a failure");
        } catch (const UnimplementedError &e) {
            // The exception thrown by the inner factory reaches the caller unchanged through the
            // dependent's creation.
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("mustOverrideProvider must be overridden"));
        }
        // A failed creation leaves nothing cached; a later override in a child works.
        QVERIFY(!root.contains(dependentProvider));
    }

    void invalidateRunsDisposersAndRebuilds()
    {
        int disposed = 0;
        // Captures the test's local counter by reference; the provider exists only for this test.
        const Provider<int> disposable {"disposable", [&disposed](Ref &ref) {
                                            ref.onDispose([&disposed] { ++disposed; });
                                            return std::make_shared<int>(++createdCount);
                                        }};
        ProviderContainer root;
        ProviderContainer child({}, &root);
        QCOMPARE(*root.read(disposable), 1);
        // Invalidating through the child removes the entry the root holds and runs its disposer
        // once.
        child.invalidate(disposable); // reaches the scope that holds it
        QCOMPARE(disposed, 1);
        // The rebuild calls the factory again, so createdCount goes from 1 to 2.
        QCOMPARE(*child.read(disposable), 2);
    }

    void disposesInReverseCreationOrderOnDestruction()
    {
        QStringList order;
        const Provider<int> a {"a", [&order](Ref &ref) {
                                   ref.onDispose([&order] { order << "a"; });
                                   return std::make_shared<int>(1);
                               }};
        // b reads a inside its factory, so a is created and registers its disposer before b
        // registers its own.
        const Provider<int> b {"b", [&order, &a](Ref &ref) {
                                   (void)ref.read(a);
                                   ref.onDispose([&order] { order << "b"; });
                                   return std::make_shared<int>(2);
                               }};
        {
            ProviderContainer root;
            (void)root.read(b);
        }
        // Reverse creation order: b, the later one, is disposed first.
        QCOMPARE(order, (QStringList {"b", "a"}));
    }
};

QTEST_GUILESS_MAIN(TestProviderContainer)
#include "tst_providercontainer.moc"

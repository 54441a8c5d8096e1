#pragma once

#include "aescryptoproviders.h"
#include "boxtestsupport.h"
#include "databasetesting.h"
#include "fakehttpserver.h"
#include "fakeoptimizationclock.h"
#include "network/networkproviders.h"
#include "optimizationproviders.h"
#include "settingskeys.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

// Apart from quorvel::test: these stream events take raw JSON text, where the shared contentEvent()
// escapes a text.
namespace quorvel::testing {

using test::await;
using test::awaitTask;

inline std::optional<QString> some(const QString &id)
{
    return id;
}

inline const std::optional<QString> noId;

inline const QString plainKey = QStringLiteral("sk-plain-key-123");
inline const QString userTab = QStringLiteral("userOptimize");
inline const QString systemTab = QStringLiteral("systemOptimize");

/// One content delta as an event.
inline QByteArray contentEvent(const QByteArray &content)
{
    return "data: {\"choices\":[{\"delta\":{\"content\":\"" + content + "\"}}]}\n\n";
}

inline const QByteArray roleEvent = "data: {\"choices\":[{\"delta\":{\"role\":\"assistant\"}}]}\n\n";
inline const QByteArray doneEvent = "data: [DONE]\n\n";

/// An event stream of the given pieces, then the end marker.
inline test::HttpScript answer(const QList<QByteArray> &pieces)
{
    QList<QByteArray> chunks {roleEvent};
    for (const QByteArray &piece : pieces)
        chunks << contentEvent(piece);
    chunks << doneEvent;
    return test::HttpScript::events(chunks);
}

/// @brief The network client with a hook on each response head and each arrival of body bytes
/// (run before the client itself sees them).
class ObservedNetwork : public HttpClient {
public:
    std::function<void()> onHead;
    std::function<void()> onBytes;

    ObservedNetwork()
    {
        connect(this, &HttpClient::headReceived, this, [this] {
            if (onHead)
                onHead();
        });
        connect(this, &HttpClient::bodyReceived, this, [this] {
            if (onBytes)
                onBytes();
        });
    }
};

/// @brief Every state a notifier publishes, in order.
struct StateRecorder {
    QList<OptimizationState> states;
    QString appended; // the pieces of pieceAppended, joined
    int replaced = 0;

    explicit StateRecorder(OptimizationNotifier &notifier)
    {
        QObject::connect(&notifier, &OptimizationNotifier::stateChanged, &notifier,
            [this, &notifier] { states.append(notifier.state()); });
        QObject::connect(&notifier, &OptimizationNotifier::pieceAppended, &notifier,
            [this](const QString &piece) { appended += piece; });
        QObject::connect(
            &notifier, &OptimizationNotifier::optimizedPromptReplaced, &notifier, [this] { ++replaced; });
    }

    /// The statuses passed through, each change once.
    [[nodiscard]] QStringList statuses() const
    {
        QStringList names;
        for (const OptimizationState &state : states) {
            const QString name = optimizationStatusName(state.status());
            if (names.isEmpty() || names.last() != name)
                names << name;
        }
        return names;
    }
};

/// How a run's selections are made ready (or not) before optimize.
enum class Setup {
    Ready,
    NoEnabledConfig,
    SystemTabWithoutTemplate,
    DeletedConfig,
    EmptyConfigId,
    MissingTemplate
};

/// @brief A real database file, a real settings box, a local HTTP server and a fake clock, wired
/// through the application's providers.
struct EngineFixture {
    test::TemporaryDatabase db;
    QTemporaryDir boxDir;
    BoxStore boxStore;
    std::shared_ptr<Box> settingsBox;
    test::FakeHttpServer server;
    std::shared_ptr<ObservedNetwork> network = std::make_shared<ObservedNetwork>();
    std::shared_ptr<FakeOptimizationClock> clock = std::make_shared<FakeOptimizationClock>();
    std::unique_ptr<ProviderContainer> container;
    std::shared_ptr<OptimizationNotifier> notifier;

    EngineFixture()
    {
        boxStore.init(boxDir.path());
        settingsBox = test::openBox(boxStore, QString::fromLatin1(BoxNames::appSettingsUi));
        container = db.scope({
            overrideWithValue(
                aesCryptoServiceProvider, std::make_shared<AesCryptoService>(test::testKeyText)),
            overrideWithValue(settingsBoxProvider, settingsBox),
            overrideWithValue<HttpClient>(httpClientProvider, network),
        });
    }

    ~EngineFixture()
    {
        notifier.reset();
        container.reset();
    }

    [[nodiscard]] SettingsRepository &settings() const
    {
        return *container->read(settingsRepositoryProvider);
    }

    [[nodiscard]] QString endpoint() const
    {
        return server.url(QStringLiteral("/v1/chat/completions")).toString();
    }

    void addConfig(const QString &id, bool enabled)
    {
        awaitTask(container->read(apiConfigRepositoryProvider)
                      ->create(ApiConfigEntity({.id = id,
                          .name = id,
                          .apiKey = plainKey,
                          .baseUrl = endpoint(),
                          .modelId = QStringLiteral("model-x"),
                          .isEnabled = enabled,
                          .createdAt = 1})));
    }

    void addTemplate(const QString &id, const QString &kind)
    {
        const QString content = QStringLiteral(
            R"([{"role":"system","content":"You improve prompts."},{"role":"user","content":"Improve: {{originalPrompt}}"}])");
        awaitTask(container->read(templateRepositoryProvider)
                      ->create(TemplateEntity(id, id, content, kind, QString(), QStringLiteral("me"),
                          QStringLiteral("1"), false, 1, 1)));
    }

    /// The enabled configuration "cfg-1" and the user template "usr-1", and a notifier that has
    /// chosen both at its first restore.
    OptimizationNotifier &readyNotifier()
    {
        addConfig(QStringLiteral("cfg-1"), true);
        addTemplate(QStringLiteral("usr-1"), userTab);
        OptimizationNotifier &created = makeNotifier();
        waitFor(
            [&] { return created.state().selectedApiConfigId() && created.state().selectedTemplateId(); });
        return created;
    }

    template <class Condition> static void waitFor(Condition condition)
    {
        if (!QTest::qWaitFor(condition))
            throw std::runtime_error("the notifier did not reach the expected selections");
    }

    /// Starts from readyNotifier() and changes the selections as `setup` says.
    void prepare(Setup setup)
    {
        switch (setup) {
        case Setup::Ready:
            break;
        case Setup::NoEnabledConfig:
            // Nothing remembered and nothing enabled: a fresh notifier selects no configuration.
            awaitTask(container->read(apiConfigRepositoryProvider)->toggleEnabled(QStringLiteral("cfg-1")));
            awaitTask(settings().saveSelectedApiConfigId(std::nullopt));
            makeNotifier();
            waitFor([this] { return notifier->state().selectedTemplateId().has_value(); });
            break;
        case Setup::SystemTabWithoutTemplate:
            notifier->switchTab(systemTab);
            break;
        case Setup::DeletedConfig:
            // The remembered configuration's row is gone; the id stays selected.
            awaitTask(container->read(apiConfigRepositoryProvider)->remove(QStringLiteral("cfg-1")));
            makeNotifier();
            waitFor([this] { return notifier->state().selectedApiConfigId() == QStringLiteral("cfg-1"); });
            break;
        case Setup::EmptyConfigId:
            notifier->selectApiConfig(QString());
            break;
        case Setup::MissingTemplate:
            notifier->selectTemplate(QStringLiteral("no-such-template"));
            break;
        }
    }

    /// Calls optimize and waits until the run has started (or the checks failed).
    void optimize(const QString &prompt) { awaitTask(notifier->optimize(prompt)); }

    /// Creates the notifier as the application does (restoring the remembered selections).
    OptimizationNotifier &makeNotifier()
    {
        notifier = std::make_shared<OptimizationNotifier>(container->read(optimizePromptUseCaseProvider),
            container->read(settingsRepositoryProvider), container->read(apiConfigRepositoryProvider),
            container->read(templateRepositoryProvider), clock);
        return *notifier;
    }

    [[nodiscard]] QFuture<int> historyCountFuture() const
    {
        return db.database->run([](SQLite::Database &sql) {
            return sql.execAndGet("SELECT COUNT(*) FROM optimization_histories").getInt();
        });
    }

    [[nodiscard]] int historyCount() const { return await(historyCountFuture()); }

    [[nodiscard]] QList<HistoryEntity> histories() const
    {
        return awaitTask(container->read(historyRepositoryProvider)->getAll());
    }
};

} // namespace quorvel::testing

Q_DECLARE_METATYPE(quorvel::testing::Setup)
Q_DECLARE_METATYPE(quorvel::test::HttpScript)

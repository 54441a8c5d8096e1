#pragma once

#include "apiconfigentity.h"
#include "config/installationsettings.h"
#include "formoptions.h"
#include "modelprovider.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel {

class ApiConfigListNotifier;
class HttpClient;
class ApiConfigRepository;
class ModelProviderService;

/// @brief What the API configuration form does besides holding its fields: the provider
/// recognition, the model list request, the connection test, saving and deleting.
///
/// One per opening of the form, owned by the page. Each request runs at most once at a time,
/// and a result that arrives after the form closed is dropped. The stored key never leaves the
/// controller except as the Authorization header of the form's own requests.
class ApiConfigFormController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString configId READ configId WRITE setConfigId NOTIFY configIdChanged)
    Q_PROPERTY(bool editMode READ editMode NOTIFY configIdChanged)
    Q_PROPERTY(bool hasExisting READ hasExisting NOTIFY existingChanged)
    Q_PROPERTY(bool needsApiKey READ needsApiKey NOTIFY existingChanged)
    Q_PROPERTY(int matchedProvider READ matchedProvider NOTIFY matchedProviderChanged)
    Q_PROPERTY(QString matchedProviderName READ matchedProviderName NOTIFY matchedProviderChanged)
    Q_PROPERTY(QString matchedProviderIcon READ matchedProviderIcon NOTIFY matchedProviderChanged)
    Q_PROPERTY(bool testing READ testing NOTIFY busyChanged)
    Q_PROPERTY(bool loadingModels READ loadingModels NOTIFY busyChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY busyChanged)
    Q_PROPERTY(QString defaultBaseUrl READ defaultBaseUrl NOTIFY scopeReady)
    Q_PROPERTY(QString defaultModelId READ defaultModelId CONSTANT)
    Q_PROPERTY(quorvel::ProviderOptionList *providers READ providers CONSTANT)
    /// The models of the last list that loaded (see modelsLoaded).
    Q_PROPERTY(quorvel::ModelOptionList *models READ models CONSTANT)

public:
    enum NoticeKind { Success, Warning, Error };
    Q_ENUM(NoticeKind)

    static constexpr std::chrono::seconds testTimeout {10};

    explicit ApiConfigFormController(QObject *parent = nullptr);
    ~ApiConfigFormController() override;

    void classBegin() override { }
    void componentComplete() override;

    [[nodiscard]] QString configId() const { return configId_; }
    void setConfigId(const QString &id);
    [[nodiscard]] bool editMode() const { return !configId_.isEmpty(); }
    [[nodiscard]] bool hasExisting() const { return existing_.has_value(); }
    [[nodiscard]] bool needsApiKey() const { return existing_ && existing_->needsApiKey(); }
    [[nodiscard]] int matchedProvider() const { return matched_ ? static_cast<int>(*matched_) : -1; }
    [[nodiscard]] QString matchedProviderName() const;
    [[nodiscard]] QString matchedProviderIcon() const;
    [[nodiscard]] bool testing() const { return testing_; }
    [[nodiscard]] bool loadingModels() const { return loadingModels_; }
    [[nodiscard]] bool saving() const { return saving_; }
    [[nodiscard]] QString defaultBaseUrl() const;
    [[nodiscard]] static QString defaultModelId() { return QStringLiteral("qwen-plus-2025-12-01"); }
    [[nodiscard]] ProviderOptionList *providers() { return &providers_; }
    [[nodiscard]] ModelOptionList *models() { return &models_; }

    /// Follows a change of the base address: a recognised provider becomes the matched one, an
    /// unknown address keeps it, an empty one clears it.
    Q_INVOKABLE void baseUrlEdited(const QString &text);
    /// The chat-completions address of provider `index`, or empty.
    Q_INVOKABLE QString providerChatUrl(int index) const;
    /// Makes provider `index` the matched one.
    Q_INVOKABLE void chooseProvider(int index);
    /// The validation message of a base address, or empty when it is valid.
    Q_INVOKABLE static QString baseUrlError(const QString &text);

    /// Fetches the matched provider's models with the typed key, else the stored one.
    Q_INVOKABLE void loadModels(const QString &keyText);
    /// Posts a one-token chat request to the address with the typed key, else the stored one.
    Q_INVOKABLE void testConnection(const QString &baseUrl, const QString &modelId, const QString &keyText);
    /// Stores the form (new configuration, or the loaded one updated); `saved` or `saveFailed`.
    Q_INVOKABLE void save(const QString &name, const QString &keyText, const QString &baseUrl,
        const QString &modelId, bool enabled, bool keyReset);
    /// Deletes the loaded configuration; `removed` or `removeFailed`.
    Q_INVOKABLE void remove();

signals:
    void configIdChanged();
    void existingChanged();
    void matchedProviderChanged();
    void busyChanged();
    void scopeReady();
    /// The loaded configuration's fields, for the form to fill in (never its key).
    void configLoaded(const QString &name, const QString &baseUrl, const QString &modelId, bool enabled);
    void notice(NoticeKind kind, const QString &message);
    /// A list of models arrived; `models` holds it, in the order to show.
    void modelsLoaded(const QString &providerName);
    void saved();
    void saveFailed(const QString &message);
    void removed();
    void removeFailed(const QString &message);

private:
    static QCoro::Task<> loadExisting(QPointer<ApiConfigFormController> self, QString id,
        std::shared_ptr<const ApiConfigRepository> repository);
    static QCoro::Task<> runLoadModels(QPointer<ApiConfigFormController> self, QString keyText);
    static QCoro::Task<> runTest(
        QPointer<ApiConfigFormController> self, QString baseUrl, QString modelId, QString keyText);
    static QCoro::Task<> runSave(QPointer<ApiConfigFormController> self, ApiConfigEntity config, bool update,
        std::optional<QString> newKey);
    static QCoro::Task<> runRemove(QPointer<ApiConfigFormController> self, QString id);
    /// The trimmed typed key, else the stored key in edit mode, else empty.
    static QCoro::Task<QString> apiKey(QPointer<ApiConfigFormController> self, QString keyText);

    void setMatched(std::optional<ModelProvider> provider);
    void setBusy(bool &flag, bool value);

    QString configId_;
    bool completed_ = false;
    std::optional<ApiConfigEntity> existing_;
    std::optional<ModelProvider> matched_;
    bool testing_ = false;
    bool loadingModels_ = false;
    bool saving_ = false;

    std::shared_ptr<const ApiConfigRepository> repository_;
    std::shared_ptr<ApiConfigListNotifier> list_;
    std::shared_ptr<const InstallationSettings> settings_;
    // The form's own HTTP client, as a fresh one with default settings.
    std::shared_ptr<HttpClient> network_;
    std::shared_ptr<ModelProviderService> modelService_;
    ProviderOptionList providers_;
    ModelOptionList models_;
};

/// @brief The list screen's toggle: flips a configuration's flag and reports when the list has
/// been reloaded, so that the screen can check the selection afterwards.
class ApiConfigListActions : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit ApiConfigListActions(QObject *parent = nullptr);

    Q_INVOKABLE void toggleEnabled(const QString &id);

signals:
    /// The toggle was stored (`stored`) or failed, and the list reloaded.
    void toggled(const QString &id, bool stored);

private:
    static QCoro::Task<> run(
        QPointer<ApiConfigListActions> self, std::shared_ptr<ApiConfigListNotifier> list, QString id);
};

} // namespace quorvel

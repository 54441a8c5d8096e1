#pragma once

#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorvel {

struct ApiConfig;

/// @brief One API configuration: an OpenAI-compatible chat endpoint, its model and its key.
///
/// Immutable and shared: copies refer to the same object, and two entities compare equal only when
/// they are that same object (equal field values do not make them equal). `apiKey` is the encrypted
/// key text when the entity was read from the database, and the plain key when it is handed to
/// create.
class ApiConfigEntity {
    Q_GADGET
    QML_VALUE_TYPE(apiConfigEntity)
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)
    Q_PROPERTY(QString truncatedBaseUrl READ truncatedBaseUrl CONSTANT)
    Q_PROPERTY(QString modelId READ modelId CONSTANT)
    Q_PROPERTY(bool isEnabled READ isEnabled CONSTANT)
    Q_PROPERTY(qint64 createdAt READ createdAt CONSTANT)
    Q_PROPERTY(bool needsApiKey READ needsApiKey CONSTANT)

public:
    static constexpr qsizetype shownBaseUrlLength = 30;

    struct Fields {
        QString id;
        QString name;
        QString apiKey;
        QString baseUrl;
        QString modelId;
        bool isEnabled = false;
        qint64 createdAt = 0; // milliseconds since the Unix epoch
        // The stored key cannot be read with this data folder's key (a backup from another
        // machine, a lost key file): the user must enter it again.
        bool needsApiKey = false;
    };

    /// What copyWith may change; id, apiKey, createdAt and needsApiKey always carry over.
    struct Patch {
        std::optional<QString> name;
        std::optional<QString> baseUrl;
        std::optional<QString> modelId;
        std::optional<bool> isEnabled;
    };

    ApiConfigEntity();
    explicit ApiConfigEntity(Fields fields);

    [[nodiscard]] static ApiConfigEntity fromRow(const ApiConfig &row);

    [[nodiscard]] const QString &id() const { return d_->id; }
    [[nodiscard]] const QString &name() const { return d_->name; }
    [[nodiscard]] const QString &apiKey() const { return d_->apiKey; }
    [[nodiscard]] const QString &baseUrl() const { return d_->baseUrl; }
    [[nodiscard]] const QString &modelId() const { return d_->modelId; }
    [[nodiscard]] bool isEnabled() const { return d_->isEnabled; }
    [[nodiscard]] qint64 createdAt() const { return d_->createdAt; }
    [[nodiscard]] bool needsApiKey() const { return d_->needsApiKey; }
    [[nodiscard]] const Fields &fields() const { return *d_; }

    /// The base address as a list shows it: whole up to 30 characters, else its first 30 and "...".
    [[nodiscard]] QString truncatedBaseUrl() const;

    [[nodiscard]] ApiConfigEntity copyWith(Patch patch) const;

    friend bool operator==(const ApiConfigEntity &a, const ApiConfigEntity &b) { return a.d_ == b.d_; }

private:
    std::shared_ptr<const Fields> d_;
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::ApiConfigEntity)

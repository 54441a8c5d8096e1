#pragma once

#include "data/templateentity.h"
#include "presentation/templatelistnotifier.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorvel {

class ProviderContainer;

/// @brief The texts the template form edits, taken from a stored template: the last message of
/// each role wins, messages of other roles are left out.
struct TemplateFormFields {
    QString name;
    QString templateType;
    QString description;
    QString systemText;
    QString userText;

    [[nodiscard]] static TemplateFormFields from(const TemplateEntity &entity);
};

/// @brief What the template form does with the stored data: loads the template it edits, saves
/// the edited texts as a new or changed template and deletes it, through the application's
/// template list so the list follows. One per open form; an answer that arrives after the form
/// has gone is dropped.
class TemplateFormController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    /// A stored template was found for the id (edit mode); saving changes it instead of adding one.
    Q_PROPERTY(bool hasTemplate READ hasTemplate NOTIFY stateChanged)
    Q_PROPERTY(bool isBuiltin READ isBuiltin NOTIFY stateChanged)
    // The loaded texts, for the form's fields.
    Q_PROPERTY(QString name READ name NOTIFY stateChanged)
    Q_PROPERTY(quorvel::PromptKind::Value kind READ kind NOTIFY stateChanged)
    Q_PROPERTY(QString description READ description NOTIFY stateChanged)
    Q_PROPERTY(QString systemText READ systemText NOTIFY stateChanged)
    Q_PROPERTY(QString userText READ userText NOTIFY stateChanged)

public:
    explicit TemplateFormController(QObject *parent = nullptr);

    /// Looks the template up; `loaded` follows, with hasTemplate false when no template has the id.
    Q_INVOKABLE void load(const QString &id);
    /// Stores the texts (trimmed; the user message only when not empty): a new user template, or
    /// the loaded one changed. `saved` or `failed` follows.
    Q_INVOKABLE void save(const QString &name, quorvel::PromptKind::Value kind, const QString &description,
        const QString &systemText, const QString &userText);
    /// Deletes the loaded template; `removed` or `failed` follows.
    Q_INVOKABLE void remove();

    [[nodiscard]] bool loading() const { return loading_; }
    [[nodiscard]] bool busy() const { return busy_; }
    [[nodiscard]] bool hasTemplate() const { return existing_.has_value(); }
    [[nodiscard]] bool isBuiltin() const { return existing_ && existing_->isBuiltin(); }
    [[nodiscard]] QString name() const { return fields_.name; }
    [[nodiscard]] QString templateType() const { return fields_.templateType; }
    [[nodiscard]] PromptKind::Value kind() const { return PromptKind::fromName(fields_.templateType); }
    [[nodiscard]] QString description() const { return fields_.description; }
    [[nodiscard]] QString systemText() const { return fields_.systemText; }
    [[nodiscard]] QString userText() const { return fields_.userText; }

Q_SIGNALS:
    void stateChanged();
    void loaded();
    void saved();
    void removed();
    void failed(const QString &message);

private:
    static QCoro::Task<void> runLoad(QPointer<TemplateFormController> self, QString id);
    static QCoro::Task<void> runChange(QPointer<TemplateFormController> self,
        QPointer<TemplateListNotifier> list, bool removing, QCoro::Task<std::optional<QString>> change);
    [[nodiscard]] ProviderContainer *scope() const;

    bool loading_ = false;
    bool busy_ = false;
    std::optional<TemplateEntity> existing_;
    TemplateFormFields fields_;
};

} // namespace quorvel

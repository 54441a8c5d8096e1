#pragma once

#include "list/recordlistmodel.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorvel {

/// @brief A provider the form offers: its ModelProvider number, display name and icon.
struct ProviderOption {
    Q_GADGET
    QML_VALUE_TYPE(providerOption)
    Q_PROPERTY(int provider MEMBER provider)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString icon MEMBER icon)

public:
    int provider = -1;
    QString name;
    QString icon;

    friend bool operator==(const ProviderOption &, const ProviderOption &) = default;
};

/// @brief One model of a provider's fetched list; the owner may be empty.
struct ModelOption {
    Q_GADGET
    QML_VALUE_TYPE(modelOption)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString owner MEMBER owner)

public:
    QString id;
    QString owner;

    friend bool operator==(const ModelOption &, const ModelOption &) = default;
};

/// @brief The providers in display order.
class ProviderOptionList : public ShownList<ProviderOption> {
    Q_OBJECT
    QUORVEL_RECORD_LIST_PROPERTIES
    QML_ELEMENT
    QML_UNCREATABLE("Made by ApiConfigFormController")

public:
    using ShownList::ShownList;
    Q_INVOKABLE quorvel::ProviderOption at(int row) const { return records().at(row); }
};

/// @brief The models of the last fetched list, in the order to show.
class ModelOptionList : public ShownList<ModelOption> {
    Q_OBJECT
    QUORVEL_RECORD_LIST_PROPERTIES
    QML_ELEMENT
    QML_UNCREATABLE("Made by ApiConfigFormController")

public:
    using ShownList::ShownList;
    Q_INVOKABLE quorvel::ModelOption at(int row) const { return records().at(row); }
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::ProviderOption)
Q_DECLARE_METATYPE(quorvel::ModelOption)

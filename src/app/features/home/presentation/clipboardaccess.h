#pragma once

#include "platform/platformservices.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

/// @brief The system clipboard's plain text for QML, through the platform service (so tests
/// can put a fake clipboard in its place).
class ClipboardAccess : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static ClipboardAccess *create(QQmlEngine *engine, QJSEngine *);

    explicit ClipboardAccess(std::shared_ptr<Clipboard> clipboard, QObject *parent = nullptr)
        : QObject(parent)
        , clipboard_(std::move(clipboard))
    { }

    Q_INVOKABLE [[nodiscard]] QString text() const { return clipboard_->text(); }
    Q_INVOKABLE void setText(const QString &text) { clipboard_->setText(text); }

private:
    std::shared_ptr<Clipboard> clipboard_;
};

} // namespace quorvel

#pragma once

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class ImageSaveUseCase;

/// @brief Where saving the community QR picture stands ("QrCodeSaveStatus.Saving" in QML).
namespace QrCodeSaveStatus {
Q_NAMESPACE
QML_ELEMENT

enum Value { Idle, Saving, Success, Error };
Q_ENUM_NS(Value)
} // namespace QrCodeSaveStatus

/// @brief Saving the community QR picture: `saving` while the save dialog is open and the file is
/// written, then `success` or `error` until the screen has shown its notice and calls resetState().
/// A cancelled dialog goes straight back to `idle`.
class AboutSectionNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quorvel::QrCodeSaveStatus::Value status READ status NOTIFY statusChanged)

public:
    static AboutSectionNotifier *create(QQmlEngine *engine, QJSEngine *);

    explicit AboutSectionNotifier(std::shared_ptr<ImageSaveUseCase> useCase, QObject *parent = nullptr);
    ~AboutSectionNotifier() override;

    [[nodiscard]] QrCodeSaveStatus::Value status() const { return status_; }

    /// Completes when the status is final; true when the user chose no file.
    [[nodiscard]] QCoro::Task<bool> saveQrCode();
    /// For QML: resolves with "success", "error" or "cancelled" once the status is final.
    Q_INVOKABLE QCoro::QmlTask startSaveQrCode();
    Q_INVOKABLE void resetState();

Q_SIGNALS:
    void statusChanged();

private:
    static QCoro::Task<bool> run(
        QPointer<AboutSectionNotifier> self, std::shared_ptr<ImageSaveUseCase> useCase);
    static QCoro::Task<QString> runForQml(QPointer<AboutSectionNotifier> self);
    void setStatus(QrCodeSaveStatus::Value next);

    std::shared_ptr<ImageSaveUseCase> useCase_;
    QrCodeSaveStatus::Value status_ = QrCodeSaveStatus::Idle;
};

} // namespace quorvel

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

enum class QrCodeSaveStatus { idle, saving, success, error };

/// @brief Saving the community QR picture: `saving` while the save dialog is open and the file is
/// written, then `success` or `error` until the screen has shown its notice and calls resetState().
/// A cancelled dialog goes straight back to `idle`.
class AboutSectionNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ statusForQml NOTIFY statusChanged)

public:
    static AboutSectionNotifier *create(QQmlEngine *engine, QJSEngine *);

    enum class Status { Idle, Saving, Success, Error };
    Q_ENUM(Status)

    explicit AboutSectionNotifier(std::shared_ptr<ImageSaveUseCase> useCase, QObject *parent = nullptr);
    ~AboutSectionNotifier() override;

    [[nodiscard]] QrCodeSaveStatus status() const { return status_; }
    [[nodiscard]] Status statusForQml() const { return static_cast<Status>(status_); }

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
    void setStatus(QrCodeSaveStatus next);

    std::shared_ptr<ImageSaveUseCase> useCase_;
    QrCodeSaveStatus status_ = QrCodeSaveStatus::idle;
};

} // namespace quorvel

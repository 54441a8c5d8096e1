#pragma once

#include "toaststate.h"
#include "toasttimer.h"

#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

/// @brief The application-wide toast state holder: one notice on screen at a time, the rest
/// queued first in, first out; the current one leaves when its time is up or it is dismissed.
class ToastController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY stateChanged)
    Q_PROPERTY(quorvel::ToastRequest current READ currentRequest NOTIFY stateChanged)
    Q_PROPERTY(int queueLength READ queueLength NOTIFY stateChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static ToastController *create(QQmlEngine *engine, QJSEngine *);

    static constexpr std::chrono::milliseconds errorDuration {4000};

    explicit ToastController(std::shared_ptr<ToastTimer> timer, QObject *parent = nullptr);
    ~ToastController() override;

    [[nodiscard]] const ToastState &state() const { return state_; }
    [[nodiscard]] bool hasCurrent() const { return state_.current.has_value(); }
    [[nodiscard]] ToastRequest currentRequest() const { return state_.current.value_or(ToastRequest {}); }
    [[nodiscard]] int queueLength() const { return static_cast<int>(state_.queue.size()); }

    Q_INVOKABLE void showSuccess(const QString &message);
    Q_INVOKABLE void showInfo(const QString &message);
    Q_INVOKABLE void showWarning(const QString &message);
    /// Errors stay 4 s.
    Q_INVOKABLE void showError(const QString &message);
    /// A notice with `action` as its button; an empty duration means 2500 ms, zero means it stays.
    void showAction(const QString &message, ToastAction action, ToastType::Value type = ToastType::Normal,
        std::optional<std::chrono::milliseconds> duration = std::nullopt);
    /// `showAction` for QML: a normal notice whose button calls `onPressed` (a function).
    Q_INVOKABLE void showActionNotice(
        const QString &message, const QString &actionLabel, int durationMs, const QJSValue &onPressed);

    /// A progress notice that stays until `dismiss(id)`; its progress is also kept by id.
    void showProgress(const QString &id, const QString &message, double progress = 0.0);
    /// Sets the progress (clamped to 0..1) of the current or queued progress notice with `id`;
    /// an id that is no longer shown or queued is ignored.
    void updateProgress(const QString &id, double progress);

    /// Adds any request (always at the top position): shown now when nothing is, else queued.
    void show(ToastRequest request);

    /// Without an id or with the current notice's id: the current notice leaves and the next
    /// queued one comes in with its full time. Another id removes the queued notices with it.
    /// A given id's progress entry is dropped in both cases.
    void dismiss(const std::optional<QString> &id = std::nullopt);

    /// `dismiss` for QML: null or undefined dismisses the current notice.
    Q_INVOKABLE void dismissToast(const QVariant &id);

Q_SIGNALS:
    void stateChanged();

private:
    void addRequest(ToastRequest request, const ToastState &base);
    void scheduleAutoDismiss(const ToastRequest &request);
    [[nodiscard]] ToastState withCurrentDismissed() const;
    /// Stores `next`, starts the timer of a newly current notice and notifies on a change.
    void setState(ToastState next, bool currentReplaced);

    std::shared_ptr<ToastTimer> timer_;
    ToastState state_;
};

} // namespace quorvel

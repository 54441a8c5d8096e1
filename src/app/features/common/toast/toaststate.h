#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

/// @brief The kind of a notice ("ToastType.Success" in QML).
/// A namespace: QML takes a registered gadget for a value type, whose name must be lower-case.
namespace ToastType {
Q_NAMESPACE
QML_ELEMENT

enum Value { Normal, Success, Info, Warning, Error, Progress };
Q_ENUM_NS(Value)
} // namespace ToastType

enum class ToastPosition { top };

/// A shared callback: copies of an action compare equal, separately made ones do not.
using ToastCallback = std::shared_ptr<const std::function<void()>>;

[[nodiscard]] inline ToastCallback makeToastCallback(std::function<void()> callback)
{
    return std::make_shared<const std::function<void()>>(std::move(callback));
}

/// @brief A button on a notice: its label and what pressing it does.
struct ToastAction {
    QString label;
    ToastCallback onPressed;

    ToastAction() = default;
    ToastAction(QString actionLabel, std::function<void()> callback)
        : label(std::move(actionLabel))
        , onPressed(makeToastCallback(std::move(callback)))
    { }

    void press() const
    {
        if (onPressed && *onPressed)
            (*onPressed)();
    }

    friend bool operator==(const ToastAction &a, const ToastAction &b)
    {
        return a.label == b.label && a.onPressed == b.onPressed;
    }
};

/// @brief One notice to show. Equal to another when type, message, duration and primary action
/// are equal (the id and the progress do not count).
struct ToastRequest {
    Q_GADGET
    QML_VALUE_TYPE(toastRequest)
    Q_PROPERTY(QString id READ idText)
    Q_PROPERTY(bool hasId READ hasId)
    Q_PROPERTY(quorvel::ToastType::Value type MEMBER type)
    Q_PROPERTY(QString message MEMBER message)
    Q_PROPERTY(int durationMs READ durationMs)
    Q_PROPERTY(double progress READ progressValue)
    Q_PROPERTY(bool hasPrimaryAction READ hasPrimaryAction)
    Q_PROPERTY(QString primaryActionLabel READ primaryActionLabel)

public:
    static constexpr std::chrono::milliseconds defaultDuration {2500};

    std::optional<QString> id;
    ToastType::Value type = ToastType::Normal;
    QString message;
    std::optional<std::chrono::milliseconds> duration; // empty: 2500 ms; zero: stays until dismissed
    std::optional<QString> icon;
    std::optional<double> progress; // 0..1, progress notices only; empty counts as 0
    ToastPosition position = ToastPosition::top;
    std::optional<ToastAction> primaryAction;
    std::optional<ToastAction> secondaryAction;
    ToastCallback onDismissed;

    /// How long the notice stays once it is current; zero means until dismissed.
    [[nodiscard]] std::chrono::milliseconds effectiveDuration() const
    {
        return duration.value_or(defaultDuration);
    }

    [[nodiscard]] QString idText() const { return id.value_or(QString()); }
    [[nodiscard]] bool hasId() const { return id.has_value(); }
    [[nodiscard]] int durationMs() const { return static_cast<int>(effectiveDuration().count()); }
    [[nodiscard]] double progressValue() const { return progress.value_or(0.0); }
    [[nodiscard]] bool hasPrimaryAction() const { return primaryAction.has_value(); }
    [[nodiscard]] QString primaryActionLabel() const
    {
        return primaryAction ? primaryAction->label : QString();
    }

    /// Runs the primary action; the notice stays until its time is up.
    Q_INVOKABLE void pressPrimaryAction() const
    {
        if (primaryAction)
            primaryAction->press();
    }

    friend bool operator==(const ToastRequest &a, const ToastRequest &b)
    {
        return a.type == b.type && a.message == b.message && a.duration == b.duration
            && a.primaryAction == b.primaryAction;
    }
};

/// @brief What the toast controller publishes: the notice on screen, the ones waiting behind it
/// (first in, first out) and the progress of progress notices by id.
struct ToastState {
    struct Patch {
        std::optional<ToastRequest> current;
        bool clearCurrent = false;
        std::optional<QList<ToastRequest>> queue;
        std::optional<QMap<QString, double>> progressMap;
    };

    std::optional<ToastRequest> current;
    QList<ToastRequest> queue;
    QMap<QString, double> progressMap;

    [[nodiscard]] ToastState copyWith(Patch patch) const;

    friend bool operator==(const ToastState &, const ToastState &) = default;
};

} // namespace quorvel

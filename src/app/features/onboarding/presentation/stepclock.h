#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QTimer;

namespace quorvel {

/// @brief Millisecond waits for step sequences in QML, on precise timers: QML's Timer runs on the
/// animation clock and rounds every wait up to whole frames, which would stretch a typing run of
/// 20 ms steps by half. Pending waits die with the clock.
class StepClock : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit StepClock(QObject *parent = nullptr);
    ~StepClock() override;

    /// Milliseconds since the clock was created.
    Q_INVOKABLE double now() const;
    /// Calls `callback` once, `ms` milliseconds from now; returns the id for cancel().
    Q_INVOKABLE int schedule(int ms, const QJSValue &callback);
    /// Drops a pending call; unknown or finished ids are ignored.
    Q_INVOKABLE void cancel(int id);

private:
    QElapsedTimer elapsed_;
    QHash<int, QTimer *> timers_;
    int nextId_ = 1;
};

} // namespace quorvel

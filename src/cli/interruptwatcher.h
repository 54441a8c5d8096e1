#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorvel::cli {

/// @brief Turns Ctrl+C (SIGINT, or the console's Ctrl+C and Ctrl+Break on Windows) into the
/// `interrupted` signal on the event loop, so a run can be cancelled cleanly.
///
/// Only the first Ctrl+C is caught: a second one ends the process the usual way, in case the
/// clean stop hangs. One watcher at a time; the default handling returns when it is destroyed.
class InterruptWatcher : public QObject {
    Q_OBJECT
public:
    explicit InterruptWatcher(QObject *parent = nullptr);
    ~InterruptWatcher() override;

Q_SIGNALS:
    void interrupted();

private:
#ifndef Q_OS_WIN
    void onWakeUp();
    QSocketNotifier *notifier_ = nullptr;
#endif
};

} // namespace quorvel::cli

#pragma once

#include <QObject>

class QQmlEngine;

namespace quorvel {

class ShellTestServices;

/// @brief Prepares every Qt Quick Test engine of the shell: fonts, style, the readable providers,
/// the fake system colour scheme and the `ShellTest` services object.
class ShellTestSetup : public QObject {
    Q_OBJECT

public:
    ShellTestSetup();

public Q_SLOTS:
    void applicationAvailable();
    void qmlEngineAvailable(QQmlEngine *engine);

private:
    ShellTestServices *services_ = nullptr;
};

} // namespace quorvel

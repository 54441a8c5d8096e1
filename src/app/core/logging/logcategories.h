#pragma once

#include <QLoggingCategory>

/// The diagnostic areas of the application. Each can be switched on or off on its own, e.g.
/// QT_LOGGING_RULES="quorvel.*=false;quorvel.box=true".
namespace quorvel {

Q_DECLARE_LOGGING_CATEGORY(lcApp) // quorvel.app: start-up and the application shell
Q_DECLARE_LOGGING_CATEGORY(lcBox) // quorvel.box: the box store and its lock files
Q_DECLARE_LOGGING_CATEGORY(lcConfig) // quorvel.config: installation settings
Q_DECLARE_LOGGING_CATEGORY(lcData) // quorvel.data: import and export
Q_DECLARE_LOGGING_CATEGORY(lcUi) // quorvel.ui: fonts, translations, screens

} // namespace quorvel

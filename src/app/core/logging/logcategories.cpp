/*
 * Defines the five logging categories declared in the header, each under its own quorvel.* name.
 */
#include "logcategories.h"

namespace quorvel {

Q_LOGGING_CATEGORY(lcApp, "quorvel.app")
Q_LOGGING_CATEGORY(lcBox, "quorvel.box")
Q_LOGGING_CATEGORY(lcConfig, "quorvel.config")
Q_LOGGING_CATEGORY(lcData, "quorvel.data")
Q_LOGGING_CATEGORY(lcUi, "quorvel.ui")

} // namespace quorvel

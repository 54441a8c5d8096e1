#pragma once

#include "boxfile.h"

#include <QFuture>
#include <QHash>
#include <QString>
#include <QThreadPool>

#include <memory>

namespace quorvel {
class Box;
}

namespace quorvel::detail {

/// @brief An opening in progress on the worker, shared by every caller that opens the same name meanwhile.
struct BoxOpening {
    QFuture<std::shared_ptr<OpenOutcome>> future;
};

/// @brief What a store shares with its boxes and with its openings in flight: it outlives the store
/// object as long as one of them needs it.
struct BoxStoreState : std::enable_shared_from_this<BoxStoreState> {
    BoxStoreState();

    std::shared_ptr<QThreadPool> worker; ///< one thread: every file operation of the store, in order
    QString directory;
    QHash<QString, std::shared_ptr<Box>> boxes;
    QHash<QString, std::shared_ptr<BoxOpening>> openings;
};

} // namespace quorvel::detail

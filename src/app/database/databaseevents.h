#pragma once

#include <QObject>

namespace quorvel {

/// @brief What happened to the stored data as a whole, for the state holders that show parts of
/// it. An import merges into every table at once; rather than the importer knowing who shows
/// what, each holder follows dataReplaced and reads its part again.
class DatabaseEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    /// Called by whoever changed the data behind every holder's back (a finished import).
    void announceDataReplaced() { Q_EMIT dataReplaced(); }

Q_SIGNALS:
    /// The stored records may all have changed; holders that show some read them again.
    void dataReplaced();
};

} // namespace quorvel

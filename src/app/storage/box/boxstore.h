#pragma once

#include "box.h"

#include <QCoroTask>
#include <QString>

#include <memory>

namespace quorvel {

namespace detail {
struct BoxStoreState;
struct BoxOpening;
struct OpenOutcome;
} // namespace detail

/// @brief The key-value box store: opens named boxes in one directory and hands out the open ones.
///
/// All file work (opening, appends, compactions) runs on one background worker thread of the store;
/// the store and its boxes are used from the UI thread only. One store per process in the application;
/// tests may create several on different directories.
class BoxStore {
public:
    BoxStore();
    ~BoxStore();
    BoxStore(const BoxStore &) = delete;
    BoxStore &operator=(const BoxStore &) = delete;

    /// Points the store at the box directory; one trailing separator is removed. Boxes already open
    /// stay where they are.
    void init(const QString &directory);
    [[nodiscard]] QString directory() const;

    /// Opens the box `name` (lower-cased), or returns it when it is already open; concurrent opens of
    /// one name share one opening. Throws BoxError when the box cannot be opened, BoxLockedError when
    /// another process (or another store) has it open.
    QCoro::Task<std::shared_ptr<Box>> openBox(QString name);

    /// The open box of that name, or nullptr.
    [[nodiscard]] std::shared_ptr<Box> box(const QString &name) const;
    [[nodiscard]] bool isBoxOpen(const QString &name) const;

private:
    static QCoro::Task<std::shared_ptr<Box>> open(std::shared_ptr<detail::BoxStoreState> state, QString name);
    static QCoro::Task<std::shared_ptr<Box>> completeOpening(std::shared_ptr<detail::BoxStoreState> state,
        QString name, std::shared_ptr<detail::BoxOpening> opening);
    static std::shared_ptr<Box> adopt(detail::BoxStoreState &state, const QString &name,
        const detail::BoxOpening &opening, detail::OpenOutcome &outcome);

    std::shared_ptr<detail::BoxStoreState> state_;
};

} // namespace quorvel

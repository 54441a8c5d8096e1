#pragma once

#include "error/appexception.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QString>
#include <QThreadPool>

#include <exception>
#include <optional>
#include <utility>

namespace quorvel {

/// @brief The untyped half of RecordList: one role per property of the record gadget (plus
/// "record", the whole value), whether a load runs and the text of the last failure.
///
/// Views bind `model: SomeList` and take typed `required property`s named after the record's
/// properties. `loading`, `errorMessage`, `hasError` and `count` change together with one signal.
class RecordListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    /// The role of the whole record; the property roles follow it.
    static constexpr int RecordRole = Qt::UserRole + 1;

    [[nodiscard]] bool loading() const { return loading_; }
    [[nodiscard]] bool hasError() const { return error_.has_value(); }
    [[nodiscard]] QString errorMessage() const { return error_.value_or(QString()); }
    [[nodiscard]] const std::optional<QString> &error() const { return error_; }
    [[nodiscard]] int count() const { return rowCount(); }

    /// The role of the record property `name`, -1 when the record has none.
    [[nodiscard]] int roleOf(const QByteArray &name) const;

    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void stateChanged();

protected:
    /// What a state change sets; absent keeps, clearError wins over errorMessage.
    struct StatePatch {
        std::optional<bool> loading;
        std::optional<QString> errorMessage;
        bool clearError = false;
    };

    RecordListModel(const QMetaObject &record, QMetaType type, bool loading, QObject *parent);

    /// The record on a valid row, for the property reads.
    [[nodiscard]] virtual const void *recordAt(int row) const = 0;
    // Without a signal; callers emit stateChanged once for the whole change.
    void patchState(const StatePatch &patch);

private:
    const QMetaObject &record_;
    QMetaType type_;
    bool loading_;
    std::optional<QString> error_;
};

/// The list's state properties again, for each QML-visible subclass (after Q_OBJECT): moc names a
/// template base (RecordList<Record>) as the prototype, which QML tools cannot resolve, so without
/// these qmllint would not know `loading` or `count` of a list.
#define QUORVEL_RECORD_LIST_PROPERTIES                                                                       \
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)                                                \
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)                                              \
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)                                   \
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

/// Drops a list off the UI thread when it is long: freeing a hundred thousand records takes several
/// milliseconds, too long for a frame. Whoever holds the last reference frees it there.
template <typename Record> void releaseInBackground(QList<Record> list)
{
    constexpr qsizetype inlineLimit = 4096;
    if (list.size() < inlineLimit)
        return;
    QThreadPool::globalInstance()->start([list = std::move(list)]() mutable { list = {}; });
}

/// @brief A list of `Record` gadgets for the screens, with the one load logic every list shares.
///
/// A load started later owns the outcome: the answer of an older one is dropped, never applied. A
/// failed load keeps the list and stores its text. A change (create, delete, …) stores its failure's
/// text and does not reload; a successful one reloads. Coroutines hold a QPointer and re-check it
/// after every co_await, so the list may go while they wait.
template <typename Record> class RecordList : public RecordListModel {
public:
    [[nodiscard]] const QList<Record> &records() const { return records_; }
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(records_.size());
    }

    /// Reads the list again (sets loading, clears the error); never fails. A list that is told
    /// its records (a watch) has nothing to read.
    virtual QCoro::Task<> load() { co_return; }

protected:
    explicit RecordList(QObject *parent = nullptr, bool loading = false)
        : RecordListModel(Record::staticMetaObject, QMetaType::fromType<Record>(), loading, parent)
    { }

    [[nodiscard]] const void *recordAt(int row) const override { return &records_.at(row); }

    /// Puts `records` on show and applies `patch`, with one stateChanged.
    void setRecords(QList<Record> records, const StatePatch &patch = {})
    {
        QList<Record> previous;
        if (!records.isEmpty() && records.size() == records_.size()) {
            // As many rows as before (a toggle, an edit): views keep their delegates and position.
            previous = std::exchange(records_, std::move(records));
            Q_EMIT dataChanged(index(0), index(count() - 1));
        } else {
            beginResetModel();
            previous = std::exchange(records_, std::move(records));
            endResetModel();
        }
        patchState(patch);
        Q_EMIT stateChanged();
        // After the watchers have let go of it too.
        releaseInBackground(std::move(previous));
    }

    void setState(const StatePatch &patch)
    {
        patchState(patch);
        Q_EMIT stateChanged();
    }

    /// Marks a load as started; what it returns tells later whether it is still the latest.
    [[nodiscard]] quint64 beginLoad()
    {
        const quint64 generation = ++generation_;
        setState({.loading = true, .clearError = true});
        return generation;
    }
    [[nodiscard]] bool isLatestLoad(quint64 generation) const { return generation == generation_; }

    /// Applies what `fetch` reads (sorted by arrange) if no load started after `generation`.
    QCoro::Task<> finishLoad(quint64 generation, QCoro::Task<QList<Record>> fetch)
    {
        return finishing(QPointer<RecordList>(this), generation, std::move(fetch));
    }

    /// Runs `change`; then reloads, or stores the failure's text. The result is that text, absent
    /// when the change was stored (a failed reload after it does not count).
    QCoro::Task<std::optional<QString>> reloadAfter(QCoro::Task<> change)
    {
        return changing(QPointer<RecordList>(this), std::move(change));
    }

    /// Reads the list again whenever `sender` emits `signal` (the data behind it was replaced);
    /// a null sender is ignored.
    template <typename Sender> void reloadOn(const Sender *sender, void (Sender::*signal)())
    {
        if (sender)
            QObject::connect(sender, signal, this, [this] { load(); });
    }

    /// Orders a freshly read list before it is shown.
    virtual void arrange(QList<Record> &) const { }

private:
    static QCoro::Task<> finishing(
        QPointer<RecordList> self, quint64 generation, QCoro::Task<QList<Record>> fetch)
    {
        std::optional<QList<Record>> loaded;
        QString failure;
        try {
            QList<Record> records = co_await fetch;
            loaded = std::move(records);
        } catch (...) {
            failure = errorText(std::current_exception());
        }
        if (!self || !self->isLatestLoad(generation))
            co_return;
        if (loaded) {
            self->arrange(*loaded);
            self->setRecords(std::move(*loaded), {.loading = false});
        } else {
            self->setState({.loading = false, .errorMessage = failure});
        }
    }

    static QCoro::Task<std::optional<QString>> changing(QPointer<RecordList> self, QCoro::Task<> change)
    {
        std::optional<QString> failure;
        try {
            co_await change;
        } catch (...) {
            failure = errorText(std::current_exception());
        }
        if (!self)
            co_return failure;
        if (failure) {
            self->setState({.errorMessage = failure});
            co_return failure;
        }
        QCoro::Task<> reload = self->load();
        co_await reload;
        co_return std::nullopt;
    }

    QList<Record> records_;
    quint64 generation_ = 0;
};

/// @brief A record list that is told its records instead of reading them (a part of another list,
/// the answer of a request).
template <typename Record> class ShownList : public RecordList<Record> {
public:
    explicit ShownList(QObject *parent = nullptr)
        : RecordList<Record>(parent)
    { }

    void show(QList<Record> records) { this->setRecords(std::move(records)); }
};

} // namespace quorvel

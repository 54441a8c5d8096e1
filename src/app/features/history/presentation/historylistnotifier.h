#pragma once

#include "data/historyentity.h"
#include "data/historyrepository.h"
#include "list/recordlistmodel.h"

#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class DatabaseEvents;

/// @brief Every history record, newest first, behind the history screens and the home screen.
///
/// Failures never leave an operation: their text lands in errorMessage and the previous list
/// stays. Views of the long list use HistoryListModel, which follows this one.
class HistoryListNotifier : public RecordList<HistoryEntity> {
    Q_OBJECT
    QUORVEL_RECORD_LIST_PROPERTIES
    QML_ELEMENT
    QML_SINGLETON

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static HistoryListNotifier *create(QQmlEngine *engine, QJSEngine *);

    /// Starts with the initial state and loads right after construction.
    /// Reloads whenever `events` (may be null) says the data was replaced.
    explicit HistoryListNotifier(std::shared_ptr<HistoryRepository> repository,
        const DatabaseEvents *events = nullptr, QObject *parent = nullptr);

    QCoro::Task<> load() override;
    /// Deletes one record, then reloads.
    QCoro::Task<std::optional<QString>> deleteHistory(QString id);
    /// Deletes every record, then reloads.
    QCoro::Task<std::optional<QString>> clearAll();

    // For QML: start the operation without waiting for it.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void removeAll();

private:
    // More than a screenful: the list shows at once while the rest is read.
    static constexpr qsizetype firstPageSize = 40;

    static QCoro::Task<> showFirstPage(
        QPointer<HistoryListNotifier> self, QCoro::Task<QList<HistoryEntity>> fetch, quint64 generation);

    std::shared_ptr<HistoryRepository> repository_;
    bool initialLoadPending_ = true;
};

} // namespace quorvel

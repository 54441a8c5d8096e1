#pragma once

#include "domain/historyusecases.h"
#include "presentation/historyliststate.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

/// @brief Holds the history list behind the history screens and the home screen.
///
/// Every change replaces the whole state and emits stateChanged. Failures never leave an
/// operation: their text lands in errorMessage and the previous list stays. When loads overlap,
/// the one started last decides the list. Views of a long list use HistoryListModel.
class HistoryListNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(int count READ count NOTIFY stateChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static HistoryListNotifier *create(QQmlEngine *engine, QJSEngine *);

    /// Starts with the initial state and loads right after construction.
    explicit HistoryListNotifier(std::shared_ptr<HistoryUseCases> useCases, QObject *parent = nullptr);

    [[nodiscard]] const HistoryListState &state() const { return state_; }

    QCoro::Task<void> loadHistories();
    /// Deletes one record, then reloads.
    QCoro::Task<void> deleteHistory(QString id);
    /// Deletes every record, then reloads.
    QCoro::Task<void> clearAll();

    // For QML: start the operation without waiting for it.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void remove(const QString &id);
    Q_INVOKABLE void removeAll();

    [[nodiscard]] bool isLoading() const { return state_.isLoading; }
    [[nodiscard]] bool hasError() const { return state_.errorMessage.has_value(); }
    [[nodiscard]] QString errorMessage() const { return state_.errorMessage.value_or(QString()); }
    [[nodiscard]] int count() const { return static_cast<int>(state_.histories.size()); }

Q_SIGNALS:
    void stateChanged();

private:
    // More than a screenful: the list shows at once while the rest is read.
    static constexpr qsizetype firstPageSize = 40;

    static QCoro::Task<void> showFirstPage(
        QPointer<HistoryListNotifier> self, QCoro::Task<QList<HistoryEntity>> fetch, quint64 generation);
    static QCoro::Task<void> finishLoad(
        QPointer<HistoryListNotifier> self, QCoro::Task<QList<HistoryEntity>> fetch, quint64 generation);
    static QCoro::Task<void> reloadAfter(QPointer<HistoryListNotifier> self, QCoro::Task<void> operation);
    void setState(HistoryListState next);

    std::shared_ptr<HistoryUseCases> useCases_;
    HistoryListState state_;
    quint64 loadGeneration_ = 0;
    bool initialLoadPending_ = true;
};

} // namespace quorvel

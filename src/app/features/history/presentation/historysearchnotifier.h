#pragma once

#include "data/historyentity.h"

#include <QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class HistoryListNotifier;
class HistorySearchDao;

/// @brief The history search as the user types: the records holding every typed term, newest
/// first, from the search index on the database worker.
///
/// A newer query cancels the older ones; only the latest answer is shown. While a query is set,
/// every reload of the history list (delete, clear, a new run, an import) runs it again.
class HistorySearchNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    /// A query with at least one term is set: the list shows the results.
    Q_PROPERTY(bool active READ active NOTIFY queryChanged)
    Q_PROPERTY(QStringList terms READ terms NOTIFY queryChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY resultsChanged)
    Q_PROPERTY(int resultCount READ resultCount NOTIFY resultsChanged)

public:
    static HistorySearchNotifier *create(QQmlEngine *engine, QJSEngine *);

    HistorySearchNotifier(std::shared_ptr<HistorySearchDao> dao, std::shared_ptr<HistoryListNotifier> list,
        QObject *parent = nullptr);

    [[nodiscard]] QString query() const { return query_; }
    void setQuery(const QString &query);
    [[nodiscard]] bool active() const { return !terms_.isEmpty(); }
    [[nodiscard]] QStringList terms() const { return terms_; }
    [[nodiscard]] bool isSearching() const { return answered_ != generation_; }
    [[nodiscard]] int resultCount() const { return static_cast<int>(results_.size()); }
    /// The latest answer (empty when no query is set).
    [[nodiscard]] const QList<HistoryEntity> &results() const { return results_; }

    /// Builds what the index lacks, a slice per database job, so that nothing waits for it;
    /// meanwhile searches scan the records not indexed yet.
    Q_INVOKABLE void prepare();

    /// The first records of an answer, and the ids of the records still to read.
    struct FirstAnswer {
        QList<HistoryEntity> records;
        QList<qint64> moreIds;
    };

Q_SIGNALS:
    void queryChanged();
    void resultsChanged();

private:
    void run();
    static QCoro::Task<void> buildIndex(QPointer<HistorySearchNotifier> self);
    static QCoro::Task<void> finish(
        QPointer<HistorySearchNotifier> self, QFuture<std::optional<FirstAnswer>> answer, quint64 generation);

    std::shared_ptr<HistorySearchDao> dao_;
    std::shared_ptr<HistoryListNotifier> list_;
    QString query_;
    QStringList terms_;
    QList<HistoryEntity> results_;
    QList<HistoryEntity> seenList_;
    quint64 generation_ = 0;
    quint64 answered_ = 0;
    bool building_ = false;
};

} // namespace quorvel

#pragma once

#include "datatransferstate.h"
#include "transferprogress.h"

#include <QCoroQmlTask>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <memory>

class QJSEngine;
class QQmlEngine;

namespace quorvel {

class DataTransferUseCases;

/// @brief Runs backup exports and imports for the settings screen and reports how far they are.
///
/// The status is `exporting` or `importing` while an operation runs and `idle` otherwise; the
/// progress is polled from the running operation at most every 50 ms. A second start while one runs
/// is allowed; the status follows the one started last.
class DataTransferNotifier : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(quorvel::DataTransferStatus::Value status READ status NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(double progress READ progress NOTIFY stateChanged)

public:
    /// The application's instance (the provider's value in the engine's scope), for QML.
    static DataTransferNotifier *create(QQmlEngine *engine, QJSEngine *);

    static constexpr int progressIntervalMs = 50;

    explicit DataTransferNotifier(std::shared_ptr<DataTransferUseCases> useCases, QObject *parent = nullptr);
    ~DataTransferNotifier() override;

    [[nodiscard]] const DataTransferState &state() const { return state_; }
    [[nodiscard]] DataTransferStatus::Value status() const { return state_.status; }
    [[nodiscard]] bool busy() const { return state_.status != DataTransferStatus::Idle; }
    [[nodiscard]] double progress() const { return state_.progress; }

    /// The use case's result; its failure is passed on.
    [[nodiscard]] QCoro::Task<bool> exportData();
    /// The use case's result.
    [[nodiscard]] QCoro::Task<bool> importData();

    /// For QML: resolves with {"outcome": "done" | "cancelled" | "failed", "message": text for the
    /// error notice}; never fails.
    Q_INVOKABLE QCoro::QmlTask startExport();
    Q_INVOKABLE QCoro::QmlTask startImport();

    /// "Export failed: " and the error's text.
    [[nodiscard]] static QString exportFailureMessage(const std::exception_ptr &failure);
    /// "Invalid backup file" for a file that is no backup, otherwise "Import failed: " and the error's text.
    [[nodiscard]] static QString importFailureMessage(const std::exception_ptr &failure);
    /// Whether an import failed because the file is no backup at all.
    [[nodiscard]] static bool isInvalidBackupFile(const std::exception_ptr &failure);

Q_SIGNALS:
    void stateChanged();
    /// An import succeeded (the state holders have already heard that the data was replaced).
    void dataImported();

private:
    enum class Kind { exporting, importing };

    static QCoro::Task<bool> run(QPointer<DataTransferNotifier> self, quint64 operation,
        std::shared_ptr<DataTransferUseCases> useCases, Kind kind,
        std::shared_ptr<TransferProgress> progress);
    static QCoro::Task<QVariantMap> runForQml(QPointer<DataTransferNotifier> self, Kind kind);

    QCoro::Task<bool> start(Kind kind);
    void finish(quint64 operation);
    void pollProgress();
    void setState(DataTransferState next);

    std::shared_ptr<DataTransferUseCases> useCases_;
    DataTransferState state_;
    std::shared_ptr<TransferProgress> progress_;
    QTimer progressTimer_;
    quint64 operation_ = 0;
};

} // namespace quorvel

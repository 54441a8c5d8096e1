// The export and import flows through the state holder: files, cancellations, failure texts, the
// rebuild of the state holders and the progress a screen shows.
#include "apiconfigproviders.h"
#include "datatransferproviders.h"
#include "datatransfertesting.h"
#include "fakeplatformservices.h"
#include "optimizationproviders.h"
#include "presentation/providers/historyproviders.h"
#include "presentation/providers/templateproviders.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace quorvel;
using namespace quorvel::test;

namespace {

/// @brief Answers the folder and file choices from fields a test sets.
class FakePicker : public BackupFilePicker {
public:
    // Both nullopt and an empty string are answers that the flows treat as a cancelled choice.
    std::optional<QString> directory;
    std::optional<QString> file;

    QCoro::Task<std::optional<QString>> pickDirectory() override { co_return directory; }
    QCoro::Task<std::optional<QString>> pickJsonFile() override { co_return file; }
};

// Smallest accepted backup: one history record, h1, with every key an import requires.
const QByteArray validBackup = R"({"version": 1, "data": {"histories": [{"id": "h1", "originalPrompt": "p",
    "optimizedPrompt": "o", "type": "userOptimize", "modelKey": "m", "templateId": "t", "timestamp": 1}]}})";

} // namespace

class TestDataTransferNotifier : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportWritesTheNamedFileIntoTheChosenFolder_data();
    void exportWritesTheNamedFileIntoTheChosenFolder();
    void cancelledChoicesChangeNothing();
    void failedWriteLeavesNoFile();
    void importFailureTexts_data();
    void importFailureTexts();
    void importReloadsShownStateHoldersOnlyAfterSuccess();
    void progressClimbsWhileImporting();
    void dialogPickerHandsOnTheScreensChoice();

private:
    // A valid localTime fixes the export file name; the default invalid one falls back to the
    // current time.
    std::shared_ptr<DataTransferNotifier> makeNotifier(QDateTime localTime = {});
    QString writeBackup(const QByteArray &text);

    // The fixture is rebuilt for each test; replacements_ counts dataReplaced, and states_ keeps
    // every state the notifier emitted.
    std::unique_ptr<TransferFixture> f_;
    std::shared_ptr<FakePicker> picker_;
    std::shared_ptr<DatabaseEvents> events_;
    int replacements_ = 0;
    QList<DataTransferState> states_;
};

void TestDataTransferNotifier::init()
{
    // Each test starts with one API configuration, one template and the history h0, plus a fresh
    // picker and event source. The connection to the old event source goes away with that object.
    f_ = std::make_unique<TransferFixture>();
    f_->insert(
        {apiConfigRow("api-1", 100)}, {templateRow("t1", true, 10)}, {historyRow(QStringLiteral("h0"), 5)});
    picker_ = std::make_shared<FakePicker>();
    events_ = std::make_shared<DatabaseEvents>();
    replacements_ = 0;
    connect(events_.get(), &DatabaseEvents::dataReplaced, this, [this] { ++replacements_; });
    states_.clear();
}

void TestDataTransferNotifier::cleanup()
{
    // Releases the fixture's database and temporary folder before the next init.
    f_.reset();
}

std::shared_ptr<DataTransferNotifier> TestDataTransferNotifier::makeNotifier(QDateTime localTime)
{
    auto useCases = std::make_shared<DataTransferUseCases>(
        f_->repository, picker_, std::make_shared<QtFileService>(),
        [localTime] { return localTime.isValid() ? localTime : QDateTime::currentDateTime(); }, events_);
    auto notifier = std::make_shared<DataTransferNotifier>(useCases);
    // Captures a raw pointer because a shared_ptr in the lambda would keep the notifier alive
    // through its own connection.
    connect(notifier.get(), &DataTransferNotifier::stateChanged, this,
        [this, n = notifier.get()] { states_.append(n->state()); });
    return notifier;
}

QString TestDataTransferNotifier::writeBackup(const QByteArray &text)
{
    const QString path = f_->dir.filePath(QStringLiteral("chosen.json"));
    QFile file(path);
    // A short write stops the run, so no test runs on a partial backup.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("could not write the backup");
    return path;
}

void TestDataTransferNotifier::exportWritesTheNamedFileIntoTheChosenFolder_data()
{
    QTest::addColumn<QDateTime>("localTime");
    QTest::addColumn<QString>("fileName");
    // Every time field is padded to two digits: 07:08:09 on 2024-03-05 becomes 2024-03-05_070809.
    QTest::newRow("padded") << QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))
                            << "quorvel_backup_2024-03-05_070809.json";
    QTest::newRow("end of year") << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))
                                 << "quorvel_backup_2025-12-31_235959.json";
}

void TestDataTransferNotifier::exportWritesTheNamedFileIntoTheChosenFolder()
{
    QFETCH(QDateTime, localTime);
    QFETCH(QString, fileName);
    const QString folder = f_->dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    picker_->directory = folder;
    const auto notifier = makeNotifier(localTime);

    QVERIFY(awaitTask(notifier->exportData()));

    // Exactly one file, holding the fixture's export text. The states start at Exporting and end
    // at the default state.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList {fileName});
    QCOMPARE(readFile(QDir(folder).filePath(fileName)), f_->exportText());
    QCOMPARE(states_.first().status, DataTransferStatus::Exporting);
    QCOMPARE(states_.last(), DataTransferState {});
}

void TestDataTransferNotifier::cancelledChoicesChangeNothing()
{
    const auto notifier = makeNotifier();
    const StoredData before = f_->stored();
    // Both a null choice and an empty path count as cancelled, and every call yields false.
    for (const std::optional<QString> &choice :
        {std::optional<QString>(), std::optional<QString>(QString())}) {
        picker_->directory = choice;
        picker_->file = choice;
        QVERIFY(!awaitTask(notifier->exportData()));
        QVERIFY(!awaitTask(notifier->importData()));
    }
    // No JSON file was created, no replacement was signalled and the stored rows are unchanged.
    QCOMPARE(QDir(f_->dir.path()).entryList(QStringList {"*.json"}, QDir::Files), QStringList {});
    QCOMPARE(replacements_, 0);
    QVERIFY(f_->stored() == before);
    QCOMPARE(notifier->state(), DataTransferState {});
}

void TestDataTransferNotifier::failedWriteLeavesNoFile()
{
    // The chosen folder's parent does not exist, so the write fails and exportData throws.
    picker_->directory = f_->dir.filePath(QStringLiteral("missing/folder"));
    const auto notifier = makeNotifier(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));

    std::exception_ptr failure;
    try {
        awaitTask(notifier->exportData());
    } catch (...) {
        failure = std::current_exception();
    }

    QVERIFY(failure);
    QVERIFY(
        DataTransferNotifier::exportFailureMessage(failure).startsWith(QStringLiteral("Export failed: ")));
    QVERIFY(!QFile::exists(
        QDir(*picker_->directory).filePath(QStringLiteral("quorvel_backup_2024-01-02_030405.json"))));
    // The state is back at its default even though the export threw.
    QCOMPARE(notifier->state(), DataTransferState {});
}

void TestDataTransferNotifier::importFailureTexts_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    // Parse-level faults (truncated JSON, no "data") give the generic text. Faults inside the
    // content name the record's position or the key, after "Import failed: Exception: ".
    QTest::newRow("not JSON") << QByteArray("{\"version\": 1,") << "Invalid backup file";
    QTest::newRow("no data") << QByteArray(R"({"version": 1})") << "Invalid backup file";
    QTest::newRow("record lacks a key")
        << QByteArray(R"({"version": 1, "data": {"histories": [{"id": "x"}]}})")
        << R"(Import failed: Exception: histories[0]: missing "originalPrompt")";
    QTest::newRow("data of the wrong type") << QByteArray(R"({"version": 1, "data": 3})")
                                            << R"(Import failed: Exception: "data" must be an object)";
}

void TestDataTransferNotifier::importFailureTexts()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    picker_->file = writeBackup(text);
    const auto notifier = makeNotifier();

    std::exception_ptr failure;
    try {
        awaitTask(notifier->importData());
    } catch (...) {
        failure = std::current_exception();
    }

    QVERIFY(failure);
    QCOMPARE(DataTransferNotifier::importFailureMessage(failure), message);
    QCOMPARE(replacements_, 0);
    // The import enters Importing before the read fails, and no replacement is signalled.
    QCOMPARE(states_.first().status, DataTransferStatus::Importing);
    QCOMPARE(notifier->state(), DataTransferState {});
}

void TestDataTransferNotifier::importReloadsShownStateHoldersOnlyAfterSuccess()
{
    auto installation = std::make_shared<InstallationSettings>();
    installation->aesKeyText = QStringLiteral("a test key text of some length");
    // Wires the real provider graph to the fixture's database and settings box, an installation
    // key text, fake directories and the fake picker, so the holders a screen would use get built.
    ProviderContainer scope({overrideWithValue(appDatabaseProvider, f_->database),
        overrideWithValue(settingsBoxProvider, f_->settingsBox),
        overrideWithValue(installationSettingsProvider, installation),
        overrideWithValue<StandardDirectories>(
            standardDirectoriesProvider, std::make_shared<FakeStandardDirectories>(f_->dir.path())),
        overrideWithValue<BackupFilePicker>(backupFilePickerProvider, picker_)});
    const QPointer<ApiConfigListNotifier> shownList = scope.read(apiConfigListProvider).get();
    const QPointer<HistoryListNotifier> shownHistory = scope.read(historyListProvider).get();
    const QPointer<OptimizationNotifier> shownEngine = scope.read(optimizationProvider).get();
    // The history holder shows h0 before any import.
    QTRY_COMPARE(shownHistory->count(), 1);
    QTRY_VERIFY(!shownList->loading());
    // A reload starts at once (it marks the list as loading), so a missing one shows right away.
    QSignalSpy configStates(shownList.data(), &RecordListModel::stateChanged);
    // Puts text into the engine so that a later reset can be seen.
    shownEngine->updateOptimizedPrompt(QStringLiteral("an answer from before"));
    const auto notifier = scope.read(dataTransferProvider);
    QSignalSpy imported(notifier.get(), &DataTransferNotifier::dataImported);

    picker_->file = writeBackup("not a backup");
    // A file that is not a backup throws, and the engine's text and the configuration list stay
    // untouched.
    QVERIFY_THROWS_EXCEPTION(BackupFormatError, awaitTask(notifier->importData()));
    QCOMPARE(shownEngine->state().optimizedPrompt(), QStringLiteral("an answer from before"));
    QCOMPARE(configStates.count(), 0);

    picker_->file = writeBackup(validBackup);
    QVERIFY(awaitTask(notifier->importData()));

    QCOMPARE(imported.count(), 1);
    // The shown holders stay the same objects (screens keep them) and load the merged data.
    QVERIFY(!shownList.isNull() && !shownHistory.isNull() && !shownEngine.isNull());
    QCOMPARE(scope.read(historyListProvider).get(), shownHistory.data());
    // Two records: the earlier h0 and the imported h1.
    QTRY_COMPARE(shownHistory->count(), 2);
    QVERIFY(configStates.count() > 0);
    QTRY_VERIFY(!shownList->loading());
    // The engine starts afresh, as at a first start.
    QCOMPARE(shownEngine->state().optimizedPrompt(), QString());
    // Nobody showed the template list, so nothing was built for it.
    QVERIFY(!scope.contains(templateListProvider));
}

void TestDataTransferNotifier::progressClimbsWhileImporting()
{
    ExportData data;
    // 5000 records make the import long enough to report intermediate progress.
    for (int i = 0; i < 5000; ++i)
        data.histories.push_back(historyJson(QStringLiteral("bulk-%1").arg(i), i));
    picker_->file = writeBackup(QByteArray::fromStdString(data.toJson().dump()));
    const auto notifier = makeNotifier();

    QVERIFY(awaitTask(notifier->importData()));

    QVERIFY(states_.size() >= 3);
    double last = 0.0;
    bool between = false;
    // Every state except the last must be Importing with progress that never drops, and at least
    // one must lie strictly between 0 and 1.
    for (qsizetype i = 0; i + 1 < states_.size(); ++i) {
        QCOMPARE(states_[i].status, DataTransferStatus::Importing);
        QVERIFY(states_[i].progress >= last);
        last = states_[i].progress;
        between = between || (last > 0.0 && last < 1.0);
    }
    QVERIFY(between);
    QCOMPARE(states_.last(), DataTransferState {});
    // One successful import signals dataReplaced exactly once.
    QCOMPARE(replacements_, 1);
}

void TestDataTransferNotifier::dialogPickerHandsOnTheScreensChoice()
{
    DataTransferFilePicker picker(nullptr);
    QVERIFY(!QCoro::waitFor(picker.pickDirectory())); // no dialog to ask: as if cancelled

    QString answer;
    connect(&picker, &DataTransferFilePicker::directoryRequested, this,
        [&] { QTimer::singleShot(0, &picker, [&] { picker.complete(answer); }); });
    // A file URL becomes a local path with its escapes decoded, so "my%20backups" turns into "my
    // backups". A plain path passes through unchanged, and an empty answer gives nullopt.
    answer = QStringLiteral("file:///tmp/my%20backups");
    QCOMPARE(
        QCoro::waitFor(picker.pickDirectory()), std::optional<QString>(QStringLiteral("/tmp/my backups")));
    answer = QStringLiteral("/plain/path");
    QCOMPARE(QCoro::waitFor(picker.pickDirectory()), std::optional<QString>(QStringLiteral("/plain/path")));
    answer.clear();
    QCOMPARE(QCoro::waitFor(picker.pickDirectory()), std::optional<QString>());

    // A file request nobody answers is cancelled by the next request.
    int fileRequests = 0;
    connect(&picker, &DataTransferFilePicker::jsonFileRequested, this, [&] { ++fileRequests; });
    // The file request is started and left unanswered; pending stays true until something settles
    // it.
    QCoro::Task<std::optional<QString>> unanswered = picker.pickJsonFile();
    QVERIFY(picker.pending());
    answer = QStringLiteral("/next");
    QCOMPARE(QCoro::waitFor(picker.pickDirectory()), std::optional<QString>(QStringLiteral("/next")));
    // The superseded file request resolves to nullopt, it was signalled only once, and nothing is
    // pending afterwards.
    QCOMPARE(QCoro::waitFor(std::move(unanswered)), std::optional<QString>());
    QCOMPARE(fileRequests, 1);
    QVERIFY(!picker.pending());
}

QTEST_GUILESS_MAIN(TestDataTransferNotifier)
#include "tst_datatransfernotifier.moc"

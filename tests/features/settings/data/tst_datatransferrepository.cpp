// Export and merge-by-id import over a real database file and a real settings box.
#include "datatransfertesting.h"

#include <nlohmann/json.hpp>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A file whose records and selections are all valid; `extra` is spliced into "data" after them.
QByteArray backupWith(const char *extra)
{
    // Example: backupWith(",") puts a comma right after the settings object, which makes the JSON
    // invalid; backupWith("") gives a valid file that adds the API config "new-api" and selects
    // it.
    return QByteArray(R"({"version": 1, "data": {
        "apiConfigs": [{"id": "new-api", "name": "N", "apiKey": "K", "baseUrl": "B", "modelId": "M"}],
        "settings": {"selectedApiConfigId": "new-api"})")
        + extra + "}}";
}

// The failure a rejected file must end in: invalidFile matches BackupFormatError and importFailed
// matches BackupDataError in rejectedFileChangesNothing.
enum class Failure { invalidFile, importFailed };

} // namespace

// Lets Failure travel as a QTest data column.
Q_DECLARE_METATYPE(Failure)

class TestDataTransferRepository : public QObject {
    Q_OBJECT

private slots:
    // QTest calls init before each test function and each data row, and cleanup after it.
    void init();
    void cleanup();

    void exportThenImportChangesNothing();
    void exportListsTablesHistoryNewestFirstAndSelections();
    void existingRecordsAreOverwrittenWithinTheirRules();
    void newRecordsTakeTheirDefaults();
    void selectionsFollowTheSettingsObject_data();
    void selectionsFollowTheSettingsObject();
    void rejectedFileChangesNothing_data();
    void rejectedFileChangesNothing();
    void failedSelectionWriteKeepsTheRecordsAndSaysSo();
    void cancelledImportWritesNothing();
    void exportRefusesWhatAnImportWouldRefuse();

private:
    // Rebuilt in init and released in cleanup, so no test sees another test's rows, selections or
    // clock.
    std::unique_ptr<TransferFixture> f_;
};

void TestDataTransferRepository::init()
{
    f_ = std::make_unique<TransferFixture>();
    // Two API configs (api-2 disabled), one builtin and one user template, and three histories
    // inserted out of time order (1000, 3000, 2000), so that the export order can only come from
    // the timestamps.
    f_->insert({apiConfigRow("api-1", 100), apiConfigRow("api-2", 200, false)},
        {templateRow("builtin-t", true, 10), templateRow("user-t", false, 20)},
        {historyRow(QStringLiteral("h-old"), 1000), historyRow(QStringLiteral("h-new"), 3000),
            historyRow(QStringLiteral("h-mid"), 2000)});
    // Selects api-1 and user-t and no system template.
    f_->select(QStringLiteral("api-1"), QStringLiteral("user-t"), std::nullopt);
}

void TestDataTransferRepository::cleanup()
{
    f_.reset();
}

void TestDataTransferRepository::exportThenImportChangesNothing()
{
    const StoredData before = f_->stored();
    const QByteArray text = f_->exportText();
    // Moves the clock on by one day (86,400,000 ms), so any field the import took from the clock
    // would now differ from before.
    f_->now += 86'400'000; // a later import must not restamp anything
    QVERIFY(!f_->importFailure(text));
    QVERIFY(f_->stored() == before);
}

void TestDataTransferRepository::exportListsTablesHistoryNewestFirstAndSelections()
{
    const auto json = nlohmann::ordered_json::parse(f_->exportText().toStdString());
    // exportedAt is the fixture clock's value at the time of the export.
    QCOMPARE(json["exportedAt"].get<qint64>(), f_->now.load());
    const auto &data = json["data"];
    QCOMPARE(data["apiConfigs"].size(), std::size_t(2));
    QCOMPARE(data["apiConfigs"][1]["isEnabled"].get<bool>(), false);
    // The exported API key is the stored text unchanged, "ENC:api-1".
    QCOMPARE(data["apiConfigs"][0]["apiKey"].get<std::string>(), std::string("ENC:api-1"));
    QCOMPARE(data["templates"][0]["isBuiltin"].get<bool>(), true);
    QStringList historyIds;
    for (const auto &h : data["histories"])
        historyIds << QString::fromStdString(h["id"].get<std::string>());
    // Histories come newest first by timestamp (3000, 2000, 1000), not in the id order that
    // stored() uses.
    QCOMPARE(historyIds, (QStringList {"h-new", "h-mid", "h-old"}));
    // Compared as dumped text, so the key order counts (ordered_json keeps the order of the file),
    // and a missing selection must be written as an explicit null rather than left out.
    QCOMPARE(data["settings"].dump(),
        std::string(
            R"({"selectedApiConfigId":"api-1","selectedUserTemplateId":"user-t","selectedSystemTemplateId":null})"));
}

void TestDataTransferRepository::existingRecordsAreOverwrittenWithinTheirRules()
{
    // Clock 5,000, so any time taken from the clock can be recognised.
    f_->now = 5'000;
    // Every id here already exists (api-1, api-2, user-t, h-old), so each record overwrites a
    // stored one.
    QVERIFY(!f_->importFailure(R"({"version": 1, "data": {
        "apiConfigs": [
            {"id": "api-1", "name": "A", "apiKey": "K", "baseUrl": "B", "modelId": "M", "isEnabled": false, "createdAt": 7},
            {"id": "api-2", "name": "A2", "apiKey": "K2", "baseUrl": "B2", "modelId": "M2"}],
        "templates": [{"id": "user-t", "name": "T", "content": "[]", "templateType": "systemOptimize",
            "isBuiltin": true, "lastModified": 99, "createdAt": 1}],
        "histories": [{"id": "h-old", "originalPrompt": "p", "optimizedPrompt": "o", "type": "systemOptimize",
            "modelKey": "k", "templateId": "x", "timestamp": 4}]}})"));

    // stored() sorts by id, so apiConfigs holds api-1 then api-2, templates holds builtin-t then
    // user-t, and histories holds h-mid, h-new, h-old. For user-t the file's isBuiltin true and
    // createdAt 1 give way to false and the stored 20, while lastModified 99 and the type come
    // from the file.
    const StoredData after = f_->stored();
    // api-1 takes every field from the file, including isEnabled false and createdAt 7; api-2 was
    // stored disabled, but the file gives no isEnabled, so it ends up enabled.
    QCOMPARE(after.apiConfigs[0], (ApiConfig {"api-1", "A", "K", "B", "M", false, 7}));
    // No creation time in the file: the time of the import.
    QCOMPARE(after.apiConfigs[1], (ApiConfig {"api-2", "A2", "K2", "B2", "M2", true, 5'000}));
    // A user template stays a user template and keeps its creation time; absent texts get their defaults.
    QCOMPARE(after.templates[1],
        (PromptTemplate {"user-t", "T", "[]", "systemOptimize", "", "User", "1.0.0", false, 99, 20}));
    // h-old takes the file's fields, and the metadata the file leaves out becomes "{}".
    QCOMPARE(
        after.histories[2], (OptimizationHistory {"h-old", "p", "o", "systemOptimize", "k", "x", 4, "{}"}));
}

void TestDataTransferRepository::newRecordsTakeTheirDefaults()
{
    // Clock 8,000, which differs from every time in the file.
    f_->now = 8'000;
    QVERIFY(!f_->importFailure(R"({"version": 1, "data": {
        "apiConfigs": [{"id": "api-3", "name": "A", "apiKey": "K", "baseUrl": "B", "modelId": "M", "createdAt": 7}],
        "templates": [{"id": "t-3", "name": "T", "content": "[]", "templateType": "userOptimize",
            "isBuiltin": true, "lastModified": 99, "createdAt": 1, "description": null}],
        "histories": [{"id": "h-3", "originalPrompt": "p", "optimizedPrompt": "o", "type": "userOptimize",
            "modelKey": "k", "templateId": "x", "timestamp": 4, "metadata": null}]}})"));

    const StoredData after = f_->stored();
    // api-3 sorts last by id. Its createdAt is 8,000, the clock, although the file gives 7.
    QCOMPARE(after.apiConfigs.back(), (ApiConfig {"api-3", "A", "K", "B", "M", true, 8'000}));
    // Sorted templates are builtin-t, t-3, user-t, so index 1 is t-3. Unlike an existing user
    // template, a new one keeps the file's isBuiltin true and createdAt 1; a null description
    // becomes "".
    QCOMPARE(after.templates[1],
        (PromptTemplate {"t-3", "T", "[]", "userOptimize", "", "User", "1.0.0", true, 99, 1}));
    // "h-3" sorts before "h-mid" because '3' comes before 'm'; a null metadata becomes "{}".
    QCOMPARE(
        after.histories.front(), (OptimizationHistory {"h-3", "p", "o", "userOptimize", "k", "x", 4, "{}"}));
}

void TestDataTransferRepository::selectionsFollowTheSettingsObject_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QStringList>("expected"); // api, user, system; "-" for none

    // Without a settings key the selections stay as init set them: api-1, user-t and none.
    QTest::newRow("empty data imports nothing") << QByteArray("{}") << QStringList {"api-1", "user-t", "-"};
    QTest::newRow("null settings") << QByteArray(R"({"settings": null})")
                                   << QStringList {"api-1", "user-t", "-"};
    // A null selectedApiConfigId clears that selection; the two keys left out keep user-t and
    // none.
    QTest::newRow("null clears, absent stays")
        << QByteArray(R"({"settings": {"selectedApiConfigId": null}})") << QStringList {"-", "user-t", "-"};
    // Both texts are stored although no template "u" or "s" exists, so a selection need not name a
    // stored record.
    QTest::newRow("texts are stored")
        << QByteArray(R"({"settings": {"selectedUserTemplateId": "u", "selectedSystemTemplateId": "s"}})")
        << QStringList {"api-1", "u", "s"};
}

void TestDataTransferRepository::selectionsFollowTheSettingsObject()
{
    QFETCH(QByteArray, data);
    QFETCH(QStringList, expected);
    const StoredData before = f_->stored();

    // The row's object is placed as the value of "data".
    QVERIFY(!f_->importFailure(R"({"version": 1, "data": )" + data + "}"));

    const StoredData after = f_->stored();
    // Shows a missing selection as "-" so that all three fit in one QStringList.
    const auto shown = [](const std::optional<QString> &id) { return id.value_or(QStringLiteral("-")); };
    QCOMPARE((QStringList {shown(after.selectedApiConfigId), shown(after.selectedUserTemplateId),
                 shown(after.selectedSystemTemplateId)}),
        expected);
    // Only the selections may change here; the rows of all three tables must stay as they were.
    QVERIFY(after.apiConfigs == before.apiConfigs && after.templates == before.templates
        && after.histories == before.histories);
}

// A text that cannot be decoded or parsed, or an object without "version" or "data", is an invalid
// file; a wrong type or a missing field anywhere else, including a top level that is not an
// object, fails the import.
void TestDataTransferRepository::rejectedFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Failure>("failure");

    // The string pieces are joined so that the raw bytes sit inside a quoted value; the JSON shape
    // stays intact and only the byte encoding can reject it.
    QTest::newRow("invalid UTF-8") << QByteArray(
        R"({"version": 1, "data": {"settings": {"selectedApiConfigId": "a)"
        "\xff\xfe"
        R"("}}})") << Failure::invalidFile;
    QTest::newRow("invalid JSON") << backupWith(",") << Failure::invalidFile;
    QTest::newRow("no version") << QByteArray(R"({"data": {"settings": {"selectedApiConfigId": "x"}}})")
                                << Failure::invalidFile;
    QTest::newRow("no data") << QByteArray(R"({"version": 1})") << Failure::invalidFile;
    QTest::newRow("top level not an object") << QByteArray("[1]") << Failure::importFailed;
    QTest::newRow("data not an object")
        << QByteArray(R"({"version": 1, "data": []})") << Failure::importFailed;
    QTest::newRow("version is text") << QByteArray(R"({"version": "1", "data": {}})")
                                     << Failure::importFailed;
    QTest::newRow("templates not a list") << backupWith(R"(, "templates": {})") << Failure::importFailed;
    QTest::newRow("record not an object") << backupWith(R"(, "histories": [3])") << Failure::importFailed;
    // The first record, h9, is complete and the second lacks timestamp; the whole import fails, so
    // h9 must not be stored either.
    QTest::newRow("last record lacks a key") << backupWith(
        R"(, "histories": [{"id": "h9", "originalPrompt": "p", "optimizedPrompt": "o",
               "type": "t", "modelKey": "m", "templateId": "x", "timestamp": 1},
               {"id": "h10", "originalPrompt": "p", "optimizedPrompt": "o", "type": "t", "modelKey": "m",
               "templateId": "x"}])") << Failure::importFailed;
    QTest::newRow("required key null")
        << backupWith(R"(, "histories": [{"id": null}])") << Failure::importFailed;
    // lastModified 1.5 is not a whole number.
    QTest::newRow("fractional time") << backupWith(
        R"(, "templates": [{"id": "t9", "name": "n", "content": "c", "templateType": "t",
               "lastModified": 1.5, "createdAt": 1}])")
                                     << Failure::importFailed;
    // A new template without createdAt fails, whereas a new API config without one takes the
    // clock.
    QTest::newRow("new template without creation time") << backupWith(
        R"(, "templates": [{"id": "t9", "name": "n", "content": "c", "templateType": "t",
               "lastModified": 1}])") << Failure::importFailed;
    // isEnabled must be a JSON boolean; the number 1 is rejected.
    QTest::newRow("enabled flag as number")
        << QByteArray(R"({"version": 1, "data": {"apiConfigs": [{"id": "a", "name": "N", "apiKey": "K",
               "baseUrl": "B", "modelId": "M", "isEnabled": 1}]}})")
        << Failure::importFailed;
    // Only the settings value is followed by "}", since the id "new-api" in apiConfigs is followed
    // by a comma; the replace therefore turns just the selection into the number 5.
    QTest::newRow("selection is a number")
        << backupWith("").replace("\"new-api\"}", "5}") << Failure::importFailed;
}

void TestDataTransferRepository::rejectedFileChangesNothing()
{
    QFETCH(QByteArray, text);
    QFETCH(Failure, failure);
    const StoredData before = f_->stored();

    const std::exception_ptr error = f_->importFailure(text);

    // The import must fail, and the type of the exception must match the row's kind; any other
    // std::exception fails the test with its message.
    QVERIFY(error);
    try {
        std::rethrow_exception(error);
    } catch (const BackupFormatError &) {
        QCOMPARE(failure, Failure::invalidFile);
    } catch (const BackupDataError &) {
        QCOMPARE(failure, Failure::importFailed);
    } catch (const std::exception &other) {
        QFAIL(other.what());
    }
    // Neither the valid parts of the records nor the selections may be written.
    QVERIFY(f_->stored() == before);
}

// The records are committed before the selections are stored, so a selection never names a record
// that is not there; a failed selection write is reported, never taken for success.
void TestDataTransferRepository::failedSelectionWriteKeepsTheRecordsAndSaysSo()
{
    const StoredData before = f_->stored();
    // Closing the settings box makes the selection write fail while the database stays writable.
    awaitTask(f_->settingsBox->close());

    // backupWith("") adds the API config new-api and selects it.
    const std::exception_ptr error = f_->importFailure(backupWith(""));

    QVERIFY(error);
    try {
        std::rethrow_exception(error);
    } catch (const AppException &failure) {
        QVERIFY2(
            failure.message().startsWith("The records were imported, but the selections could not be stored"),
            qPrintable(failure.message()));
    }
    const StoredData after = f_->stored();
    // The new record is stored (one more config), while the selection is still api-1.
    QCOMPARE(after.apiConfigs.size(), before.apiConfigs.size() + 1);
    QCOMPARE(after.selectedApiConfigId, before.selectedApiConfigId);
}

void TestDataTransferRepository::cancelledImportWritesNothing()
{
    const StoredData before = f_->stored();
    auto progress = std::make_shared<TransferProgress>();
    // Cancelled before the import starts, so the import must throw TransferCancelled and write
    // neither records nor selections.
    progress->cancel();

    const std::exception_ptr error = f_->importFailure(backupWith(""), progress);

    QVERIFY_THROWS_EXCEPTION(TransferCancelled, std::rethrow_exception(error));
    QVERIFY(f_->stored() == before);
}

// Export and import share one size limit: a backup that could not be restored is never written.
void TestDataTransferRepository::exportRefusesWhatAnImportWouldRefuse()
{
    // Size in bytes of an export under the default limit.
    const qint64 size = f_->exportText().size();
    const auto exportWithLimit = [this](qint64 limit) {
        // A second repository over the same database and settings, with {} in place of the clock
        // and the given size limit in bytes.
        return awaitTask(DataTransferRepository(f_->database, f_->settings, {}, limit).exportToJson());
    };
    // A limit equal to the export's size lets the export through, so the limit itself is allowed.
    QCOMPARE(exportWithLimit(size).size(), size);
    try {
        (void)exportWithLimit(size - 1);
        QFAIL("an export larger than the limit was written");
    } catch (const BackupTooLargeError &e) {
        // The message must name the limit in the terms an import uses.
        QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("MiB an import reads")), e.what());
    }
}

QTEST_GUILESS_MAIN(TestDataTransferRepository)
#include "tst_datatransferrepository.moc"

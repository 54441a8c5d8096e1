// The backup document: key order, indentation and the defaults of a sparse file.
#include "exportdata.h"

#include <QTest>

using namespace quorvel;

class TestExportData : public QObject {
    Q_OBJECT

private slots:
    void writesKeysInFormatOrderWithTwoSpaceIndent();
    void recordByRecordTextEqualsTheDocument();
    void sparseFileGetsDefaults();
    void recordsAndSelectionsSurviveARoundTrip();
};

// The records are built with their keys in reverse of the expected order, so the output only
// matches if toJson imposes the format's order. templates is never filled, so the check also
// requires an empty list to be written as [] and not left out.
void TestExportData::writesKeysInFormatOrderWithTwoSpaceIndent()
{
    ExportData data;
    data.exportedAt = 1700000000123;
    // Plain JSON objects sort their keys; the document must not.
    data.apiConfigs.push_back(nlohmann::json {{"createdAt", 5}, {"isEnabled", true}, {"modelId", "m"},
        {"baseUrl", "b"}, {"apiKey", "k"}, {"name", "n"}, {"id", "a"}});
    data.histories.push_back(
        nlohmann::json {{"metadata", "{}"}, {"timestamp", 9}, {"templateId", "t"}, {"modelKey", "m"},
            {"type", "userOptimize"}, {"optimizedPrompt", "o"}, {"originalPrompt", "p"}, {"id", "h"}});
    data.settings.set(QStringLiteral("selectedApiConfigId"), QStringLiteral("a"));
    // A selection cleared to nullopt must still be written, as an explicit null.
    data.settings.set(QStringLiteral("selectedUserTemplateId"), std::nullopt);
    data.settings.set(QStringLiteral("selectedSystemTemplateId"), QStringLiteral("s"));

    const std::string expected = R"({
  "version": 1,
  "appVersion": "1.0.0",
  "exportedAt": 1700000000123,
  "data": {
    "apiConfigs": [
      {
        "id": "a",
        "name": "n",
        "apiKey": "k",
        "baseUrl": "b",
        "modelId": "m",
        "isEnabled": true,
        "createdAt": 5
      }
    ],
    "templates": [],
    "histories": [
      {
        "id": "h",
        "originalPrompt": "p",
        "optimizedPrompt": "o",
        "type": "userOptimize",
        "modelKey": "m",
        "templateId": "t",
        "timestamp": 9,
        "metadata": "{}"
      }
    ],
    "settings": {
      "selectedApiConfigId": "a",
      "selectedUserTemplateId": null,
      "selectedSystemTemplateId": "s"
    }
  }
})";
    // dump(2) supplies the two-space indent. The raw string ends at the closing brace, so the
    // output must have no trailing newline.
    QCOMPARE(QString::fromStdString(data.toJson().dump(2)), QString::fromStdString(expected));
}

void TestExportData::recordByRecordTextEqualsTheDocument()
{
    ExportData data;
    data.exportedAt = 3;
    data.appVersion = QStringLiteral("x\"y");
    // Each record holds text that needs escaping (a newline; quotes in appVersion), a nested array
    // or a negative timestamp, so a streaming writer has to escape and format exactly as dump
    // does.
    for (int i = 0; i < 3; ++i) {
        data.apiConfigs.push_back(
            nlohmann::json {{"id", std::to_string(i)}, {"name", "a\nb"}, {"extra", {1, 2}}});
        data.histories.push_back(
            nlohmann::json {{"metadata", "{\"k\": [1]}"}, {"id", "h"}, {"timestamp", -i}});
    }
    data.settings.set(QStringLiteral("selectedApiConfigId"), std::nullopt);
    TransferProgress progress;

    // The span runs from 0.5 to 0.9 over 6 steps, the same count as the three configurations plus
    // three histories. After writing, progress must be at the span's end.
    const QByteArray text = ExportData::writeIndented(data, ProgressSpan(&progress, 0.5, 0.9, 6));

    QCOMPARE(text, QByteArray::fromStdString(data.toJson().dump(2)));
    QCOMPARE(progress.value(), 0.9);
    // An empty document with no progress target and zero steps must still produce the same text as
    // dump(2).
    QCOMPARE(ExportData::writeIndented(ExportData(), ProgressSpan(nullptr, 0, 1, 0)),
        QByteArray::fromStdString(ExportData().toJson().dump(2)));
}

void TestExportData::sparseFileGetsDefaults()
{
    const ExportData data
        = ExportData::fromJson(ExportData::parse(R"({"version": null, "data": {"settings": null}})"));
    QCOMPARE(data.version, qint64(1));
    QCOMPARE(data.appVersion, QStringLiteral("unknown"));
    QCOMPARE(data.exportedAt, qint64(0));
    QVERIFY(data.apiConfigs.empty() && data.templates.empty() && data.histories.empty());
    QVERIFY(data.settings.isEmpty());
}

void TestExportData::recordsAndSelectionsSurviveARoundTrip()
{
    ExportData data;
    data.version = 7;
    data.appVersion = QStringLiteral("2.0");
    data.exportedAt = 42;
    // A non-ASCII name checks that UTF-8 text survives dump and parse unchanged.
    data.templates.push_back(nlohmann::json {{"id", "t"}, {"name", "名前"}, {"isBuiltin", false}});
    // A selection set to null has to come back as a key that is present, unlike a key that was
    // never set; the last two checks separate the two.
    data.settings.set(QStringLiteral("selectedSystemTemplateId"), std::nullopt);

    const QByteArray text = QByteArray::fromStdString(data.toJson().dump(2));
    const ExportData read = ExportData::fromJson(ExportData::parse(text));
    QCOMPARE(read.version, qint64(7));
    QCOMPARE(read.appVersion, QStringLiteral("2.0"));
    QCOMPARE(read.exportedAt, qint64(42));
    QCOMPARE(read.templates, data.templates);
    QVERIFY(read.settings == data.settings);
    QVERIFY(read.settings.find(QStringLiteral("selectedSystemTemplateId")).has_value());
    QVERIFY(!read.settings.find(QStringLiteral("selectedApiConfigId")).has_value());
}

QTEST_GUILESS_MAIN(TestExportData)
#include "tst_exportdata.moc"

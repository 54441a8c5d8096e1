// The app value: conversions to and from rows, its JSON form, icon lookup, equality and hashing,
// and the launcher order of enabled apps. Runs with TZ=CST-8 so local times are fixed.
#include "aiappconfigmodel.h"

#include <nlohmann/json.hpp>
#include <QSet>
#include <QTest>

using namespace quorvel;

namespace {

// Builds a custom app with every other field fixed, so the JSON, equality and hash checks get the
// same input each time; only id, position and the enabled flag vary.
AIAppConfigModel custom(QString id, qint64 position, bool enabled = true)
{
    return {.id = std::move(id),
        .name = QStringLiteral("Mine"),
        .scheme = QStringLiteral("mine://"),
        .iconPath = QStringLiteral("assets/icon/placeholder.png"),
        .isEnabled = enabled,
        .position = position,
        .isBuiltin = false,
        .createdAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123)};
}

// Takes catalogue entry `index` from builtinAIApps() and uses that index as its position, so
// builtin(2) sits at position 2.
AIAppConfigModel builtin(int index, bool enabled = true)
{
    return AIAppConfigModel::fromBuiltin(builtinAIApps().at(index), enabled, index);
}

using FieldChange = void (*)(AIAppConfigModel &);
// Each entry changes exactly one field by the smallest step. The equality test runs once per
// entry, so a field that operator== ignores makes its row fail. A new field in the model needs an
// entry here.
const std::pair<const char *, FieldChange> fieldChanges[] {
    {"id", [](AIAppConfigModel &app) { app.id += 'x'; }},
    {"name", [](AIAppConfigModel &app) { app.name += 'x'; }},
    {"scheme", [](AIAppConfigModel &app) { app.scheme += 'x'; }},
    {"iconPath", [](AIAppConfigModel &app) { app.iconPath += 'x'; }},
    {"isEnabled", [](AIAppConfigModel &app) { app.isEnabled = !app.isEnabled; }},
    {"position", [](AIAppConfigModel &app) { app.position += 1; }},
    {"isBuiltin", [](AIAppConfigModel &app) { app.isBuiltin = !app.isBuiltin; }},
    {"createdAt", [](AIAppConfigModel &app) { app.createdAt = app.createdAt.addMSecs(1); }},
};

} // namespace

class TestAIAppConfigModel : public QObject {
    Q_OBJECT

private slots:
    void toJsonKeepsTheKeyOrderAndWritesLocalIsoTime()
    {
        // Kept as ordered_json so dump() keeps insertion order. The expected string checks both
        // the key order and the +08:00 offset that TZ=CST-8 gives.
        const nlohmann::ordered_json json = custom(QStringLiteral("a"), 3).toJson();
        QCOMPARE(QString::fromStdString(json.dump()),
            QStringLiteral(
                R"({"id":"a","name":"Mine","scheme":"mine://","iconPath":"assets/icon/placeholder.png",)"
                R"("isEnabled":true,"position":3,"isBuiltin":false,)"
                R"("createdAt":"2023-11-15T06:13:20.123+08:00"})"));
        // Parsing the written time back gives the same millisecond count, so the local ISO form
        // loses nothing, milliseconds included.
        const QDateTime parsed = QDateTime::fromString(
            QString::fromStdString(json["createdAt"].get<std::string>()), Qt::ISODateWithMs);
        QCOMPARE(parsed.toMSecsSinceEpoch(), 1'700'000'000'123);
    }

    void rowConversionsKeepEveryField()
    {
        const AIAppConfig row {.id = QStringLiteral("r"),
            .name = QStringLiteral("Row"),
            .scheme = QStringLiteral("row://"),
            .iconPath = QStringLiteral("assets/icon/placeholder.png"),
            .isEnabled = false,
            .position = 12,
            .isBuiltin = false,
            .createdAt = 1'650'000'000'999};
        const AIAppConfigModel app = AIAppConfigModel::fromRow(row);
        // fromRow turns the epoch milliseconds into a local time, not UTC.
        QCOMPARE(app.createdAt.timeSpec(), Qt::LocalTime);
        QCOMPARE(app.createdAt.toMSecsSinceEpoch(), row.createdAt);
        // Comparing the companions of the converted app and of the row checks every field at once.
        QVERIFY(app.toCompanion() == row.toCompanion());
    }

    void builtinAppsTakeTheirCatalogueEntry()
    {
        const AIAppConfigModel kimi = builtin(2, false);
        QCOMPARE(kimi.name, QStringLiteral("Kimi"));
        QCOMPARE(kimi.scheme, QStringLiteral("kimi://"));
        QCOMPARE(kimi.position, 2);
        QVERIFY(!kimi.isEnabled && kimi.isBuiltin);
        // The same index with a different enabled flag gives the same id, and the next index gives
        // another one.
        QCOMPARE(kimi.id, builtin(2).id); // derived from the name alone
        QVERIFY(kimi.id != builtin(3).id);
        QVERIFY(AIAppConfigModel::isBuiltinId(kimi.id));
        // A built-in app is stamped with the time of the call, so it is checked against now within
        // a minute.
        QVERIFY(qAbs(kimi.createdAt.msecsTo(QDateTime::currentDateTime())) < 60'000);
    }

    void actualIconPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isBuiltin");
        QTest::addColumn<QString>("expected");
        // Three cases. A built-in app whose name is in the catalogue takes the catalogue icon. A
        // built-in app with an unknown name keeps its own iconPath. A custom app keeps its own
        // path even when its name matches the catalogue.
        QTest::newRow("built-in from the catalogue")
            << "豆包" << true << QStringLiteral("assets/icon/icon_doubao.svg");
        QTest::newRow("built-in not in the catalogue")
            << "Gone" << true << QStringLiteral("assets/icon/own.png");
        QTest::newRow("custom with a catalogue name")
            << "豆包" << false << QStringLiteral("assets/icon/own.png");
    }

    void actualIconPath()
    {
        QFETCH(QString, name);
        QFETCH(bool, isBuiltin);
        QFETCH(QString, expected);
        AIAppConfigModel app = custom(QStringLiteral("x"), 0);
        app.name = name;
        app.isBuiltin = isBuiltin;
        app.iconPath = QStringLiteral("assets/icon/own.png");
        QCOMPARE(app.actualIconPath(), expected);
    }

    void equalityAndHashCoverEveryField_data()
    {
        QTest::addColumn<int>("field");
        for (int i = 0; i < int(std::size(fieldChanges)); ++i)
            QTest::newRow(fieldChanges[i].first) << i;
    }

    void equalityAndHashCoverEveryField()
    {
        QFETCH(int, field);
        const AIAppConfigModel base = custom(QStringLiteral("a"), 1);
        AIAppConfigModel other = base;
        QVERIFY(other == base);
        // Equal copies must hash alike, or a QSet could hold both.
        QCOMPARE(qHash(other), qHash(base));
        fieldChanges[field].second(other);
        QVERIFY(!(other == base));
        QCOMPARE(QSet<AIAppConfigModel>({base, other}).size(), 2);
    }

    void enabledAppsAreOrderedByPositionWithBuiltinAppsFirstOnTies()
    {
        // Enabled apps are sorted by position, and on a tie built-in apps come first. Position 0:
        // 通义千问 comes before c0, and "off" is dropped as disabled. Position 1: builtin(1) is
        // disabled, so c1 and c1b follow in their input order. Position 2: Kimi comes before c2.
        const QList<AIAppConfigModel> merged {builtin(0), builtin(1, false), builtin(2), custom("c0", 0),
            custom("c2", 2), custom("c1", 1), custom("off", 0, false), custom("c1b", 1)};
        QStringList ids;
        for (const AIAppConfigModel &app : enabledAppsInOrder(merged))
            ids << (app.isBuiltin ? app.name : app.id);
        QCOMPARE(ids, QStringList({"通义千问", "c0", "c1", "c1b", "Kimi", "c2"}));
    }
};

QTEST_GUILESS_MAIN(TestAIAppConfigModel)
#include "tst_aiappconfigmodel.moc"

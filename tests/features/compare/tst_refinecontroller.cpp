// Refining against a real local server: each refinement is a new version written from the
// original prompt, the latest version and the feedback; only saving stores, as one record that
// says where it came from.
#include "comparemessages.h"
#include "comparetesting.h"
#include "presentation/historydiff.h"
#include "refinecontroller.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace quorvel;
using namespace quorvel::testing;

// Each slot works on a fresh CompareFixture, which supplies the scripted local server, the use
// case the controller runs on, the stored source record and ways to read the stored histories.
// versions() and feedbacks() are parallel lists that begin with the source's optimized prompt and
// an empty feedback.
class TestRefineController : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row, so scripts, recorded
    // requests and stored records never carry over between cases.
    void init() { f_ = std::make_unique<CompareFixture>(); }
    void cleanup() { f_.reset(); }

    void refineTwiceThenSaveTheThirdVersion();
    void refineStartsFromTheChosenVersion_data();
    void refineStartsFromTheChosenVersion();
    void failuresKeepTheVersions_data();
    void failuresKeepTheVersions();
    void instructionInEitherLanguage_data();
    void instructionInEitherLanguage();
    void originOfMetadata_data();
    void originOfMetadata();

private:
    // Every test that refines starts here. begin hands the controller the source record's prompts,
    // type, id and template id, and the optimized prompt becomes version 0 with nothing refined
    // yet.
    [[nodiscard]] std::unique_ptr<RefineController> started() const
    {
        auto refine = std::make_unique<RefineController>(f_->useCase);
        const HistoryEntity &source = f_->source;
        refine->begin(source.originalPrompt(), source.optimizedPrompt(), source.type(), source.id(),
            source.templateId());
        return refine;
    }

    std::unique_ptr<CompareFixture> f_;
};

void TestRefineController::refineTwiceThenSaveTheThirdVersion()
{
    auto refine = started();
    QCOMPARE(refine->versions(), QStringList {f_->source.optimizedPrompt()});

    // The answer arrives in two pieces, and v2 below is their concatenation. The padded feedback "
    // shorter " is kept trimmed, as the feedbacks check shows.
    f_->server.enqueue(answer({"Write a ", "poem about the sea."}));
    refine->refine(QStringLiteral(" shorter "), QStringLiteral("cfg-1"), QStringLiteral("en"));
    // Refining is asynchronous, so QTRY_COMPARE spins the event loop until the new version is
    // appended.
    QTRY_COMPARE(refine->versions().size(), 2);
    // Drops the first script so the second request is answered by the one enqueued next.
    f_->server.clearScripts();
    // The script holds a backslash and an n where v3 expects a real line break, so the answer's
    // text is unescaped on its way to becoming a version.
    f_->server.enqueue(answer({"Write a poem about the sea.\\nGive two examples."}));
    refine->refine(QStringLiteral("add two examples"), QStringLiteral("cfg-1"), QStringLiteral("en"));
    QTRY_COMPARE(refine->versions().size(), 3);

    const QString v1 = f_->source.optimizedPrompt();
    const QString v2 = QStringLiteral("Write a poem about the sea.");
    const QString v3 = QStringLiteral("Write a poem about the sea.\nGive two examples.");
    QCOMPARE(refine->versions(), (QStringList {v1, v2, v3}));
    // Feedback i belongs to version i: the source has none, and each refinement's trimmed feedback
    // sits beside the version it produced.
    QCOMPARE(refine->feedbacks(), (QStringList {QString(), "shorter", "add two examples"}));
    // Each request: the instruction with the original prompt, the latest version and its feedback.
    QCOMPARE(f_->server.requests().size(), 2);
    // The second request must be built on v2, the latest version, not on v1. The expected list is
    // rebuilt from the same message builder as role and content pairs, to match the shape
    // messagesOf returns.
    const QList<ChatMessage> second = refinementMessages(
        QStringLiteral("en"), f_->source.originalPrompt(), v2, QStringLiteral("add two examples"));
    QList<QStringList> expected;
    for (const ChatMessage &message : second)
        expected.append({message.role, message.content});
    QCOMPARE(CompareFixture::messagesOf(f_->server.requests().last()), expected);
    QVERIFY(expected.last().last().contains(f_->source.originalPrompt()));
    QVERIFY(expected.last().last().contains(v2));

    // v1 against v3: what the two refinements changed.
    const QList<HistoryDiff::Segment> diff
        = HistoryDiff::segments(refine->versions()[0], refine->versions()[2]);
    // True when some diff segment of the given kind contains the text.
    const auto has = [&diff](HistoryDiff::Kind kind, const QString &text) {
        return std::any_of(diff.begin(), diff.end(), [&](const HistoryDiff::Segment &segment) {
            return segment.kind == kind && segment.text.contains(text);
        });
    };
    QVERIFY(has(HistoryDiff::Kind::Deleted, QStringLiteral("short")));
    QVERIFY(has(HistoryDiff::Kind::Inserted, QStringLiteral("examples")));
    QCOMPARE(f_->historyCount(), 1); // refining stores nothing

    // The spy is attached before saveVersion because saving is asynchronous and wait() needs the
    // signal still to come.
    QSignalSpy saved(refine.get(), &RefineController::saved);
    // Index 2 is v3, and saving it writes a new record instead of changing the source.
    refine->saveVersion(2);
    QVERIFY(saved.wait());

    QCOMPARE(f_->historyCount(), 2);
    const HistoryEntity record = f_->histories().first(); // the newest
    // The signal carries the saved version's index and the new record's id.
    QCOMPARE(saved.first().at(0).toInt(), 2);
    QCOMPARE(saved.first().at(1).toString(), record.id());
    QVERIFY(record.id() != f_->source.id());
    // The metadata names the source record and only the feedback that produced the saved version,
    // not the whole chain of feedbacks.
    QCOMPARE(record.metadata(), QStringLiteral(R"({"refinedFrom":"hist-1","feedback":"add two examples"})"));
    QCOMPARE(record.originalPrompt(), f_->source.originalPrompt());
    QCOMPARE(record.optimizedPrompt(), v3);
    // Type and template come from the source, while modelKey is the configuration id passed to the
    // last refine.
    QCOMPARE(record.type(), userTab);
    QCOMPARE(record.modelKey(), QStringLiteral("cfg-1"));
    QCOMPARE(record.templateId(), QStringLiteral("usr-1"));
}

// base is the version index the second refinement must build on. -1 picks the latest, and an index
// past the end (7 here, with two versions) also falls back to the latest, index 1.
void TestRefineController::refineStartsFromTheChosenVersion_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("base");

    QTest::newRow("the latest by default") << -1 << 1;
    QTest::newRow("an earlier version") << 0 << 0;
    QTest::newRow("out of range: the latest") << 7 << 1;
}

void TestRefineController::refineStartsFromTheChosenVersion()
{
    QFETCH(int, from);
    QFETCH(int, base);
    auto refine = started();
    f_->server.enqueue(answer({"Write a poem about the sea."}));
    refine->refine(QStringLiteral("shorter"), QStringLiteral("cfg-1"), QStringLiteral("en"));
    QTRY_COMPARE(refine->versions().size(), 2);
    f_->server.clearScripts();
    f_->server.enqueue(answer({"Write a long poem about the sea."}));

    // The optional fourth argument chooses the version to refine from.
    refine->refine(QStringLiteral("longer"), QStringLiteral("cfg-1"), QStringLiteral("en"), from);

    // Whatever the base, the new version is appended at the end and nothing after the base is
    // dropped, so every row ends with three versions.
    QTRY_COMPARE(refine->versions().size(), 3);
    QCOMPARE(refine->versions().last(), QStringLiteral("Write a long poem about the sea."));
    QCOMPARE(refine->feedbacks().last(), QStringLiteral("longer"));
    const QList<ChatMessage> sent = refinementMessages(QStringLiteral("en"), f_->source.originalPrompt(),
        refine->versions()[base], QStringLiteral("longer"));
    // Only the last message, the user one holding the base version, tells which base was used.
    QCOMPARE(CompareFixture::messagesOf(f_->server.requests().last()).last().last(), sent.last().content);
}

// requests is how many calls reach the server: the input checks fail before any request, while the
// 401 row fails only after one.
void TestRefineController::failuresKeepTheVersions_data()
{
    QTest::addColumn<QString>("feedback");
    QTest::addColumn<QString>("configId");
    QTest::addColumn<bool>("unauthorized");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("requests");

    QTest::newRow("blank feedback") << " "
                                    << "cfg-1" << false << "Feedback is empty" << 0;
    QTest::newRow("no configuration") << "shorter"
                                      << "" << false << "No API config selected" << 0;
    QTest::newRow("deleted configuration")
        << "shorter"
        << "gone" << false << "Exception: API configuration not found" << 0;
    QTest::newRow("401") << "shorter"
                         << "cfg-1" << true << "HTTP 401 Unauthorized" << 1;
}

void TestRefineController::failuresKeepTheVersions()
{
    QFETCH(QString, feedback);
    QFETCH(QString, configId);
    QFETCH(bool, unauthorized);
    QFETCH(QString, message);
    QFETCH(int, requests);
    // The script is queued before the controller starts. In the rows that fail early its answer is
    // never requested, which the request count proves.
    f_->server.enqueue(unauthorized ? testing::unauthorized() : answer({"never used"}));
    auto refine = started();

    refine->refine(feedback, configId, QStringLiteral("en"));

    // Failures show only through the draft's status and message, and the version list stays at the
    // source alone.
    QTRY_COMPARE(refine->draft()->status(), OptimizationStatus::Error);
    QVERIFY2(refine->draft()->errorMessage().contains(message), qPrintable(refine->draft()->errorMessage()));
    QCOMPARE(refine->versions(), QStringList {f_->source.optimizedPrompt()});
    QCOMPARE(f_->server.requests().size(), requests);
}

// marker is how the user message must begin. A code other than zh or en, de here, gets the English
// text.
void TestRefineController::instructionInEitherLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("marker");

    QTest::newRow("Chinese") << "zh" << QStringLiteral("原始提示词：");
    QTest::newRow("English") << "en" << QStringLiteral("Original prompt:");
    QTest::newRow("other languages get English") << "de" << QStringLiteral("Original prompt:");
}

void TestRefineController::instructionInEitherLanguage()
{
    QFETCH(QString, language);
    QFETCH(QString, marker);
    // Placeholders typed by the user are text, not placeholders.
    const QList<ChatMessage> messages = refinementMessages(language, QStringLiteral("orig {{feedback}}"),
        QStringLiteral("cur"), QStringLiteral("fb {{currentPrompt}}"));

    // One system message with the instruction, then one user message carrying the three texts.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[0].role, QStringLiteral("system"));
    QCOMPARE(messages[1].role, QStringLiteral("user"));
    const QString &user = messages[1].content;
    QVERIFY(user.startsWith(marker));
    QVERIFY(user.contains(QStringLiteral("orig {{feedback}}")));
    QVERIFY(user.contains(QStringLiteral("fb {{currentPrompt}}")));
    // The current prompt stands on a line of its own.
    QVERIFY(user.contains(QStringLiteral("\ncur\n")));
    QVERIFY(!messages[0].content.contains(QStringLiteral("{{")));
}

// Both fields come back empty for metadata that is not a refinement's, is not JSON or has fields
// of the wrong type, so refinementOrigin is expected to return rather than throw on them. The
// first row checks that quotes in the feedback survive refinementMetadata and back.
void TestRefineController::originOfMetadata_data()
{
    QTest::addColumn<QString>("metadata");
    QTest::addColumn<QString>("refinedFrom");
    QTest::addColumn<QString>("feedback");

    QTest::newRow("written by a refinement") << refinementMetadata("h-1", "shorter \"now\"") << "h-1"
                                             << "shorter \"now\"";
    QTest::newRow("source never stored") << refinementMetadata("", "x") << ""
                                         << "x";
    QTest::newRow("an optimization's own") << "{}"
                                           << ""
                                           << "";
    QTest::newRow("not JSON") << "{"
                              << ""
                              << "";
    QTest::newRow("wrong types") << R"({"refinedFrom":1,"feedback":[]})"
                                 << ""
                                 << "";
}

void TestRefineController::originOfMetadata()
{
    QFETCH(QString, metadata);
    QFETCH(QString, refinedFrom);
    QFETCH(QString, feedback);
    const RefinementOrigin origin = refinementOrigin(metadata);
    QCOMPARE(origin.refinedFrom, refinedFrom);
    QCOMPARE(origin.feedback, feedback);
}

QTEST_GUILESS_MAIN(TestRefineController)
#include "tst_refinecontroller.moc"

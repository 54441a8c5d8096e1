// What the history detail shows of a refined version's origin, read from the record's metadata.
#include "presentation/historydetailcontroller.h"

#include <QTest>

using namespace quorvel;

class TestRefinementOrigin : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows show the rule. A record counts as refined exactly when feedback is a JSON string,
    // even an empty one, and refinedFrom is read only when it is a string. Empty, unparsable or
    // non-object metadata yields no origin at all.
    void readsTheMetadata_data()
    {
        QTest::addColumn<QString>("metadata");
        QTest::addColumn<bool>("refined");
        QTest::addColumn<QString>("refinedFrom");
        QTest::addColumn<QString>("feedback");
        QTest::newRow("refined") << R"({"refinedFrom":"h-1","feedback":"shorter"})" << true << "h-1"
                                 << "shorter";
        QTest::newRow("source never stored") << R"({"feedback":"shorter"})" << true << ""
                                             << "shorter";
        QTest::newRow("empty feedback") << R"({"feedback":""})" << true << ""
                                        << "";
        QTest::newRow("no feedback") << R"({"refinedFrom":"h-1"})" << false << ""
                                     << "";
        QTest::newRow("feedback not text") << R"({"feedback":3})" << false << ""
                                           << "";
        // A non-string source is dropped, while the string feedback still marks the record as
        // refined.
        QTest::newRow("source not text") << R"({"refinedFrom":7,"feedback":"x"})" << true << ""
                                         << "x";
        QTest::newRow("plain run") << "" << false << ""
                                   << "";
        QTest::newRow("not json") << "{feedback" << false << ""
                                  << "";
        // A JSON array holding the word feedback is not an object, so nothing is read from it.
        QTest::newRow("array") << R"(["feedback"])" << false << ""
                               << "";
    }

    void readsTheMetadata()
    {
        QFETCH(QString, metadata);
        const RefinementOrigin origin = RefinementOrigin::fromMetadata(metadata);
        // QTEST compares each field with the data column of the same name.
        QTEST(origin.refined, "refined");
        QTEST(origin.refinedFrom, "refinedFrom");
        QTEST(origin.feedback, "feedback");
    }
};

QTEST_MAIN(TestRefinementOrigin)
#include "tst_refinementorigin.moc"

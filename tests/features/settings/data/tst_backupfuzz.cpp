// Random and mutated backup texts: an import ends in success or one of the two failure kinds, and a
// failed one leaves the database and the selections untouched.
#include "datatransfertesting.h"

#include <QRandomGenerator>
#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// A complete backup with one record in each of the three lists and a settings object; most rounds
// mutate this text, so the inputs stay close to a valid file.
const QByteArray seedBackup = R"({"version": 1, "appVersion": "1.0.0", "exportedAt": 5, "data": {
  "apiConfigs": [{"id": "api-1", "name": "N", "apiKey": "K", "baseUrl": "B", "modelId": "M", "isEnabled": true, "createdAt": 3}],
  "templates": [{"id": "t-1", "name": "T", "content": "[]", "templateType": "userOptimize", "description": "d",
                 "author": "a", "version": "1", "isBuiltin": false, "lastModified": 2, "createdAt": 1}],
  "histories": [{"id": "h-1", "originalPrompt": "提示", "optimizedPrompt": "o", "type": "userOptimize",
                 "modelKey": "m", "templateId": "t-1", "timestamp": 9, "metadata": "{}"}],
  "settings": {"selectedApiConfigId": "api-1", "selectedUserTemplateId": null}}})";

// Pieces that change a value's type or the structure when spliced in.
const QList<QByteArray> tokens {"null", "true", "0", "-1", "1.5", "1e400", "18446744073709551616", "\"\"",
    "\"x\"", "[]", "{}", "[{}]", ",", ":", "{", "}", "[", "]", "\"", "\\u0000", "\\ud800", "\xc3\x28", "\xff",
    "\"version\"", "\"data\"", "\"settings\"", "\"id\""};

// Applies one to four random edits to a copy of the text, each at a random position; the loop
// stops early once the text is empty, since no position can be chosen in it.
QByteArray mutate(QByteArray text, QRandomGenerator &random)
{
    const int edits = 1 + int(random.bounded(4));
    for (int e = 0; e < edits && !text.isEmpty(); ++e) {
        const auto at = qsizetype(random.bounded(quint32(text.size())));
        // Picks one of five edits with equal chance; the value 4 falls to the default branch.
        switch (random.bounded(5)) {
        case 0: // flip a byte
            text[at] = char(random.bounded(256));
            break;
        case 1: // cut the tail
            text.truncate(at);
            break;
        case 2: // drop a stretch
            // Removes 1 to 16 bytes from at onward; when fewer bytes remain, QByteArray::remove
            // cuts the text at at.
            text.remove(at, qsizetype(random.bounded(16)) + 1);
            break;
        case 3: // splice a token
            text.insert(at, tokens[qsizetype(random.bounded(quint32(tokens.size())))]);
            break;
        default: { // replace a value after a colon with a token
            // Looks for the first colon at or after at; without one this edit changes nothing.
            const qsizetype colon = text.indexOf(':', at);
            if (colon >= 0) {
                qsizetype end = colon + 1;
                // The value runs to the next comma or closing brace, or to the end. Example: in
                // "a": 5, "b" the colon is at index 3, end stops at the comma at 6, and the two
                // bytes " 5" are replaced. For a nested value only the part up to its first comma
                // or brace is replaced.
                while (end < text.size() && text[end] != ',' && text[end] != '}')
                    ++end;
                text.replace(
                    colon + 1, end - colon - 1, tokens[qsizetype(random.bounded(quint32(tokens.size())))]);
            }
        }
        }
    }
    return text;
}

QByteArray randomBytes(QRandomGenerator &random)
{
    // bounded(64) gives 0 to 63, so the text can also be empty.
    QByteArray bytes(qsizetype(random.bounded(64)), '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

} // namespace

class TestBackupFuzz : public QObject {
    Q_OBJECT

private slots:
    void everyInputEndsInAKnownOutcome();
    void deepNestingNeitherCrashesNorHangs();

private:
    // other stands for any exception that is neither of the two backup error kinds.
    enum class Outcome { imported, invalidFile, importFailed, other };

    // A null exception_ptr means the import returned normally; otherwise the exception is rethrown
    // so that its type can be matched by the catch clauses.
    static Outcome outcomeOf(const std::exception_ptr &error)
    {
        if (!error)
            return Outcome::imported;
        try {
            std::rethrow_exception(error);
        } catch (const BackupFormatError &) {
            return Outcome::invalidFile;
        } catch (const BackupDataError &) {
            return Outcome::importFailed;
        } catch (...) {
            return Outcome::other;
        }
    }
};

void TestBackupFuzz::everyInputEndsInAKnownOutcome()
{
    TransferFixture f;
    // A fixed seed makes the 1500 inputs the same on every run, so a failing input repeats.
    QRandomGenerator random(20240611);
    int counts[4] = {};
    for (int round = 0; round < 1500; ++round) {
        // About one round in ten uses raw random bytes; the others use a mutated seed backup.
        const QByteArray text = random.bounded(10) == 0 ? randomBytes(random) : mutate(seedBackup, random);
        // The fixture is shared by all rounds, so successful imports pile up; each failed round is
        // compared with the state just before it.
        const StoredData before = f.stored();
        const Outcome outcome = outcomeOf(f.importFailure(text));
        // The four Outcome values are 0 to 3 and index counts directly.
        ++counts[int(outcome)];
        // The input is percent-encoded so that every byte, printable or not, shows in the failure
        // message.
        if (outcome == Outcome::other)
            QFAIL(qPrintable(QStringLiteral("unexpected failure kind for: ")
                + QString::fromLatin1(text.toPercentEncoding())));
        // Only a failed import must leave data and selections unchanged; a successful one may
        // change them.
        if (outcome != Outcome::imported && !(f.stored() == before))
            QFAIL(qPrintable(QStringLiteral("a failed import changed data: ")
                + QString::fromLatin1(text.toPercentEncoding())));
    }
    // The mutations reach every outcome, so the loop tests more than the parser.
    QVERIFY(counts[int(Outcome::imported)] > 0);
    // With only a parse check, no mutated input would count as imported or as importFailed, so
    // these counts show that inputs also reach the later checks.
    QVERIFY(counts[int(Outcome::invalidFile)] > 0);
    QVERIFY(counts[int(Outcome::importFailed)] > 0);
}

void TestBackupFuzz::deepNestingNeitherCrashesNorHangs()
{
    TransferFixture f;
    const int depth = 200'000;
    // Balanced nesting: 200,000 '[' followed by 200,000 ']'.
    const QByteArray nested = QByteArray(depth, '[') + QByteArray(depth, ']');
    // A well-formed but deeply nested list as the whole file fails the import, the same kind of
    // failure as any other top level that is not an object; the next two calls place the same
    // nesting in a record's id and in a settings value.
    QCOMPARE(outcomeOf(f.importFailure(nested)), Outcome::importFailed);
    QCOMPARE(outcomeOf(f.importFailure(R"({"version": 1, "data": {"histories": [{"id": )" + nested + "}]}}")),
        Outcome::importFailed);
    QCOMPARE(outcomeOf(f.importFailure(R"({"version": 1, "data": {"settings": {"x": )" + nested + "}}}")),
        Outcome::importFailed);
    // Unclosed brackets are not valid JSON, so this one is an invalid file.
    QCOMPARE(outcomeOf(f.importFailure(QByteArray(depth, '['))), Outcome::invalidFile);
}

QTEST_GUILESS_MAIN(TestBackupFuzz)
#include "tst_backupfuzz.moc"

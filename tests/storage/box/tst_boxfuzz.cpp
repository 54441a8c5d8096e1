// The box opener is a parser of outside input: random and mutated logs never crash or hang it;
// it opens them (cutting a damaged tail) or fails with BoxError, and what it opened opens again unchanged.
#include "boxtestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <random>

using namespace quorvel;
using namespace quorvel::test;

class TestBoxFuzz : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::mt19937 random_ {20240611u}; // fixed: every run feeds the same inputs
    QByteArray validLog_;
    int opened_ = 0;
    int rejected_ = 0;
    std::unique_ptr<RecoveryCounter> recoveries_;

    quint32 below(quint32 bound) { return std::uniform_int_distribution<quint32>(0, bound - 1)(random_); }

    QByteArray randomBytes(int size)
    {
        QByteArray bytes(size, '\0');
        for (char &byte : bytes)
            byte = char(below(256));
        return bytes;
    }

    /// Opens `content` as a box log; checks the outcome and that a second opening agrees with the first.
    void feed(const QByteArray &content)
    {
        const QString log = dir_.filePath(QStringLiteral("fuzz.tessil"));
        QVERIFY(writeFile(log, content));
        BoxStore store;
        store.init(dir_.path());
        std::shared_ptr<Box> box;
        try {
            box = awaitTask(store.openBox(QStringLiteral("fuzz")));
        } catch (const BoxError &) {
            ++rejected_;
            QCOMPARE(readFile(log), content); // a rejected log is left alone
            return;
        }
        ++opened_;
        const QByteArray kept = readFile(log);
        QVERIFY(content.startsWith(kept));
        QList<BoxKey> keys = box->keys();
        std::vector<std::optional<BoxValue>> values;
        for (const BoxKey &key : keys)
            values.push_back(box->get(key));
        awaitTask(box->close());

        const int recoveriesBefore = recoveries_->count();
        BoxStore again;
        again.init(dir_.path());
        auto reopened = awaitTask(again.openBox(QStringLiteral("fuzz")));
        QCOMPARE(recoveries_->count(), recoveriesBefore);
        QCOMPARE(readFile(log), kept);
        QCOMPARE(reopened->keys(), keys);
        for (int i = 0; i < keys.size(); ++i) {
            // NaN never equals itself; compare the stored bytes' meaning by index and equality otherwise.
            const auto value = reopened->get(keys[i]);
            const bool nan
                = value && std::holds_alternative<double>(*value) && std::isnan(std::get<double>(*value));
            QVERIFY(nan || value == values[size_t(i)]);
        }
        awaitTask(reopened->close());
    }

    /// A frame whose checksum is right but whose content is random or mutated, to reach the decoder.
    QByteArray checksummedJunk()
    {
        QByteArray content;
        switch (below(4)) {
        case 0:
            content = randomBytes(int(below(40)));
            break;
        case 1: // a text key whose length runs past the frame
            content = QByteArray("\x01") + char(below(256)) + randomBytes(int(below(8)));
            break;
        case 2: // a valid key and a random value type and payload
            content = QByteArray("\x01\x01k") + char(below(16)) + randomBytes(int(below(12)));
            break;
        default: // a text value whose byte count runs past the frame
            content = QByteArray("\x00\x01\x00\x00\x00\x04", 6) + le32(below(0xFFFFFFFFu))
                + randomBytes(int(below(6)));
            break;
        }
        return handFrame(content);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        recoveries_ = std::make_unique<RecoveryCounter>();

        // A real log of every value type, integer and text keys, deletions.
        BoxStore store;
        store.init(dir_.path());
        auto box = awaitTask(store.openBox(QStringLiteral("seed")));
        for (int i = 0; i < 40; ++i) {
            const BoxKey key
                = i % 3 ? BoxKey(QStringLiteral("key %1 键").arg(i % 11)) : BoxKey(quint32(i % 5));
            const BoxValue values[] = {BoxValue(), BoxValue(qint64(i) * 1000003), BoxValue(i / 7.0),
                BoxValue(i % 2 == 0), BoxValue(QStringLiteral("value %1 值").arg(i))};
            awaitTask(box->put(key, values[i % 5]));
            if (i % 9 == 8)
                awaitTask(box->remove(key));
        }
        awaitTask(box->close());
        validLog_ = readFile(dir_.filePath(QStringLiteral("seed.tessil")));
        QVERIFY(validLog_.size() > 500);
    }

    void cleanupTestCase()
    {
        const int recoveries = recoveries_->count();
        recoveries_.reset();
        qInfo("opened %d, rejected %d, recovered %d", opened_, rejected_, recoveries);
        QVERIFY(opened_ > 0);
        QVERIFY(rejected_ > 0);
        QVERIFY(recoveries > 0);
    }

    void randomFiles()
    {
        for (int i = 0; i < 300; ++i) {
            feed(randomBytes(int(below(i < 100 ? 16 : 600))));
            if (QTest::currentTestFailed())
                return;
        }
    }

    void mutatedLogs()
    {
        for (int i = 0; i < 800; ++i) {
            QByteArray content = validLog_;
            const int mutations = 1 + int(below(4));
            for (int m = 0; m < mutations && !content.isEmpty(); ++m) {
                const auto at = int(below(quint32(content.size())));
                switch (below(6)) {
                case 0:
                    content[at] = char(content[at] ^ char(1u << below(8)));
                    break;
                case 1:
                    content.truncate(at);
                    break;
                case 2:
                    content.insert(at, randomBytes(1 + int(below(12))));
                    break;
                case 3:
                    content.remove(at, 1 + int(below(12)));
                    break;
                case 4: // a random length field somewhere
                    content.replace(at, 4, le32(below(0xFFFFFFFFu)));
                    break;
                default:
                    content.insert(at, content.mid(int(below(quint32(content.size()))), int(below(64))));
                    break;
                }
            }
            feed(content);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void checksummedJunkFrames()
    {
        for (int i = 0; i < 400; ++i) {
            const int cut = int(below(quint32(validLog_.size())));
            feed(validLog_.left(i % 2 ? validLog_.size() : cut) + checksummedJunk()
                + (i % 3 ? QByteArray() : validLog_));
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_GUILESS_MAIN(TestBoxFuzz)
#include "tst_boxfuzz.moc"

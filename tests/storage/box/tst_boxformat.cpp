// The box file format: frame bytes, reopening, damaged tails and the compaction-file restore.
#include "boxtestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <cstring>

using namespace quorvel;
using namespace quorvel::test;

// Needed so BoxKey and BoxValue can be used as data-driven columns in QTest tables.
Q_DECLARE_METATYPE(quorvel::BoxKey)
Q_DECLARE_METATYPE(quorvel::BoxValue)

namespace {

// Builds the text-key bytes these expectations use: a 0x01 marker, one length byte, then the UTF-8
// bytes. For example, textKey("n") is 01 01 6e. The size must fit in one byte, which matches the
// 255-byte limit tested below.
QByteArray textKey(const QByteArray &utf8)
{
    return QByteArray(1, '\x01') + char(utf8.size()) + utf8;
}

// Gives the little-endian IEEE bytes of value; memcpy copies the bit pattern without breaking
// aliasing rules. For example, 2.5 becomes 00 00 00 00 00 00 04 40.
QByteArray doubleBytes(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian(bits, bytes.data());
    return bytes;
}

} // namespace

class TestBoxFormat : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<BoxStore> store_;

    QString logPath(const QString &name = QStringLiteral("app_settings_ui")) const
    {
        return dir_->filePath(name + QStringLiteral(".tessil"));
    }

    /// A fresh store on the same directory, as after a restart.
    std::shared_ptr<Box> reopen(const QString &name = QStringLiteral("app_settings_ui"))
    {
        return reopenBox(store_, name);
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        store_ = std::make_unique<BoxStore>();
        store_->init(dir_->path() + QStringLiteral("/")); // one trailing separator is dropped
    }

    void cleanup()
    {
        store_.reset();
        dir_.reset();
    }

    // The 29 bytes are: a 4-byte length, 12 bytes for the key (marker, length byte and ten
    // characters), 1 type byte, a 4-byte text length, 4 bytes of text and a 4-byte checksum. So
    // the length field counts the whole frame, including itself.
    void themeModeDarkIsOneFrameOf29Bytes()
    {
        auto box = openBox(*store_, QStringLiteral("app_settings_ui"));
        awaitTask(box->put(QStringLiteral("theme_mode"), QStringLiteral("dark")));

        const QByteArray expected = le32(29) + textKey("theme_mode") + '\x04' + le32(4) + "dark"
            + QByteArray::fromHex("122734fa"); // zlib crc32 over bytes 0..24
        QCOMPARE(readFile(logPath()).toHex(), expected.toHex());
    }

    void valueFrames_data()
    {
        QTest::addColumn<BoxKey>("key");
        QTest::addColumn<BoxValue>("value");
        QTest::addColumn<QByteArray>("keyAndValue");

        const BoxKey flag = QStringLiteral("hasSeenOnboarding");
        const QByteArray flagKey = textKey("hasSeenOnboarding");
        // Booleans are tag 3 followed by one byte.
        QTest::newRow("true") << flag << BoxValue(true) << flagKey + QByteArray("\x03\x01", 2);
        QTest::newRow("false") << flag << BoxValue(false) << flagKey + QByteArray("\x03\x00", 2);
        // Integers are stored as tag 1 followed by the double of their value, not as integer
        // bytes.
        QTest::newRow("millisecond time")
            << BoxKey(QStringLiteral("ignore_timestamp")) << BoxValue(qint64(1718000000123))
            << textKey("ignore_timestamp") + '\x01' + doubleBytes(1718000000123.0);
        QTest::newRow("negative integer") << BoxKey(QStringLiteral("n")) << BoxValue(qint64(-42))
                                          << textKey("n") + '\x01' + doubleBytes(-42.0);
        QTest::newRow("double") << BoxKey(QStringLiteral("d")) << BoxValue(2.5)
                                << textKey("d") + '\x02' + doubleBytes(2.5);
        // A null value is the tag byte alone.
        QTest::newRow("null") << BoxKey(QStringLiteral("z")) << BoxValue() << textKey("z") + '\x00';
        QTest::newRow("empty text") << BoxKey(QStringLiteral("t")) << BoxValue(QString())
                                    << textKey("t") + '\x04' + le32(0);
        QTest::newRow("chinese text") << BoxKey(QStringLiteral("t")) << BoxValue(QStringLiteral("深色"))
                                      << textKey("t") + '\x04' + le32(6) + QStringLiteral("深色").toUtf8();
        QTest::newRow("chinese key") << BoxKey(QStringLiteral("键")) << BoxValue(true)
                                     << textKey(QStringLiteral("键").toUtf8()) + QByteArray("\x03\x01", 2);
        // An integer key is marker 0 and four little-endian bytes, with no length byte.
        QTest::newRow("integer key") << BoxKey(quint32(0xA1B2C3D4)) << BoxValue(false)
                                     << QByteArray(1, '\x00') + le32(0xA1B2C3D4) + QByteArray("\x03\x00", 2);
        // An empty text key still has its marker and a zero length byte.
        QTest::newRow("empty text key")
            << BoxKey(QString()) << BoxValue(true) << QByteArray("\x01\x00\x03\x01", 4);
    }

    void valueFrames()
    {
        QFETCH(BoxKey, key);
        QFETCH(BoxValue, value);
        QFETCH(QByteArray, keyAndValue);

        auto box = openBox(*store_, QStringLiteral("app_settings_ui"));
        awaitTask(box->put(key, value));
        // handFrame wraps the key-and-value bytes into a whole frame, and that frame must be the
        // entire log.
        QCOMPARE(readFile(logPath()).toHex(), handFrame(keyAndValue).toHex());

        box = reopen();
        // Reading the value back after reopening shows that the decoder accepts each row's bytes.
        QVERIFY(box->get(key) == value);
        QCOMPARE(box->length(), 1);
    }

    void integersComeBackAsTheirDoubles()
    {
        auto box = openBox(*store_, QStringLiteral("app_settings_ui"));
        // 2^53 + 1 has no exact double, so converting it rounds to 2^53. Because integers go to
        // disk as doubles, even the in-memory read already returns 2^53.
        const qint64 beyondDouble = (qint64(1) << 53) + 1;
        awaitTask(box->put(QStringLiteral("big"), beyondDouble));
        QCOMPARE(box->getInt(QStringLiteral("big"), 0), qint64(1) << 53); // memory reads what the file holds
        QCOMPARE(reopen()->getInt(QStringLiteral("big"), 0), qint64(1) << 53);
    }

    void deletionFrameRemovesTheKeyAfterReopen()
    {
        auto box = openBox(*store_, QStringLiteral("app_settings_ui"));
        const QString key = QStringLiteral("selected_api_config_id");
        awaitTask(box->put(key, QStringLiteral("cfg-1")));
        const QByteArray putFrame = readFile(logPath());
        awaitTask(box->remove(key));
        QVERIFY(!box->containsKey(key));

        // Removal appends a frame holding only the key, with no type byte.
        QCOMPARE(readFile(logPath()).toHex(), (putFrame + handFrame(textKey(key.toUtf8()))).toHex());
        box = reopen();
        QVERIFY(!box->containsKey(key));
        QCOMPARE(box->length(), 0);
        // The dead count is rebuilt when the log is read on opening, so it is one here, not zero.
        QCOMPARE(box->deadFrameCount(), 1);

        // Deleting an absent key writes nothing.
        const qint64 size = QFileInfo(logPath()).size();
        awaitTask(box->remove(key));
        QCOMPARE(QFileInfo(logPath()).size(), size);
    }

    void damagedTailIsCutOff_data()
    {
        QTest::addColumn<QByteArray>("tail");
        // A complete frame for locale = "en"; the damaged rows cut or alter it.
        const QByteArray last = handFrame(textKey("locale") + '\x04' + le32(2) + "en");
        QByteArray badChecksum = last;
        // XOR with 0x5a changes the checksum's last byte, so it no longer matches.
        badChecksum[badChecksum.size() - 1] = char(badChecksum.back() ^ 0x5a);
        QByteArray flippedValue = last;
        // Index size - 5 sits just before the 4-byte checksum, on the last byte of "en", so the
        // checksum no longer matches the content.
        flippedValue[last.size() - 5] = 'x';

        QTest::newRow("torn last frame") << last.left(last.size() - 3);
        QTest::newRow("only half a length field") << last.left(2);
        QTest::newRow("bad checksum") << badChecksum;
        QTest::newRow("changed value byte") << flippedValue;
        // Going by the 29-byte frame above, the length covers itself and the 4-byte checksum, so
        // any value under 8 cannot describe a frame.
        QTest::newRow("length under 8") << le32(7) + QByteArray(12, 'a');
        QTest::newRow("length 0") << le32(0) + QByteArray(12, 'a');
        // Claims 4000 bytes, but the whole tail is only 44 bytes long.
        QTest::newRow("length past the end") << le32(4000) + QByteArray(40, 'a');
        // Cutting starts at the first bad frame, so the intact frame after it is dropped too, and
        // the log must end up equal to good.
        QTest::newRow("damage before a good frame") << badChecksum + last;
    }

    void damagedTailIsCutOff()
    {
        QFETCH(QByteArray, tail);
        auto box = openBox(*store_, QStringLiteral("app_settings_ui"));
        awaitTask(box->put(QStringLiteral("theme_mode"), QStringLiteral("dark")));
        awaitTask(box->put(QStringLiteral("locale"), QStringLiteral("zh")));
        // The box is closed first, so the file is changed with no box open on it.
        awaitTask(box->close());
        const QByteArray good = readFile(logPath());
        QVERIFY(writeFile(logPath(), good + tail));

        // ignoreMessage also fails the test if the warning never comes, so every row must trigger
        // recovery.
        QTest::ignoreMessage(QtWarningMsg, "Recovering corrupted box.");
        box = reopen();
        QCOMPARE(box->getString(QStringLiteral("theme_mode"), {}), QStringLiteral("dark"));
        QCOMPARE(box->getString(QStringLiteral("locale"), {}), QStringLiteral("zh"));
        // Repair truncates the file back to exactly the intact frames.
        QCOMPARE(readFile(logPath()).toHex(), good.toHex());

        // The next write goes where the damage was.
        awaitTask(box->put(QStringLiteral("locale"), QStringLiteral("en")));
        // Set after the write, so only the reopening is held to no warnings, which shows the log
        // is whole again.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QCOMPARE(reopen()->getString(QStringLiteral("locale"), {}), QStringLiteral("en"));
    }

    void intactLogOpensSilently()
    {
        auto box = openBox(*store_, QStringLiteral("app_settings_ui"));
        awaitTask(box->put(QStringLiteral("locale"), QStringLiteral("en")));
        // Any warning during the reopening fails the test, because an intact log needs no
        // recovery.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        QCOMPARE(reopen()->getString(QStringLiteral("locale"), {}), QStringLiteral("en"));
    }

    void compactionFileAtOpening_data()
    {
        QTest::addColumn<bool>("haveLog");
        QTest::addColumn<bool>("haveCompaction");
        QTest::addColumn<QString>("expectedLocale"); // empty: no value
        // With only box.tessilc present, opening restores it as the log.
        QTest::newRow("only the compaction file: restored") << false << true << QStringLiteral("compacted");
        // When both files exist, the log's value wins and the compaction file is removed.
        QTest::newRow("both: the compaction file is dropped") << true << true << QStringLiteral("log");
        QTest::newRow("neither: an empty log") << false << false << QString();
    }

    void compactionFileAtOpening()
    {
        QFETCH(bool, haveLog);
        QFETCH(bool, haveCompaction);
        QFETCH(QString, expectedLocale);
        const auto frame = [](const QByteArray &text) {
            return handFrame(textKey("locale") + '\x04' + le32(quint32(text.size())) + text);
        };
        if (haveLog)
            QVERIFY(writeFile(logPath(), frame("log")));
        if (haveCompaction)
            QVERIFY(writeFile(logPath().append(u'c'), frame("compacted")));
        if (haveCompaction && !haveLog)
            QTest::ignoreMessage(QtWarningMsg, "Restoring compacted file.");

        auto box = openBox(*store_, QStringLiteral("app_settings_ui"));
        QCOMPARE(box->getOptionalString(QStringLiteral("locale")).value_or(QString()), expectedLocale);
        QVERIFY(QFileInfo::exists(logPath()));
        QVERIFY(!QFileInfo::exists(logPath() + u'c'));
        // The log holds exactly the frame whose value was kept, or nothing in the case where
        // neither file existed.
        QCOMPARE(QFileInfo(logPath()).size(),
            expectedLocale.isEmpty() ? 0 : frame(expectedLocale.toUtf8()).size());
    }

    void unsupportedKeyKindFailsTheOpening()
    {
        // A frame whose first key byte is neither the text marker 1 nor the integer marker 0.
        const QByteArray content = handFrame(QByteArray("\x02\x05\x00\x00\x00\x03\x01", 7));
        QVERIFY(writeFile(logPath(), content));
        for (int attempt = 0; attempt < 2; ++attempt) { // the failed opening released its lock
            // The message names the file and where in it the bad frame starts.
            QCOMPARE(boxErrorOf(store_->openBox(QStringLiteral("app_settings_ui"))),
                logPath() + QStringLiteral(" (byte 0): Unsupported key type. Frame might be corrupted."));
        }
        QVERIFY(!store_->isBoxOpen(QStringLiteral("app_settings_ui")));
        // The failed opening leaves the file as it was, without cutting the bad frame the way a
        // damaged tail is cut.
        QCOMPARE(readFile(logPath()), content);
    }

    void unreadableValueTypeFailsTheOpening()
    {
        // Type 7 (a list) is never written by the application; reading it is not supported.
        QVERIFY(writeFile(logPath(), handFrame(textKey("k") + QByteArray("\x07\x00\x00\x00\x00", 5))));
        // Only the shared part of the message is checked here.
        QVERIFY(boxErrorOf(store_->openBox(QStringLiteral("app_settings_ui")))
                    .contains(u"Frame might be corrupted"));
    }

    void mixedCaseNameUsesLowerCaseFiles()
    {
        auto box = openBox(*store_, QStringLiteral("App_Settings_UI"));
        // Names are folded to lower case, both for the box itself and for its log and lock files.
        QCOMPARE(box->name(), QStringLiteral("app_settings_ui"));
        QVERIFY(QFileInfo::exists(logPath()));
        QVERIFY(QFileInfo::exists(dir_->filePath(QStringLiteral("app_settings_ui.lock"))));
        // A lookup with any casing reaches the same open box.
        QCOMPARE(store_->box(QStringLiteral("APP_SETTINGS_UI")), box);
        QVERIFY(store_->isBoxOpen(QStringLiteral("app_settings_ui")));
        const auto entries = QDir(dir_->path()).entryList(QDir::Files);
        for (const QString &entry : entries)
            QCOMPARE(entry, entry.toLower());
    }

    // A 256-character ASCII key is rejected by put, and the failed put leaves nothing behind, in
    // memory or on disk.
    void textKeysAreAtMost255Bytes()
    {
        auto box = openBox(*store_, QStringLiteral("app_settings_ui"));
        const QString longest(255, u'k');
        awaitTask(box->put(longest, true));
        QVERIFY(!boxErrorOf(box->put(QString(256, u'k'), true)).isEmpty());
        QVERIFY(!box->containsKey(QString(256, u'k')));
        QCOMPARE(reopen()->keys(), QList<BoxKey> {longest});
    }

    void keysAndTypedReads()
    {
        auto box = openBox(*store_, QStringLiteral("app_settings_ui"));
        awaitTask(box->putAll({{QStringLiteral("b"), true}, {quint32(9), qint64(1)},
            {QStringLiteral("a"), QStringLiteral("x")}, {quint32(2), BoxValue()}}));
        QCOMPARE(
            box->keys(), (QList<BoxKey> {quint32(2), quint32(9), QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(box->getString(QStringLiteral("a"), {}), QStringLiteral("x"));
        QCOMPARE(box->getString(QStringLiteral("absent"), QStringLiteral("def")), QStringLiteral("def"));
        QCOMPARE(box->getString(quint32(2), QStringLiteral("def")), QStringLiteral("def")); // a stored null
        QCOMPARE(box->getInt(quint32(9), 0), qint64(1));
        // An absent key gives an empty optional instead of throwing.
        QVERIFY(!box->getOptionalInt(QStringLiteral("absent")));
        // Reading a stored value as the wrong type throws BoxTypeError; only absent keys and
        // stored nulls fall back to the default.
        QVERIFY_THROWS_EXCEPTION(BoxTypeError, (void)box->getString(QStringLiteral("b"), {}));
        QVERIFY_THROWS_EXCEPTION(BoxTypeError, (void)box->getBool(QStringLiteral("a"), false));
        QVERIFY_THROWS_EXCEPTION(BoxTypeError, (void)box->getOptionalInt(QStringLiteral("a")));
    }
};

QTEST_GUILESS_MAIN(TestBoxFormat)
#include "tst_boxformat.moc"

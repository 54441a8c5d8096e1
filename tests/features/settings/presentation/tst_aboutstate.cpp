// The about page's state holders: the version name read once from the package information, and
// the QR save's status through cancel, success and failure.
#include "aboutsectionnotifier.h"
#include "appversion.h"
#include "asynctesting.h"
#include "fakeplatformservices.h"
#include "imagerepository.h"
#include "imagesavepicker.h"
#include "imagesaveusecase.h"
#include "platform/qtplatformservices.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;

namespace {

// Records the folder and suggested name it was asked with, then answers with the preset path. No
// answer stands for a cancelled dialog.
class ScriptedPicker final : public ImageSavePicker {
public:
    std::optional<QString> answer;
    QString folder;
    QString fileName;

    QCoro::Task<std::optional<QString>> pickSaveFile(QString inFolder, QString name) override
    {
        folder = inFolder;
        fileName = name;
        co_return answer;
    }
};

} // namespace

class TestAboutState : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void versionNameIsReadOnce_data()
    {
        QTest::addColumn<QString>("productVersion");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("versionName");
        // Everything from '+' on is dropped, and an empty product version ends in Failed with an
        // empty name.
        QTest::newRow("with build") << "2.1.5+215" << int(AppVersion::Status::Known) << "2.1.5";
        QTest::newRow("without build") << "3.0.0" << int(AppVersion::Status::Known) << "3.0.0";
        QTest::newRow("empty") << "" << int(AppVersion::Status::Failed) << "";
    }

    void versionNameIsReadOnce()
    {
        QFETCH(QString, productVersion);
        QFETCH(int, status);
        QFETCH(QString, versionName);
        AppVersion version(std::make_shared<BuildPackageInfo>(productVersion));
        // The status starts as Loading and only changes once the event loop runs, so the test
        // waits up to a second for changed.
        QCOMPARE(version.status(), AppVersion::Status::Loading);
        QSignalSpy changed(&version, &AppVersion::changed);
        QVERIFY(changed.wait(1000));
        QCOMPARE(int(version.status()), status);
        QCOMPARE(version.versionName(), versionName);
    }

    void qrSaveOutcomes_data()
    {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<int>("finalStatus");
        QTest::addColumn<bool>("written");
        QTest::newRow("saved") << true << true << int(QrCodeSaveStatus::Success) << true;
        QTest::newRow("cancelled") << false << true << int(QrCodeSaveStatus::Idle) << false;
        QTest::newRow("unwritable") << true << false << int(QrCodeSaveStatus::Error) << false;
    }

    void qrSaveOutcomes()
    {
        QFETCH(bool, choose);
        QFETCH(bool, writable);
        QFETCH(int, finalStatus);
        QFETCH(bool, written);
        QTemporaryDir dir;
        QFile asset(dir.filePath(QStringLiteral("asset.png")));
        QVERIFY(asset.open(QIODevice::WriteOnly));
        // The asset needs bytes only, not a real image.
        asset.write("\x89PNG picture bytes");
        asset.close();
        // The unwritable case points into a folder that does not exist.
        const QString target = writable ? dir.filePath(QStringLiteral("out.png"))
                                        : dir.filePath(QStringLiteral("missing/out.png"));
        auto picker = std::make_shared<ScriptedPicker>();
        if (choose)
            picker->answer = target;
        auto useCase = std::make_shared<ImageSaveUseCase>(
            std::make_shared<ImageRepository>(std::make_shared<QtFileService>()), picker, asset.fileName(),
            dir.path(), [] { return qint64(1'700'000'000'123); });
        AboutSectionNotifier notifier(useCase);
        QList<QrCodeSaveStatus::Value> seen;
        connect(
            &notifier, &AboutSectionNotifier::statusChanged, this, [&] { seen.append(notifier.status()); });

        // saveQrCode yields true when the picker gave no path. Even then the first status seen is
        // Saving, so the status changes before the picker is asked.
        const bool cancelled = test::awaitTask(notifier.saveQrCode());
        QCOMPARE(cancelled, !choose);
        QCOMPARE(seen.first(), QrCodeSaveStatus::Saving);
        QCOMPARE(int(notifier.status()), finalStatus);
        // The picker is asked with the same name and folder in every row.
        QCOMPARE(picker->fileName, QStringLiteral("qr_code_1700000000123.png"));
        QCOMPARE(picker->folder, dir.path());
        QCOMPARE(QFile::exists(target), written);
        // resetState returns to Idle whatever the final status was.
        notifier.resetState();
        QCOMPARE(notifier.status(), QrCodeSaveStatus::Idle);
    }
};

QTEST_GUILESS_MAIN(TestAboutState)
#include "tst_aboutstate.moc"

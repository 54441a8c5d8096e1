// The localization source (supported locales, markers) and the live language switch.
#include "applocalizations.h"
#include "error/appexception.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;

class TestAppLocalizations : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Columns: the raw locale, whether it is supported, and its canonical language code. The rows
    // show region and tag suffixes dropped, upper case folded, and replaced codes mapped (iw to
    // he, in to id) even when unsupported.
    void supportedLocales_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("zh") << "zh" << true << "zh";
        QTest::newRow("en") << "en" << true << "en";
        QTest::newRow("region is ignored") << "zh_CN" << true << "zh";
        QTest::newRow("tag form") << "en-US" << true << "en";
        QTest::newRow("upper case") << "EN" << true << "en";
        QTest::newRow("french") << "fr" << false << "fr";
        QTest::newRow("replaced code") << "iw" << false << "he";
        QTest::newRow("replaced code with region") << "in_ID" << false << "id";
        // Empty input is unsupported and its canonical code stays empty.
        QTest::newRow("empty") << "" << false << "";
    }

    void supportedLocales()
    {
        QFETCH(QString, locale);
        QFETCH(bool, supported);
        QFETCH(QString, canonical);
        QCOMPARE(AppLocalizationSource::isSupported(locale), supported);
        QCOMPARE(AppLocalizationSource::canonicalLanguageCode(locale), canonical);
    }

    void markersAndTheirOrder()
    {
        QCOMPARE(AppLocalizationSource::markerFor(QStringLiteral("zh")), AppLanguage::Zh);
        QCOMPARE(AppLocalizationSource::markerFor(QStringLiteral("en_GB")), AppLanguage::En);
        // The supported codes come in a fixed order, en before zh.
        QCOMPARE(AppLocalizationSource::supportedLanguageCodes(), (QStringList {"en", "zh"}));
        try {
            (void)AppLocalizationSource::markerFor(QStringLiteral("fr_FR"));
            QFAIL("an unsupported locale must fail");
        } catch (const AppException &e) {
            // The error quotes the rejected locale exactly as given, region included.
            QVERIFY2(e.message().contains(QStringLiteral("\"fr_FR\"")), qPrintable(e.message()));
        }
    }

    void switchingRetranslatesAtOnce()
    {
        QQmlEngine engine;
        AppLocalizations localizations(&engine);
        // A fresh instance starts with zh here.
        QCOMPARE(localizations.languageCode(), QStringLiteral("zh"));
        // A text of the shell, in the translation context of its file.
        QQmlComponent component(&engine);
        // qsTranslate looks the text up in the "RouterErrorPage" context. Because it is a binding,
        // the property is re-evaluated when the engine retranslates.
        component.setData("import QtQuick\nQtObject { property string text: qsTranslate(\"RouterErrorPage\", "
                          "\"Go to home page\") }",
            QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        QCOMPARE(object->property("text").toString(), QStringLiteral("返回首页"));

        QSignalSpy changes(&localizations, &AppLocalizations::languageChanged);
        localizations.setLanguageCode(QStringLiteral("en"));
        // Exactly one languageChanged per effective switch, and the bound text changes at once.
        QCOMPARE(changes.count(), 1);
        QCOMPARE(object->property("text").toString(), QStringLiteral("Go to home page"));
        // The switch also changes the process-wide default QLocale.
        QCOMPARE(QLocale().language(), QLocale::English);

        // An unsupported code is ignored: the code stays en and no signal is emitted.
        localizations.setLanguageCode(QStringLiteral("de"));
        QCOMPARE(localizations.languageCode(), QStringLiteral("en"));
        QCOMPARE(changes.count(), 1);

        localizations.setLanguageCode(QStringLiteral("zh"));
        // Switching back restores the translated text, so the binding keeps following the
        // language.
        QCOMPARE(object->property("text").toString(), QStringLiteral("返回首页"));
    }
};

QTEST_MAIN(TestAppLocalizations)
#include "tst_applocalizations.moc"

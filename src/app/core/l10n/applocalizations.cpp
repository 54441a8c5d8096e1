/*
 * Maps locale names to the two supported interface languages and installs the matching translators
 * in the running application. AppLocalizations holds the current language. Each change removes the
 * old translators, loads new ones for Chinese, sets the default QLocale, and asks the QML engine
 * to re-evaluate its translated texts. A change to the same language or to an unsupported one does
 * nothing beyond a possible warning.
 */
#include "applocalizations.h"

#include "error/appexception.h"
#include "logging/logcategories.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QRegularExpression>

namespace quorvel {

namespace AppLocalizationSource {

QString canonicalLanguageCode(const QString &localeName)
{
    // The language subtags that were replaced by newer ones (IANA registry, the usual set).
    static const QHash<QString, QString> replaced {
        {QStringLiteral("in"), QStringLiteral("id")},
        {QStringLiteral("iw"), QStringLiteral("he")},
        {QStringLiteral("ji"), QStringLiteral("yi")},
        {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")},
        {QStringLiteral("aam"), QStringLiteral("aas")},
        {QStringLiteral("adp"), QStringLiteral("dz")},
        {QStringLiteral("aue"), QStringLiteral("ktz")},
        {QStringLiteral("ayx"), QStringLiteral("nun")},
        {QStringLiteral("bjd"), QStringLiteral("drl")},
        {QStringLiteral("ccq"), QStringLiteral("rki")},
        {QStringLiteral("cjr"), QStringLiteral("mom")},
        {QStringLiteral("cka"), QStringLiteral("cmr")},
        {QStringLiteral("cmk"), QStringLiteral("xch")},
        {QStringLiteral("drh"), QStringLiteral("khk")},
        {QStringLiteral("drw"), QStringLiteral("prs")},
        {QStringLiteral("gav"), QStringLiteral("dev")},
        {QStringLiteral("hrr"), QStringLiteral("jal")},
        {QStringLiteral("ibi"), QStringLiteral("opa")},
        {QStringLiteral("kgh"), QStringLiteral("kml")},
        {QStringLiteral("lcq"), QStringLiteral("ppr")},
        {QStringLiteral("mst"), QStringLiteral("mry")},
        {QStringLiteral("myt"), QStringLiteral("mry")},
        {QStringLiteral("sca"), QStringLiteral("hle")},
        {QStringLiteral("tie"), QStringLiteral("ras")},
        {QStringLiteral("tkk"), QStringLiteral("twm")},
        {QStringLiteral("tlw"), QStringLiteral("weo")},
        {QStringLiteral("tnf"), QStringLiteral("prs")},
        {QStringLiteral("ybd"), QStringLiteral("rki")},
        {QStringLiteral("yma"), QStringLiteral("lrr")},
    };
    // Trims, lower-cases and cuts at the first '-' or '_'. For example, " ZH_Hant_TW" becomes
    // "zh".
    QString code = localeName.trimmed().toLower();
    const auto separator = code.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    if (separator >= 0)
        code.truncate(separator);
    // For example, "iw-IL" becomes "iw" and then "he". Codes not in the table pass through
    // unchanged.
    return replaced.value(code, code);
}

bool isSupported(const QString &localeName)
{
    const QString code = canonicalLanguageCode(localeName);
    return code == QLatin1String("en") || code == QLatin1String("zh");
}

AppLanguage::Value markerFor(const QString &localeName)
{
    const QString code = canonicalLanguageCode(localeName);
    if (code == QLatin1String("en"))
        return AppLanguage::En;
    if (code == QLatin1String("zh"))
        return AppLanguage::Zh;
    throw AppException(QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\".")
                           .arg(localeName));
}

QStringList supportedLanguageCodes()
{
    return {QStringLiteral("en"), QStringLiteral("zh")};
}

} // namespace AppLocalizationSource

QString AppLanguage::codeOf(Value language)
{
    switch (language) {
    case Zh:
        return QStringLiteral("zh");
    case En:
        return QStringLiteral("en");
    case Unsupported:
        break;
    }
    return {};
}

AppLanguage::Value AppLanguage::fromCode(const QString &code)
{
    // isSupported is checked first, so markerFor cannot throw here.
    return AppLocalizationSource::isSupported(code) ? AppLocalizationSource::markerFor(code) : Unsupported;
}

AppLocalizations::AppLocalizations(QQmlEngine *engine, QObject *parent)
    : QObject(parent)
    , engine_(engine)
{
    // Installs the default Chinese translators when the object is constructed.
    apply();
}

AppLocalizations::~AppLocalizations()
{
    // Removes the translators only if apply installed them and the application object still
    // exists.
    if (installed_ && QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(appTranslator_.get());
        QCoreApplication::removeTranslator(qtTranslator_.get());
    }
}

AppLocalizations *AppLocalizations::create(QQmlEngine *engine, QJSEngine *)
{
    // Parented to the engine, so the singleton lives as long as the engine.
    return new AppLocalizations(engine, engine);
}

QString AppLocalizations::languageCode() const
{
    return AppLanguage::codeOf(language_);
}

void AppLocalizations::setLanguageCode(const QString &code)
{
    AppLanguage::Value next;
    try {
        // An unsupported code throws here; it is logged and the current language stays.
        next = AppLocalizationSource::markerFor(code);
    } catch (const AppException &e) {
        qCWarning(lcUi).noquote() << e.toString();
        return;
    }
    setLanguage(next);
}

void AppLocalizations::setLanguage(AppLanguage::Value next)
{
    if (next == AppLanguage::Unsupported) {
        qCWarning(lcUi) << "AppLocalizations: an unsupported language keeps the current one";
        return;
    }
    // The same language needs no reload, no retranslation and no signal.
    if (next == language_)
        return;
    language_ = next;
    apply();
    Q_EMIT languageChanged();
}

void AppLocalizations::apply()
{
    // QCoreApplication keeps raw pointers to installed translators, so they are removed before the
    // reset below frees them.
    if (installed_) {
        QCoreApplication::removeTranslator(appTranslator_.get());
        QCoreApplication::removeTranslator(qtTranslator_.get());
        installed_ = false;
    }
    appTranslator_.reset();
    qtTranslator_.reset();
    // English gets no translator, because the source texts are already English.
    if (language_ == AppLanguage::Zh) {
        appTranslator_ = std::make_unique<QTranslator>();
        if (!appTranslator_->load(QStringLiteral(":/i18n/quorvel_zh_CN.qm")))
            qCWarning(lcUi) << "Cannot load the Chinese translations";
        qtTranslator_ = std::make_unique<QTranslator>();
        // Qt's own texts are optional: the standard controls fall back to English without them.
        (void)qtTranslator_->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"),
            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        // Without an application object, the translators are loaded but not installed, and
        // installed_ stays false.
        if (QCoreApplication::instance()) {
            // Qt searches the most recently installed translator first, so the application's texts
            // win over Qt's for the same source text.
            QCoreApplication::installTranslator(qtTranslator_.get());
            QCoreApplication::installTranslator(appTranslator_.get());
            installed_ = true;
        }
    }
    // The default locale drives number and date formatting and follows the interface language.
    QLocale::setDefault(language_ == AppLanguage::Zh ? QLocale(QLocale::Chinese, QLocale::China)
                                                     : QLocale(QLocale::English, QLocale::UnitedStates));
    if (engine_) {
        // retranslate re-evaluates every qsTr binding in the engine, so the new texts show without
        // a restart.
        engine_->setUiLanguage(languageCode());
        engine_->retranslate();
    }
}

} // namespace quorvel

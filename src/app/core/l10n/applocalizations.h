#pragma once

#include "applanguage.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <QTranslator>

#include <memory>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quorvel {

/// @brief The application's localization source: which locales it supports and the language
/// marker of each (no texts, only the choice of language).
namespace AppLocalizationSource {
/// The language code in its current form ("iw" becomes "he"), lower-cased, without the region.
[[nodiscard]] QString canonicalLanguageCode(const QString &localeName);
/// True for the language codes "en" and "zh" (region and deprecated codes allowed).
[[nodiscard]] bool isSupported(const QString &localeName);
/// The marker of a supported locale; throws AppException naming any other locale.
[[nodiscard]] AppLanguage::Value markerFor(const QString &localeName);
/// "en" then "zh".
[[nodiscard]] QStringList supportedLanguageCodes();
} // namespace AppLocalizationSource

/// @brief The current interface language of a QML engine. Switching it loads the matching
/// translations and re-evaluates every translated text at once, without a restart.
/// Chinese by default.
class AppLocalizations : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    /// "zh" or "en". Setting an unsupported code keeps the current language (with a warning).
    Q_PROPERTY(QString languageCode READ languageCode WRITE setLanguageCode NOTIFY languageChanged)
    Q_PROPERTY(quorvel::AppLanguage::Value language READ language WRITE setLanguage NOTIFY languageChanged)
    Q_PROPERTY(bool isChinese READ isChinese NOTIFY languageChanged)
    Q_PROPERTY(QStringList supportedLanguageCodes READ supportedLanguageCodes CONSTANT)

public:
    explicit AppLocalizations(QQmlEngine *engine, QObject *parent = nullptr);
    ~AppLocalizations() override;

    static AppLocalizations *create(QQmlEngine *engine, QJSEngine *scriptEngine);

    [[nodiscard]] AppLanguage::Value language() const { return language_; }
    void setLanguage(AppLanguage::Value language);
    [[nodiscard]] QString languageCode() const;
    void setLanguageCode(const QString &code);
    [[nodiscard]] bool isChinese() const { return language_ == AppLanguage::Zh; }
    [[nodiscard]] static QStringList supportedLanguageCodes()
    {
        return AppLocalizationSource::supportedLanguageCodes();
    }

Q_SIGNALS:
    void languageChanged();

private:
    void apply();

    QQmlEngine *engine_;
    AppLanguage::Value language_ = AppLanguage::Zh;
    // The application's own texts, then Qt's standard texts for its controls and dialogs.
    std::unique_ptr<QTranslator> appTranslator_;
    std::unique_ptr<QTranslator> qtTranslator_;
    bool installed_ = false;
};

} // namespace quorvel

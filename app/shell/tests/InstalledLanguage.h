/*
 * Switches the application's language settings for the lifetime of one object. The constructor
 * remembers the configured language and translation file, install() replaces both and reloads the
 * translator, and the destructor writes both back. The destructor then loads absent.ts instead of
 * reloading the earlier file.
 */
#pragma once
#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "AppUiConfig.h"
#include "Translator.h"

// The operator's language as an install sets it ("en", "cn"); the one
// before comes back with the object.
class InstalledLanguage
{
public:
    InstalledLanguage()
    {
        initFoundationResources();
        m_language = config()->language();
        m_translation = AppUiEnvConfig::instance()->config()->translationFile();
    }
    ~InstalledLanguage()
    {
        config()->setLanguage(m_language);
        AppUiEnvConfig::instance()->config()->setTranslationFile(m_translation);
        Translator::instance()->load(config()->appDirPath(), QStringLiteral("absent.ts"), QString());
    }
    // A copy would write the remembered settings back a second time, from its own destructor.
    InstalledLanguage(const InstalledLanguage &) = delete;
    InstalledLanguage &operator=(const InstalledLanguage &) = delete;

    void install(const char *language)
    {
        config()->setLanguage(QString::fromLatin1(language));
        AppUiEnvConfig::instance()->config()->setTranslationFile(
            QStringLiteral("Translation_%1.ts").arg(QLatin1String(language)));
        // reload() is passed no language, so both settings are written before it.
        Translator::instance()->reload();
    }

private:
    static IAppCenterConfig *config() { return AppCenterEnvConfig::instance()->config(); }
    QString m_language;
    QString m_translation;
};

/*
 * Handles the engineering page's choices of parameter file, cleaning file, language and skin.
 * load() builds the lists and finds the current entry in each; collect() puts the choices into the
 * record and notes a bad entry; store() hands the rest to the two configuration objects. collect()
 * must run before store(), because it detects a changed cleaning file by comparing with the name
 * that store() then replaces.
 */
#include "EngineerFileChoices.h"

#include "ConfigFileList.h"
#include "EngineerEntries.h"
#include "IAppCenterConfig.h"
#include "IAppUiConfig.h"
#include "QtGbk.h"
#include "RecordText.h"

#include <QDir>

namespace {

const char kChinese[] = "\xe4\xb8\xad\xe6\x96\x87"; // the language's own name, UTF-8
// Ordered like the first two entries of the language list that load() builds, so that the list
// index picks the id.
const char *const kLanguageIds[] = {"cn", "en"};

} // namespace

QString EngineerFileChoices::configuredCleanFile(const TL_PRINTER_CONFIG &record)
{
    const QString path = RecordText::read(record.stCommonConfig.sCleanCfgPathName);
    // "action\a.xml" gives "a.xml"; without a backslash lastIndexOf() returns -1 and mid(0) keeps
    // the whole text.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

EngineerFileChoices::Lists EngineerFileChoices::load(const QString &appDir, IAppCenterConfig &center,
                                                     IAppUiConfig &ui, const TL_PRINTER_CONFIG &record)
{
    Lists lists;
    lists.paramFiles = ConfigFileList::filesHolding(appDir + QStringLiteral("/SoftConfig"),
                                                    ConfigFileList::kParamFileWords);
    lists.paramIndex = ConfigFileList::lastIndexOf(lists.paramFiles, center.path(), Qt::CaseSensitive);
    lists.cleanFiles = ConfigFileList::filesHolding(appDir + QStringLiteral("/Action"),
                                                    ConfigFileList::kCleanFileWords);
    // collect() stores the path in lower case, so a file "Clean.xml" is found again only when case
    // is ignored.
    lists.cleanIndex = ConfigFileList::lastIndexOf(lists.cleanFiles, configuredCleanFile(record), Qt::CaseInsensitive);
    // The configuration is shown by its name even when no file of the list
    // stands behind it (one the board gave): a Save switches only to a file
    // the engineer picks. A cleaning name that is not listed leaves the
    // first file chosen.
    if (lists.paramIndex < 0 && !center.path().isEmpty()) {
        lists.paramFiles << center.path();
        lists.paramIndex = lists.paramFiles.size() - 1;
    }
    if (lists.cleanIndex < 0 && !lists.cleanFiles.isEmpty())
        lists.cleanIndex = 0;

    // These two must stay first: indexes 0 and 1 mean a built-in language in collect() and
    // store(), and the .ts files follow from index 2.
    lists.languages << QString::fromUtf8(kChinese) << QStringLiteral("English");
    const QStringList ts = QDir(appDir + QStringLiteral("/TranslationFile"))
                               .entryList({QStringLiteral("*.ts")}, QDir::Files, QDir::Name);
    const QString translation = ui.translationFile();
    int found = -1;
    for (const QString &name : ts) {
        lists.languages << name;
        if (name == translation)
            found = lists.languages.size() - 1;
    }
    // When the configured translation is not among the files, the language id decides: "en"
    // selects index 1, any other value index 0.
    if (found < 0)
        found = center.language() == QLatin1String("en") ? 1 : 0;
    lists.languageIndex = found;
    return lists;
}

// Nothing is set in center here. Changed files are only reported as flags, and the caller has to
// check entries as well: a refused cleaning name can come with kCleanFileChanged already set.
int EngineerFileChoices::collect(const Choice &choice, TL_PRINTER_CONFIG &record, IAppCenterConfig &center,
                                 EngineerEntries &entries)
{
    int flags = 0;
    // Names match as the file system matches them.
    if (!choice.paramFile.isEmpty() && choice.paramFile != center.path())
        flags |= kParamFileChanged;
    // For a translation file, index 2 or higher, the record keeps the language id it had.
    if (choice.languageIndex == 0 || choice.languageIndex == 1)
        RecordText::write(record.stUiConfig.szLanguageID, QString::fromLatin1(kLanguageIds[choice.languageIndex]));
    if (!choice.cleanFile.isEmpty()) {
        if (center.clean() != choice.cleanFile)
            flags |= kCleanFileChanged;
        const QString path = (QStringLiteral("action\\") + choice.cleanFile).toLower();
        const auto gbk = trelvo::text::toGbkChecked(path);
        // The size is counted in GBK bytes, where a Chinese character takes two, and >= leaves
        // room for the terminating zero. A name that does not fit or cannot be converted is
        // refused, and the record keeps its old path rather than a cut one.
        if (!gbk || gbk->size() >= sizeof record.stCommonConfig.sCleanCfgPathName)
            entries.refuse(EngineerArea::kAdvanced, "Clean config:");
        else
            RecordText::write(record.stCommonConfig.sCleanCfgPathName, path);
    }
    return flags;
}

EngineerFileChoices::Stored EngineerFileChoices::store(const Choice &choice, IAppCenterConfig &center,
                                                      IAppUiConfig &ui)
{
    Stored stored;
    if (choice.languageIndex == 0 || choice.languageIndex == 1)
        center.setLanguage(QString::fromLatin1(kLanguageIds[choice.languageIndex]));
    // Depends on the text alone, not on the index, so a built-in language with a text is kept as
    // well.
    if (!choice.languageText.isEmpty())
        stored.uiStored =
            keepUiSetting(ui, &IAppUiConfig::translationFile, &IAppUiConfig::setTranslationFile, choice.languageText);
    if (!choice.cleanFile.isEmpty())
        center.setClean(choice.cleanFile);
    // A negative skin means no choice, and one equal to the current mode is not written again.
    if (choice.skin >= 0 && choice.skin != ui.uiShowMode()) {
        stored.skinChanged = ui.setUiShowMode(choice.skin);
        // Joined with the earlier result, so that a stored skin does not hide a translation
        // setting that failed to store.
        stored.uiStored = stored.skinChanged && stored.uiStored;
    }
    return stored;
}

#pragma once
#include "TrelvoPrinter.h"

#include <QString>
#include <QStringList>

class EngineerEntries;
class IAppCenterConfig;
class IAppUiConfig;

// The group "Other" of the advanced page: the parameter file of "SoftConfig"
// the program loads at start, the cleaning file of "Action", the language
// of the program's texts and the skin. Names from the record match files
// without regard to case.
class EngineerFileChoices
{
public:
    struct Lists
    {
        QStringList paramFiles;
        int paramIndex = -1;
        QStringList cleanFiles;
        int cleanIndex = -1;
        QStringList languages;   // the Chinese name, "English", then the ".ts" files
        int languageIndex = 0;
    };
    static Lists load(const QString &appDir, IAppCenterConfig &center, IAppUiConfig &ui,
                      const TL_PRINTER_CONFIG &record);

    // The choices as the controls hold them.
    struct Choice
    {
        QString paramFile;     // empty: the list is empty, nothing changes
        QString cleanFile;
        int languageIndex = -1;
        QString languageText;
        int skin = -1;
    };
    enum Flags { kParamFileChanged = 2, kCleanFileChanged = 4 };

    // Writes the choices into the record; returns the saved-changes flags
    // they raise. A cleaning name too long for the record is refused.
    static int collect(const Choice &choice, TL_PRINTER_CONFIG &record, IAppCenterConfig &center,
                       EngineerEntries &entries);
    // Stores them in the settings (after every entry was accepted); the
    // parameter file is switched by ParamFileSwitch, with its values.
    struct Stored
    {
        bool skinChanged = false;
        bool uiStored = true;        // false: the language's text file or the skin did not reach their file
    };
    static Stored store(const Choice &choice, IAppCenterConfig &center, IAppUiConfig &ui);

    // The configured cleaning file: the record's path after its last "\".
    static QString configuredCleanFile(const TL_PRINTER_CONFIG &record);
};

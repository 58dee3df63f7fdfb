#pragma once
#include <QStringList>

class IAppCenterConfig;
class QComboBox;

// The configuration list: the parameter files of "SoftConfig" that parse as
// XML, or only the current one in the single-configuration mode.
class ConfigFileList
{
public:
    // Names of the valid "*.xml" files of appDir/SoftConfig, by name
    // without regard to case.
    static QStringList validFiles(const QString &appDir, IAppCenterConfig *config);

    // Refills the combo box; showConfigMode 1 shows only the current file.
    static void fill(QComboBox *combo, const QString &appDir, IAppCenterConfig *config, int showConfigMode);
    // Shows the current configuration as chosen, by its name also when no
    // valid file of the list stands behind it: a switch then takes only a
    // file the operator picks.
    static void showCurrent(QComboBox *combo, IAppCenterConfig *config, int showConfigMode);

    // The "*.xml" files of folder (the pattern without regard to case, names
    // beginning with "." left out) whose text holds every one of words, by
    // name without regard to case. The engineering page lists parameter and
    // cleaning files this way, with these words.
    static QStringList filesHolding(const QString &folder, const QStringList &words);
    static const QStringList kParamFileWords;
    static const QStringList kCleanFileWords;
    // The index of the last name equal to name (as cs says); -1. A file's
    // own name matches as the file system matches it; one read from a
    // record (the cleaning path, in lower case) without regard to case.
    static int lastIndexOf(const QStringList &names, const QString &name, Qt::CaseSensitivity cs);

    // The list after a sub-configuration was read from the board: the
    // current file, then the stored one; the first selected.
    static void fillWithStored(QComboBox *combo, IAppCenterConfig *config, const QString &storedName);
};

/*
 * Collects names of XML files and shows them in a combo box. Files are chosen in one of two ways:
 * validFiles has each one checked by ConfigFileBackup, while filesHolding only searches the raw
 * bytes for given words. fill builds the list and leaves the selection to showCurrent, which can
 * also run alone when just the current configuration changed. No state is kept between calls, and
 * the combo box's signals are not blocked, so connected slots see the steps in between.
 */
#include "ConfigFileList.h"

#include "ConfigFileBackup.h"
#include "IAppCenterConfig.h"

#include <QComboBox>
#include <QDir>
#include <QFile>

// The words are matched as exact bytes, case included; a file lacking a single one drops out of
// the list.
const QStringList ConfigFileList::kParamFileWords = {QStringLiteral("group"), QStringLiteral("name"),
                                                     QStringLiteral("TL_PRINTER_CONFIG"), QStringLiteral("alias")};
const QStringList ConfigFileList::kCleanFileWords = {QStringLiteral("param"), QStringLiteral("nozzle"),
                                                     QStringLiteral("group"), QStringLiteral("item")};

namespace {

// Parameter and cleaning files are a few hundred kilobytes; a file far
// beyond that is no such file.
constexpr qint64 kMaxListedFileBytes = 64 * 1024 * 1024;

} // namespace

// A file that cannot be opened is skipped without a record, and an empty word list lets every
// readable file through.
QStringList ConfigFileList::filesHolding(const QString &folder, const QStringList &words)
{
    const QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden,
                                                    QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QFileInfo &info : entries) {
        // The size is tested before opening because readAll takes the whole file into memory.
        if (info.fileName().startsWith(QLatin1Char('.')) || info.size() > kMaxListedFileBytes)
            continue;
        QFile file(info.absoluteFilePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        bool all = true;
        for (const QString &word : words)
            all = all && text.contains(word.toLatin1());
        if (all)
            names << info.fileName();
    }
    return names;
}

// Searches from the end, so the later of two equal names wins: in {"A.xml", "a.xml"} a search for
// "A.xml" without regard to case gives 1.
int ConfigFileList::lastIndexOf(const QStringList &names, const QString &name, Qt::CaseSensitivity cs)
{
    for (int i = names.size() - 1; i >= 0; --i)
        if (names[i].compare(name, cs) == 0)
            return i;
    return -1;
}

QStringList ConfigFileList::validFiles(const QString &appDir, IAppCenterConfig *config)
{
    const QDir dir(appDir + QStringLiteral("/SoftConfig/"));
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files,
                                                    QDir::Name | QDir::IgnoreCase);
    ConfigFileBackup check(nullptr, config);
    QStringList names;
    for (const QFileInfo &info : entries)
        if (check.checkCongfigFile(info.absoluteFilePath()))
            names << info.fileName();
    return names;
}

// In mode 1 the folder is not read at all; showCurrent puts in the single entry.
void ConfigFileList::fill(QComboBox *combo, const QString &appDir, IAppCenterConfig *config, int showConfigMode)
{
    if (!combo)
        return;
    combo->clear();
    if (showConfigMode != 1)
        combo->addItems(validFiles(appDir, config));
    showCurrent(combo, config, showConfigMode);
}

// config must not be null, as only the combo box is tested.
void ConfigFileList::showCurrent(QComboBox *combo, IAppCenterConfig *config, int showConfigMode)
{
    if (!combo)
        return;
    const QString current = config->path();
    if (showConfigMode == 1) {
        // An entry already right is left alone, so repeated calls do not clear the box and set off
        // its signals.
        if (combo->count() != 1 || combo->itemText(0) != current) {
            combo->clear();
            combo->addItem(current);
        }
        return;
    }
    // MatchFixedString alone ignores case; with the second flag a name differing only in case
    // counts as missing and gets its own entry.
    int index = combo->findText(current, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index < 0 && !current.isEmpty()) {
        combo->addItem(current);
        index = combo->count() - 1;
    }
    // An empty path that matched nothing arrives here as -1, which leaves the box without a
    // selection.
    combo->setCurrentIndex(index);
}

// The two names are not compared, so they may be equal; index 0 is the current file either way.
void ConfigFileList::fillWithStored(QComboBox *combo, IAppCenterConfig *config, const QString &storedName)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItem(config->path());
    combo->addItem(storedName);
    combo->setCurrentIndex(0);
}

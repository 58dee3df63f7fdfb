#pragma once
#include "TrelvoPrinter.h"

#include <QByteArray>
#include <QString>

class IAppCenterConfig;

// The engineering page's configuration file copies: the current parameter
// file out to a file of the operator's, a parameter file in to "SoftConfig"
// as the current configuration, and a board parameter file (".bin") into
// memory.
class ConfigFileTransfer
{
public:
    enum class ExportResult { Exported, CopyFailed };
    // Copies source to destination through a temporary file and a rename,
    // replacing a file there (the save dialog asked first); then the copy's
    // configuration name becomes its file name when it differs.
    static ExportResult exportConfig(const QString &source, const QString &destination);

    enum class ImportResult {
        Imported,   // placed in "SoftConfig" and switched to (ParamFileSwitch)
        CopyFailed, // the chosen file cannot be read: nothing changed
        Refused     // the switch was refused (why): nothing changed
    };
    // Switches the configuration to the chosen file, placed in "SoftConfig"
    // under its name only once the switch is made (the chosen file itself is
    // never removed, also when it is the file of that name there).
    static ImportResult importConfig(IAppCenterConfig *config, TLHANDLE handle, const QString &chosen,
                                     QString *why = nullptr);

    enum class BinResult { Loaded, OpenFailed, Short };
    // The first 4096 bytes of a board parameter file into block; a shorter
    // file is refused and block stays as it was.
    static BinResult loadBin(const QString &path, QByteArray *block);
    static constexpr int kBlockSize = 4096;
};

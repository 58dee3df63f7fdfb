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
        Imported,   // copied and switched to (ParamFileSwitch)
        CopyFailed, // nothing changed
        Refused     // copied, but the switch was refused (why): nothing switched
    };
    // Copies chosen into appDir/SoftConfig under its name, through a
    // temporary file and a rename (the chosen file itself is never removed,
    // also when it is the destination), and switches the configuration to
    // the copy.
    static ImportResult importConfig(IAppCenterConfig *config, const QString &appDir, TLHANDLE handle,
                                     const QString &chosen, QString *why = nullptr);

    enum class BinResult { Loaded, OpenFailed, Short };
    // The first 4096 bytes of a board parameter file into block; a shorter
    // file is refused and block stays as it was.
    static BinResult loadBin(const QString &path, QByteArray *block);
    static constexpr int kBlockSize = 4096;
};

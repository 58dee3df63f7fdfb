#pragma once
#include "DeviceWait.h"
#include "TrelvoPrinter.h"

#include <QByteArray>
#include <QString>

// What goes into a configuration pack: the files by path, and the power-on
// block either as a chosen ".bin" file or as the bytes read from the board
// (packed under the name "temp.bin").
struct ConfigPackSources
{
    QString configPath;
    QString powerOnPath; // empty: powerOnBlock is packed
    QByteArray powerOnBlock;
    QString cleanPath;
    QString subConfigPath;  // optional: skipped when empty or missing
    QString waveFolderPath; // optional: "PWV.bat" and "PW.bat" of a waveform folder
};

// Builds a configuration pack: the parameter file, the power-on block and
// the cleaning file, then the sub-configuration and the waveform files when
// given. The pack is written to a temporary file beside the target and
// renamed over it only when every entry is written, so a failed build leaves
// no pack (and an earlier file of that name stays whole).
class ConfigPackBuilder
{
public:
    static bool build(const QString &outputPath, const ConfigPackSources &sources);

    // The power-on block read from the board (4096 bytes at flash address
    // 0); false when the device is offline or the transfer fails.
    static bool readPowerOnBlock(TLHANDLE handle, QByteArray *block, const DeviceWait::Sleep &sleep);

    static constexpr const char *kBoardBlockName = "temp.bin";
};

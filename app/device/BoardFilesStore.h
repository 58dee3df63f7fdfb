#pragma once
#include "DeviceWait.h"
#include "TrelvoPrinter.h"

#include <QByteArray>
#include <QString>

class IAppCenterConfig;

// Whole files in the board flash: the cleaning and wave files block (the
// current cleaning action file and the two files of the current wave set) and
// the sub-configuration block (a parameter XML file). Each block is a 32-bit
// payload length, the payload compressed with qCompress, and zeros. File
// names read from a block must be plain base names and stay inside their
// folder; others are refused.
class BoardFilesStore
{
public:
    // config: the device settings store; appDir: the program folder.
    BoardFilesStore(IAppCenterConfig *config, const QString &appDir);

    // Packs the current cleaning file and wave set and writes the block.
    bool saveCleanAndWave2Board(TLHANDLE handle);
    // Reads the block and restores its files (parseCleanAndWaveData).
    bool readCleanAndWaveData(TLHANDLE handle, TL_PRINTER_CONFIG *windowRecord);
    // Writes the files of a compressed payload into the program folder; only
    // when all are written the settings, the library's configuration record
    // (and windowRecord, when given) switch to them and the head wave voltage
    // is applied.
    bool parseCleanAndWaveData(TLHANDLE handle, const QByteArray &payload, TL_PRINTER_CONFIG *windowRecord);
    // Reads the sub-configuration block and stores its XML file in
    // "SoftConfig" under the name of its "szName" parameter (*storedName;
    // empty when the XML names none, which is no failure).
    bool readSubConfigData(TLHANDLE handle, QString *storedName);

    // The block of a payload: its length, the payload, zeros up to blockSize.
    // Empty when the payload does not fit.
    static QByteArray makeBlock(const QByteArray &payload, int blockSize);
    // The stream of a sub-configuration XML file (version, length, bytes).
    static QByteArray subConfigStream(const QByteArray &xml);

    void setSleep(DeviceWait::Sleep sleep) { m_sleep = std::move(sleep); }

    static constexpr qint32 kVersion = 20;
    enum EntryType { CleanFile = 0, WaveSettings = 1, WaveNodes = 2 };

private:
    // Helpers of the operations; operation: the name their records carry.
    bool readBlock(const char *operation, TLHANDLE handle, unsigned address, int size, QByteArray *payload);
    bool writeFile(const char *operation, const QString &path, const QByteArray &data);

    IAppCenterConfig *m_config;
    QString m_appDir;
    DeviceWait::Sleep m_sleep;
};

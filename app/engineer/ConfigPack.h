#pragma once
#include <QByteArray>
#include <QString>

#include <map>

class QIODevice;

// One entry of a configuration pack.
struct ConfigPackEntry
{
    quint32 type = 0;
    QString name;
    QByteArray data;
};

// The configuration pack (".cfg"): entries one after the other, no header,
// count or checksum. An entry is a little-endian u32 type, a u32 data size,
// a 200-byte name field (GBK, NUL-terminated, at most 199 bytes of text)
// and the data. A reader keeps the last entry of each type; a pack cut short
// anywhere, or announcing more data than it holds (or than any pack entry
// may have), is refused whole.
class ConfigPack
{
public:
    enum Type : quint32 {
        ParamFile = 0,    // the current parameter XML file -> "SoftConfig"
        PowerOnBlock = 1, // the 4096-byte block at flash address 0
        CleanFile = 2,    // the cleaning XML file -> "Action"
        SubConfig = 3,    // a second parameter file -> "SoftConfig" and flash 0xE000
        WaveNodes = 4,    // "PWV.bat" of a waveform folder (not imported)
        WaveSettings = 5  // "PW.bat" of the same folder (not imported)
    };

    static constexpr int kNameSize = 200;
    static constexpr int kHeaderSize = 8 + kNameSize;
    // No entry of a pack is larger; a size above it is damage.
    static constexpr qint64 kMaxEntrySize = 64LL * 1024 * 1024;
    // The power-on block's size; an entry of another size is never flashed.
    static constexpr int kPowerOnBlockSize = 4096;

    // The bytes of one entry: type, size, the name cut to 199 bytes of GBK
    // without splitting a character, the data.
    static QByteArray entryBytes(quint32 type, const QByteArray &data, const QString &name);
    // Writes one entry; false at the first short write.
    static bool writeEntry(QIODevice &out, quint32 type, const QByteArray &data, const QString &name);

    enum class Error {
        None,
        Type,     // "Failed to read type"
        FileSize, // "Failed to read fileSize"
        FileName, // "Failed to read fileName field"
        FileData  // "Failed to read file data, expected <size>"
    };
    struct Read
    {
        Error error = Error::None;
        quint32 announced = 0; // the size of the entry whose data failed
        std::map<quint32, ConfigPackEntry> entries;
        bool ok() const { return error == Error::None; }
    };
    // Reads entries until the end of the device. On an error the entries
    // read so far are dropped.
    static Read read(QIODevice &in);
    static Read parse(const QByteArray &pack);
    // The log line of an error.
    static QString errorText(const Read &read);

    // The name of a name field: the text before its first NUL, GBK, trimmed;
    // "unknown_type_<type>.bin" when nothing is left.
    static QString nameOf(const char *field, quint32 type);

    // The sub-configuration image of flash address 0xE000 (40960 bytes):
    // the compressed length, the compressed stream of the file, zeros.
    // Empty when the compressed stream does not fit.
    static QByteArray subConfigImage(const QByteArray &xml);
};

/*
 * Moves the cleaning file and the two waveform files between the program's folders and a flash
 * block on the board, and restores a parameter file from a second block. On the way out, the files
 * become entries of one versioned little-endian stream, which is compressed, given a length prefix
 * and padded to the block size. Reading undoes these steps in reverse, so the stream layout and
 * the block layout must change on both sides together. A restore of cleaning and waveform files
 * writes the files first, then the settings, then the configuration record, and last sends the
 * wave voltage.
 */
#include "BoardFilesStore.h"

#include "BoardFileName.h"
#include "ConfigRecordEdit.h"
#include "DeviceCommand.h"
#include "IAppCenterConfig.h"
#include "QtGbk.h"
#include "RecordText.h"
#include "XLogger.h"

#include <QDataStream>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QVector>
#include <QtEndian>

#include <cstring>
#include <memory>

namespace {

// The length comes from the stream itself, so it is held against the bytes left before the buffer
// is sized by it. The status test catches a length that was itself cut short. Length 0 is valid
// and gives an empty array.
bool readBytes(QDataStream &in, qint32 length, QByteArray *out)
{
    if (length < 0 || in.status() != QDataStream::Ok || length > in.device()->bytesAvailable())
        return false;
    out->resize(length);
    return in.readRawData(out->data(), length) == length;
}

// The lengths are written by hand because writeRawData adds none. They count bytes, not
// characters, so name must already be in its stored encoding. parseCleanAndWaveData reads the
// fields in this same order.
void writeEntry(QDataStream &out, qint32 type, const QByteArray &name, const QByteArray &data)
{
    out << type << qint32(name.size());
    out.writeRawData(name.constData(), name.size());
    out << qint32(data.size());
    out.writeRawData(data.constData(), data.size());
}

// One entry as parsed, its name already converted from GBK.
struct Entry
{
    qint32 type;
    QString name;
    QByteArray data;
};

} // namespace

BoardFilesStore::BoardFilesStore(IAppCenterConfig *config, const QString &appDir)
    : m_config(config)
    , m_appDir(appDir)
    , m_sleep(DeviceWait::realSleep())
{
}

// The payload's length goes in the first 4 bytes, little-endian, and zeros fill the rest. A
// 10-byte payload in a 16-byte block gives 0A 00 00 00, the 10 bytes and two zeros. An empty array
// means that the payload was empty or did not fit with its prefix; callers must test for it.
QByteArray BoardFilesStore::makeBlock(const QByteArray &payload, int blockSize)
{
    if (payload.isEmpty() || payload.size() + 4 > blockSize)
        return QByteArray();
    QByteArray block(blockSize, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(payload.size()), block.data());
    std::memcpy(block.data() + 4, payload.constData(), static_cast<size_t>(payload.size()));
    return block;
}

// The stream is not yet compressed, while readSubConfigData expects a compressed one inside a
// block: it has to pass through qCompress and makeBlock before it goes to flash.
QByteArray BoardFilesStore::subConfigStream(const QByteArray &xml)
{
    QByteArray stream;
    QDataStream out(&stream, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << kVersion << qint32(xml.size());
    out.writeRawData(xml.constData(), xml.size());
    return stream;
}

bool BoardFilesStore::writeFile(const char *operation, const QString &path, const QByteArray &data)
{
    // QSaveFile writes beside the target and replaces it at commit, so a failed write leaves the
    // former file as it was. One log line covers a failed open, write and commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit()) {
        XLOG_FOR(XLogger::Error, operation, QStringLiteral("Failed to open file:") + path);
        return false;
    }
    return true;
}

// Everything is checked, read and compressed before the one flash write, so a failure up to that
// point leaves the board's block unchanged.
bool BoardFilesStore::saveCleanAndWave2Board(TLHANDLE handle)
{
    if (!DeviceCommand::isValid(handle)) {
        XLOG_ERROR(QStringLiteral("device disconnected!"));
        return false;
    }
    const QString cleanFile = m_appDir + QStringLiteral("/Action/") + m_config->clean();
    if (!QFileInfo(cleanFile).isFile()) {
        XLOG_ERROR(QStringLiteral("clean file not exists:") + cleanFile);
        return false;
    }
    const QString waveDir = m_appDir + QStringLiteral("/wave/") + m_config->waveDir();
    if (!QFileInfo(waveDir + QStringLiteral("/PWV.bat")).isFile()
        || !QFileInfo(waveDir + QStringLiteral("/PW.bat")).isFile()) {
        XLOG_ERROR(QStringLiteral("wave file not exists:") + waveDir);
        return false;
    }

    QByteArray stream;
    QDataStream out(&stream, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << kVersion;
    // Both waveform entries carry the folder's name, not their file names: the reader rebuilds the
    // folder from the name and picks PW.bat or PWV.bat by the entry type.
    const QByteArray waveSet = trelvo::text::toGbkBytes(QDir(waveDir).dirName());
    const struct
    {
        qint32 type;
        QString path;
        QByteArray name;
    } files[] = {{CleanFile, cleanFile, trelvo::text::toGbkBytes(QFileInfo(cleanFile).fileName())},
                 {WaveSettings, waveDir + QStringLiteral("/PW.bat"), waveSet},
                 {WaveNodes, waveDir + QStringLiteral("/PWV.bat"), waveSet}};
    for (const auto &f : files) {
        QFile file(f.path);
        if (!file.open(QIODevice::ReadOnly)) {
            XLOG_ERROR(QStringLiteral("Failed to open file:") + f.path);
            return false;
        }
        writeEntry(out, f.type, f.name, file.readAll());
        XLOG_DEBUG(QStringLiteral("write data to flash:") + f.path);
    }

    // The size limit applies to the compressed stream: with its 4-byte prefix it must fit in
    // TL_FLASH_FILES_SIZE, however large the files are.
    QByteArray block = makeBlock(qCompress(stream, 9), TL_FLASH_FILES_SIZE);
    if (block.isEmpty()) {
        XLOG_ERROR(QStringLiteral("Compressed data too large"));
        return false;
    }
    if (!DeviceCommand::flashTransfer(handle, TL_FLASH_WRITE, reinterpret_cast<unsigned char *>(block.data()),
                                      TL_FLASH_FILES_ADDR, TL_FLASH_FILES_SIZE, m_sleep)) {
        XLOG_ERROR(QStringLiteral("Failed to write flash"));
        return false;
    }
    return true;
}

// The counterpart of makeBlock: it reads the whole block and hands back just the bytes the prefix
// counts. *payload is assigned only on success.
bool BoardFilesStore::readBlock(const char *operation, TLHANDLE handle, unsigned address, int size,
                                QByteArray *payload)
{
    if (!DeviceCommand::isValid(handle)) {
        XLOG_FOR(XLogger::Error, operation, QStringLiteral("device disconnected!"));
        return false;
    }
    QByteArray block(size, '\0');
    if (!DeviceCommand::flashTransfer(handle, TL_FLASH_READ, reinterpret_cast<unsigned char *>(block.data()), address,
                                      static_cast<unsigned>(size), m_sleep)) {
        XLOG_FOR(XLogger::Error, operation, QStringLiteral("Failed to read flash"));
        return false;
    }
    const quint32 n = qFromLittleEndian<quint32>(block.constData());
    // The prefix is tested while still unsigned. A value such as 0xFFFFFFFF is refused here, where
    // as an int it would be -1 and mid would take all the rest of the block.
    if (n < 1 || n > static_cast<quint32>(size - 4)) {
        XLOG_FOR(XLogger::Error, operation, QStringLiteral("data is error!"));
        return false;
    }
    *payload = block.mid(4, static_cast<int>(n));
    return true;
}

bool BoardFilesStore::readCleanAndWaveData(TLHANDLE handle, TL_PRINTER_CONFIG *windowRecord)
{
    QByteArray payload;
    if (!readBlock("readCleanAndWaveData", handle, TL_FLASH_FILES_ADDR, TL_FLASH_FILES_SIZE, &payload))
        return false;
    return parseCleanAndWaveData(handle, payload, windowRecord);
}

// When it returns false while writing files, those already written stay but the settings still
// name the former ones. A failed read of the record returns false after the settings have changed.
// In both cases windowRecord is left untouched.
bool BoardFilesStore::parseCleanAndWaveData(TLHANDLE handle, const QByteArray &payload,
                                            TL_PRINTER_CONFIG *windowRecord)
{
    // qUncompress gives an empty array for damaged data, which ends the restore without a log
    // line.
    const QByteArray stream = qUncompress(payload);
    if (stream.isEmpty())
        return false;
    QDataStream in(stream);
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 version = 0;
    in >> version;
    if (version != kVersion) {
        XLOG_ERROR(QStringLiteral("version data error!"));
        return false;
    }

    // All entries first: a short entry ends the restore before anything is written.
    QVector<Entry> entries;
    while (!in.atEnd()) {
        qint32 type = 0, nameLength = 0, dataLength = 0;
        QByteArray name, data;
        in >> type >> nameLength;
        if (!readBytes(in, nameLength, &name))
            return false;
        in >> dataLength;
        if (!readBytes(in, dataLength, &data))
            return false;
        // An entry of another type is read in full and then dropped, so the entries after it are
        // still found.
        if (type == CleanFile || type == WaveSettings || type == WaveNodes)
            entries.append({type, trelvo::text::fromGbkBytes(name), data});
    }

    // The files, then the settings: settings never name a file that failed.
    const QString actionDir = m_appDir + QStringLiteral("/Action");
    const QString waveRoot = m_appDir + QStringLiteral("/wave");
    QString cleanName, waveSet;
    for (const Entry &e : entries) {
        if (e.type == CleanFile) {
            // The name was read from flash and becomes part of a path, so it must pass accept
            // before anything is written.
            if (!BoardFileName::accept(actionDir, e.name)
                || !writeFile("parseCleanAndWaveData", actionDir + QLatin1Char('/') + e.name, e.data))
                return false;
            XLOG_DEBUG(QStringLiteral("write clean file:") + e.name);
            cleanName = e.name;
        } else {
            if (!BoardFileName::accept(waveRoot, e.name))
                return false;
            const QString folder = waveRoot + QLatin1Char('/') + e.name;
            // Just the two waveform types reach this branch, as other types were dropped while
            // parsing.
            const QString path = folder + (e.type == WaveSettings ? QStringLiteral("/PW.bat") : QStringLiteral("/PWV.bat"));
            QDir().mkpath(folder);
            if (!writeFile("parseCleanAndWaveData", path, e.data))
                return false;
            XLOG_DEBUG(QStringLiteral("write wave file:") + path);
            waveSet = e.name;
        }
    }

    // Compared before setClean, since the record's cleaning path below is rewritten only when the
    // name differs from the former setting.
    const bool cleanChanged = !cleanName.isEmpty() && cleanName != m_config->clean();
    if (cleanChanged)
        m_config->setClean(cleanName);
    if (!waveSet.isEmpty() && waveSet != m_config->waveDir())
        m_config->setWaveDir(waveSet);

    // Taken from the settings rather than from the block, so the record gets a waveform path even
    // when the block held no waveform entry. A folder XP600 is written as wave\xp600.
    const QString waveDir = m_config->waveDir();
    const auto files = [&](TL_PRINTER_CONFIG &record) {
        if (cleanChanged)
            RecordText::write(record.stCommonConfig.sCleanCfgPathName,
                              (QStringLiteral("action\\") + cleanName).toLower());
        RecordText::write(record.stCommonConfig.sWaveCfgPathName, (QStringLiteral("wave\\") + waveDir).toLower());
        return true;
    };
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    // A record that could not be read is never written back.
    const ConfigRecordEdit::Result result = ConfigRecordEdit::apply(handle, record.get(), files, "board files", 0,
                                                                    ConfigRecordEdit::Marks::Nothing);
    if (result == ConfigRecordEdit::ReadFailed) {
        XLOG_ERROR(QStringLiteral("read config failed, record not updated"));
        return false;
    }
    // When the edit was not taken, the record is read again for the window's copy and the voltage
    // below. The restore still returns true.
    if (!ConfigRecordEdit::tookRecord(result))
        ConfigRecordEdit::read(handle, record.get(), "board files");
    if (windowRecord)
        std::memcpy(windowRecord, record.get(), sizeof(TL_PRINTER_CONFIG));
    // Sent even when neither name changed, as the files behind the names may just have been
    // rewritten.
    tlSetWave(handle, record->stHeadConfig.fWaveVoltage[0]);
    return true;
}

// True with an empty storedName means that the XML had no szName parameter and no file was
// written. The name is filled in only after the file is on disk.
bool BoardFilesStore::readSubConfigData(TLHANDLE handle, QString *storedName)
{
    if (storedName)
        storedName->clear();
    QByteArray payload;
    if (!readBlock("readSubConfigData", handle, TL_FLASH_SUBCFG_ADDR, TL_FLASH_SUBCFG_SIZE, &payload))
        return false;
    const QByteArray stream = qUncompress(payload);
    if (stream.isEmpty())
        return false;
    QDataStream in(stream);
    in.setByteOrder(QDataStream::LittleEndian);
    qint32 version = 0, length = 0;
    in >> version;
    if (version != kVersion) {
        XLOG_ERROR(QStringLiteral("version data error!"));
        return false;
    }
    in >> length;
    QByteArray xml;
    if (!readBytes(in, length, &xml))
        return false;

    QDomDocument doc;
    // The document is parsed just to find the file's name; what goes to disk is the XML bytes as
    // they were read, not the parsed tree written out again.
    if (!doc.setContent(xml)) {
        XLOG_ERROR(QStringLiteral("xml data error!"));
        return false;
    }
    const QDomNodeList params = doc.documentElement().elementsByTagName(QStringLiteral("param"));
    for (int i = 0; i < params.size(); ++i) {
        const QDomElement e = params.at(i).toElement();
        // The first parameter called szName decides, since every path after this test returns.
        if (e.attribute(QStringLiteral("name")) != QLatin1String("szName"))
            continue;
        const QString name = e.attribute(QStringLiteral("value"));
        const QString folder = m_appDir + QStringLiteral("/SoftConfig");
        if (!BoardFileName::accept(folder, name))
            return false;
        const QString path = folder + QLatin1Char('/') + name;
        if (!writeFile("readSubConfigData", path, xml))
            return false;
        XLOG_DEBUG(QStringLiteral("write sub config file:") + path);
        if (storedName)
            *storedName = name;
        return true;
    }
    return true;
}

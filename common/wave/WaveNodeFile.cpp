/*
 * Converts a waveform set to and from its fixed-size binary image and moves that image to and from
 * disk. Loading checks size and first byte before decode empties the waveforms; an absent file is
 * created through save. Saving checks the node total, encodes, stages the image, then commits it.
 * Both encode and decode rewrite the header words in memory, so these follow the nodes.
 */
#include "WaveNodeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <StagedFile.h>
#include <cstring>

QString WaveNodeFile::nodeFilePath(const QString &configPath)
{
    if (configPath.isEmpty())
        return {};
    const QFileInfo info(configPath);
    // Only the file name loses its extension; dots in folder names stay.
    const QString path = info.dir().filePath(info.completeBaseName() + QStringLiteral("V.bat"));
    // Measured in encoded bytes, as one character may take several; 259 leaves room for the
    // terminating zero.
    if (QFile::encodeName(path).size() > kMaxPathBytes)
        return {};
    return path;
}

int WaveNodeFile::totalNodes(const WaveformSet &waves)
{
    int total = 0;
    for (const Waveform &w : waves)
        total += static_cast<int>(w.nodes.size());
    return total;
}

QByteArray WaveNodeFile::encode(WaveformSet &waves)
{
    QByteArray image(kFileSize, '\0');
    char *data = image.data();
    uint32_t before = 0;
    for (int w = 0; w < kWaveformCount; ++w) {
        Waveform &wave = waves[w];
        const uint32_t count = static_cast<uint32_t>(wave.nodes.size());
        // The byte is half the file offset of the waveform's first record: 64 / 2 = 32 for the
        // header, plus 3 for each earlier node. With 5 nodes in waveform 0, waveform 1 gets 47,
        // and 2 * 47 = 94 = 64 + 5 * 6. Only the low 8 bits are kept, so the byte wraps from 75
        // earlier nodes on. Waveform 0 gets 32, the 0x20 that isValidImage looks for.
        const uint32_t offsetByte = (32u + 3u * before) & 0xFFu;
        wave.header = (wave.header & 0xFFFF0000u) | ((count & 0xFFu) << 8) | offsetByte;
        const unsigned char word[4] = {
            static_cast<unsigned char>(wave.header), static_cast<unsigned char>(wave.header >> 8),
            static_cast<unsigned char>(wave.header >> 16), static_cast<unsigned char>(wave.header >> 24)};
        std::memcpy(data + 4 * w, word, 4);
        before += count;
    }
    int offset = kHeaderBytes;
    for (const Waveform &wave : waves) {
        for (const WaveNode &node : wave.nodes) {
            // The 330th record starts at 64 + 329 * 6 = 2038 and is stored; the next would start
            // at 2044 and is not, so the last 4 bytes stay zero.
            if (offset >= kRecordLimit)
                return image;
            const unsigned char rec[6] = {
                static_cast<unsigned char>(node.voltage), static_cast<unsigned char>(node.voltage >> 8),
                static_cast<unsigned char>(node.sampleTime), static_cast<unsigned char>(node.sampleTime >> 8),
                static_cast<unsigned char>(static_cast<uint16_t>(node.offsetFrequency)),
                static_cast<unsigned char>(static_cast<uint16_t>(node.offsetFrequency) >> 8)};
            std::memcpy(data + offset, rec, 6);
            offset += 6;
        }
    }
    return image;
}

bool WaveNodeFile::isValidImage(const QByteArray &image)
{
    // The size is tested first, so at(0) is not reached on an empty image.
    return image.size() == kFileSize && static_cast<unsigned char>(image.at(0)) == 0x20;
}

namespace {
uint16_t le16(const unsigned char *p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
} // namespace

WaveNodeFile::LoadInfo WaveNodeFile::decode(const QByteArray &image, WaveformSet &waves)
{
    LoadInfo info;
    info.result = LoadResult::Loaded;
    resetWaveforms(waves);
    const auto *data = reinterpret_cast<const unsigned char *>(image.constData());
    const int size = image.size();
    int offset = kHeaderBytes;
    for (int w = 0; w < kWaveformCount; ++w) {
        Waveform &wave = waves[w];
        if (4 * w + 4 <= size)
            wave.header = static_cast<uint32_t>(data[4 * w]) | (static_cast<uint32_t>(data[4 * w + 1]) << 8)
                | (static_cast<uint32_t>(data[4 * w + 2]) << 16) | (static_cast<uint32_t>(data[4 * w + 3]) << 24);
        const unsigned announced = wave.headerNodeCount();
        info.headerNodes += static_cast<int>(announced);
        // Records are taken strictly in sequence; the header's offset byte is not consulted. If
        // waveforms 0 and 1 announce 200 nodes each, the second gets 130, and info reports 400
        // announced against 330 loaded.
        for (unsigned k = 0; k < announced && offset < kRecordLimit && offset + 6 <= size; ++k) {
            WaveNode node;
            node.voltage = le16(data + offset);
            node.sampleTime = le16(data + offset + 2);
            node.offsetFrequency = static_cast<int16_t>(le16(data + offset + 4));
            wave.nodes.push_back(node);
            offset += 6;
        }
        // The header must not announce nodes that are not there.
        wave.setHeaderNodeCount(static_cast<unsigned>(wave.nodes.size()));
        info.loadedNodes += static_cast<int>(wave.nodes.size());
    }
    return info;
}

WaveNodeFile::LoadInfo WaveNodeFile::load(const QString &path, WaveformSet &waves)
{
    LoadInfo info;
    QFile file(path);
    if (!file.exists()) {
        resetWaveforms(waves);
        // The waveforms stay emptied even when the new file cannot be written.
        info.result = save(path, waves) == SaveResult::Saved ? LoadResult::Created : LoadResult::CreateFailed;
        return info;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        info.result = LoadResult::OpenFailed;
        return info;
    }
    if (file.size() != kFileSize) {
        info.result = LoadResult::BadFormat;
        return info;
    }
    // Asks for one byte more than the format has, so a file that grew after the size check fails
    // isValidImage.
    const QByteArray image = file.read(kFileSize + 1);
    file.close();
    if (!isValidImage(image)) {
        info.result = LoadResult::BadFormat;
        return info;
    }
    return decode(image, waves);
}

WaveNodeFile::SaveResult WaveNodeFile::save(const QString &path, WaveformSet &waves)
{
    trelvo::paths::StagedFile file;
    const SaveResult staged = stage(path, waves, file);
    if (staged != SaveResult::Saved)
        return staged;
    return file.commit() ? SaveResult::Saved : SaveResult::WriteFailed;
}

WaveNodeFile::SaveResult WaveNodeFile::stage(const QString &path, WaveformSet &waves, trelvo::paths::StagedFile &file)
{
    // Comes before encode, so a refusal leaves the header words in memory as they were.
    if (totalNodes(waves) > kMaxRecords)
        return SaveResult::TooManyNodes;
    const QByteArray image = encode(waves);
    return file.stage(QFile::encodeName(path).toStdString(), image.constData(), std::size_t(image.size()))
               ? SaveResult::Saved
               : SaveResult::CreateFailed;
}

#pragma once
#include "Waveform.h"
#include <QByteArray>
#include <QString>

namespace trelvo::paths {
class StagedFile;
}

// The binary half of a waveform set: exactly 2048 bytes, 16 header words,
// then the 6-byte node records of waveforms 0 to 15 without gaps.
class WaveNodeFile
{
public:
    static constexpr int kFileSize = 2048;
    static constexpr int kHeaderBytes = 64;
    // A record is stored only when it starts below this offset.
    static constexpr int kRecordLimit = 2042;
    static constexpr int kMaxRecords = 330;
    static constexpr int kMaxPathBytes = 259;

    enum class LoadResult {
        Loaded,        // read; see LoadInfo::truncated
        Created,       // no file: waveforms emptied and a new file written
        CreateFailed,  // no file, and the new one could not be written
        OpenFailed,    // exists but cannot be read; left alone
        BadFormat,     // wrong size or first byte not 0x20; nothing loaded
    };
    struct LoadInfo
    {
        LoadResult result = LoadResult::BadFormat;
        int headerNodes = 0;  // nodes the header words announce
        int loadedNodes = 0;  // nodes actually read
        bool truncated() const { return loadedNodes < headerNodes; }
    };

    enum class SaveResult {
        Saved,
        TooManyNodes,  // more nodes than records fit: nothing written
        CreateFailed,
        WriteFailed,
    };

    // The node file of a configuration file: the file name's extension (from
    // its last '.') replaced by "V.bat", in the same folder. Empty when the
    // result would not fit in a 260-byte path.
    static QString nodeFilePath(const QString &configPath);

    static int totalNodes(const WaveformSet &waves);

    // Builds the 2048-byte image; recomputes bytes 0 and 1 of every header
    // word (kept in memory) and keeps bytes 2 and 3. Nodes beyond the room
    // are not stored: callers check totalNodes() first.
    static QByteArray encode(WaveformSet &waves);

    // Reads an image already checked for size and first byte. Each waveform's
    // node-count byte is set to the nodes actually read.
    static LoadInfo decode(const QByteArray &image, WaveformSet &waves);

    // Checks the image: size 2048 and first byte 0x20.
    static bool isValidImage(const QByteArray &image);

    // Loads the file into the waveforms, or creates it when it does not
    // exist. A refused file leaves the waveforms unchanged.
    static LoadInfo load(const QString &path, WaveformSet &waves);

    // Writes the waveforms through a temporary file and a rename.
    static SaveResult save(const QString &path, WaveformSet &waves);
    // Writes them to a temporary file beside path only, for a save that
    // replaces the node file together with the configuration file: Saved
    // means staged. A file that cannot be written there is CreateFailed.
    static SaveResult stage(const QString &path, WaveformSet &waves, trelvo::paths::StagedFile &file);
};

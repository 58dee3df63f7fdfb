/*
 * Tests the binary node file of a waveform set: an image of 2048 bytes in which 16 header words of
 * four bytes are followed by node records of six bytes. encode and decode work on the image in
 * memory, load and save on a file, and nodeFilePath derives that file's name from the
 * configuration file's. The 64 header bytes leave room for 330 records, a limit that two tests
 * approach from different sides. encode also updates the header words of the set it is given.
 */
#include "WaveNodeFile.h"

#include <TestSupport.h>
#include <gtest/gtest.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

WaveNode node(uint16_t v, uint16_t t, int16_t f)
{
    return WaveNode{v, t, f};
}

QString q(const std::string &s)
{
    return QString::fromStdString(s);
}

unsigned byteAt(const QByteArray &image, int offset)
{
    // char may be signed; without the cast a byte such as 0xfe would turn into a huge unsigned
    // number.
    return static_cast<unsigned char>(image.at(offset));
}

// An image as another program may have written it: header words with
// arbitrary upper bytes, the announced node counts and the records.
QByteArray imageWith(const std::vector<int> &counts, unsigned char upper = 0)
{
    WaveformSet waves;
    resetWaveforms(waves);
    // v runs on across the waveforms, so no two records of an image are alike and one loaded into
    // the wrong place shows.
    uint16_t v = 1;
    for (size_t w = 0; w < counts.size(); ++w) {
        // Byte 2 of the word becomes upper + w, so each listed waveform has its own value: 0x70
        // gives waveform 2 the value 0x72. This relies on resetWaveforms leaving the upper bytes
        // zero.
        waves[w].header |= static_cast<uint32_t>(upper + w) << 16;
        for (int k = 0; k < counts[w]; ++k, ++v)
            waves[w].nodes.push_back(node(v, static_cast<uint16_t>(v * 3), static_cast<int16_t>(-v)));
    }
    return WaveNodeFile::encode(waves);
}

TEST(WaveNodeFile, MissingFileIsCreatedWithSixteenEmptyWaveforms)
{
    TempDir dir("wave");
    WaveformSet waves;
    // A leftover node: load must clear it when it creates the file, so that memory and file agree.
    waves[3].nodes.push_back(node(1, 2, 3));
    const auto info = WaveNodeFile::load(q(dir.file("PWV.bat")), waves);
    EXPECT_EQ(info.result, WaveNodeFile::LoadResult::Created);
    const std::string bytes = readFile(dir.file("PWV.bat"));
    std::string expected;
    for (int w = 0; w < 16; ++w)
        expected += std::string("\x20\0\0\0", 4);
    // The 16 header words take 64 bytes, and 1984 zero bytes fill the image up to 2048.
    expected += std::string(1984, '\0');
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(waves[3].nodes.empty());
}

TEST(WaveNodeFile, HeaderWordsAndRecordOffsets)
{
    WaveformSet waves;
    resetWaveforms(waves);
    waves[0].nodes = {node(0x0102, 0x0304, -2), node(2, 2, 2), node(3, 3, 3)};
    waves[1].nodes = {node(4, 4, 4), node(0xBEEF, 0xCAFE, 0x1234)};
    const QByteArray image = WaveNodeFile::encode(waves);
    ASSERT_EQ(image.size(), 2048);
    // Byte 0 of a header word is the start of the waveform's records counted in 16-bit words, byte
    // 1 its node count. The headers fill 32 words and a record three, so waveform 1 starts at 32 +
    // 3 * 3 = 41, which is byte 82, and the empty ones after it at 32 + 5 * 3 = 47.
    EXPECT_EQ(byteAt(image, 0), 32u);
    EXPECT_EQ(byteAt(image, 1), 3u);
    EXPECT_EQ(byteAt(image, 4), 41u);
    EXPECT_EQ(byteAt(image, 5), 2u);
    for (int w = 2; w < 16; ++w) {
        EXPECT_EQ(byteAt(image, 4 * w), 47u) << w;
        EXPECT_EQ(byteAt(image, 4 * w + 1), 0u) << w;
    }
    // Little-endian records: waveform 0 at 64, 70, 76; waveform 1 at 82, 88.
    EXPECT_EQ(image.mid(64, 6), QByteArray("\x02\x01\x04\x03\xfe\xff", 6));
    EXPECT_EQ(image.mid(88, 6), QByteArray("\xef\xbe\xfe\xca\x34\x12", 6));
    EXPECT_EQ(image.mid(94), QByteArray(2048 - 94, '\0'));
    EXPECT_EQ(waves[1].header & 0xFFFFu, 0x0229u) << "updated header words stay in memory";
}

TEST(WaveNodeFile, OffsetByteWrapsAfterManyNodes)
{
    std::vector<int> counts(16, 0);
    counts[0] = 30;
    counts[1] = 30;
    counts[2] = 26;   // 86 nodes before waveform 3
    const QByteArray image = imageWith(counts);
    // Waveform 3 would start at word 32 + 86 * 3 = 290, which one byte holds as 290 - 256 = 34.
    // The start therefore cannot be taken from this byte alone once many nodes come before.
    EXPECT_EQ(byteAt(image, 12), 34u);
}

TEST(WaveNodeFile, LoadThenSaveGivesTheSameBytes)
{
    TempDir dir("wave");
    // Empty waveforms between filled ones check that a count of 0 does not shift the records after
    // it.
    const QByteArray original = imageWith({3, 0, 5, 1, 0, 0, 2}, 0x70);
    writeFile(dir.file("AV.bat"), original.toStdString());
    WaveformSet waves;
    const auto info = WaveNodeFile::load(q(dir.file("AV.bat")), waves);
    ASSERT_EQ(info.result, WaveNodeFile::LoadResult::Loaded);
    EXPECT_FALSE(info.truncated());
    EXPECT_EQ(waves[2].nodes.size(), 5u);
    EXPECT_EQ(waves[2].header >> 16, 0x72u) << "bytes 2 and 3 are kept";
    EXPECT_EQ(WaveNodeFile::save(q(dir.file("AV.bat")), waves), WaveNodeFile::SaveResult::Saved);
    EXPECT_EQ(readFile(dir.file("AV.bat")), original.toStdString());
}

TEST(WaveNodeFile, BadFilesAreRefusedAndLeaveTheWaveformsAlone)
{
    const QByteArray good = imageWith({2});
    QByteArray wrongFirst = good;
    // No nodes come before waveform 0, so its offset byte is 32 (0x20) in a valid image; another
    // value marks the file as a different format.
    wrongFirst[0] = 0x21;
    const struct
    {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"2049 bytes", good + QByteArray(1, '\0')},
        {"2047 bytes", good.left(2047)},
        {"empty", QByteArray()},
        {"first byte 0x21", wrongFirst},
    };
    for (const auto &c : cases) {
        TempDir dir("wave");
        writeFile(dir.file("BV.bat"), c.bytes.toStdString());
        WaveformSet waves;
        resetWaveforms(waves);
        // A node that must survive: load may change the set only once the image has been accepted.
        // An empty file is refused as well and not filled anew like a missing one.
        waves[5].nodes.push_back(node(9, 9, 9));
        const auto info = WaveNodeFile::load(q(dir.file("BV.bat")), waves);
        EXPECT_EQ(info.result, WaveNodeFile::LoadResult::BadFormat) << c.what;
        EXPECT_EQ(waves[5].nodes.size(), 1u) << c.what;
        EXPECT_EQ(readFile(dir.file("BV.bat")), c.bytes.toStdString()) << c.what;
    }
}

TEST(WaveNodeFile, HeaderCountsBeyondTheRecordsAreCutToWhatWasLoaded)
{
    // 340 nodes announced: the file holds 330, the last ending at byte 2043.
    WaveformSet full;
    resetWaveforms(full);
    for (int w = 0; w < 16; ++w)
        full[w].nodes.assign(w < 10 ? 21 : 22, node(1, 1, 1));   // 210 + 132 = 342
    full[15].nodes.resize(20);                                     // 340
    const QByteArray image = WaveNodeFile::encode(full);
    // Record 330 covers bytes 2038 to 2043. The four bytes behind it are too few for another
    // record and stay zero.
    EXPECT_NE(image.mid(2038, 6), QByteArray(6, '\0'));
    EXPECT_EQ(image.mid(2044), QByteArray(4, '\0'));

    WaveformSet waves;
    const auto info = WaveNodeFile::decode(image, waves);
    EXPECT_EQ(info.headerNodes, 340);
    EXPECT_EQ(info.loadedNodes, 330);
    EXPECT_TRUE(info.truncated());
    // Waveforms 0 to 14 use 210 + 5 * 22 = 320 records, so 10 of the 20 nodes announced for
    // waveform 15 are there.
    EXPECT_EQ(waves[15].nodes.size(), 10u);
    for (const Waveform &w : waves)
        EXPECT_EQ(w.headerNodeCount(), w.nodes.size()) << "no count beyond the loaded nodes";
}

TEST(WaveNodeFile, SaveRefusesNodesThatDoNotFit)
{
    TempDir dir("wave");
    writeFile(dir.file("CV.bat"), "old");
    WaveformSet waves;
    resetWaveforms(waves);
    for (Waveform &w : waves)
        w.nodes.assign(21, node(1, 1, 1));   // 336
    // The count is checked before the file is touched, so the old content stays.
    EXPECT_EQ(WaveNodeFile::save(q(dir.file("CV.bat")), waves), WaveNodeFile::SaveResult::TooManyNodes);
    EXPECT_EQ(readFile(dir.file("CV.bat")), "old");
    // Dropping 6 of the 336 nodes reaches the limit exactly, which must still be accepted.
    waves[0].nodes.resize(15);   // 330 fit
    EXPECT_EQ(WaveNodeFile::save(q(dir.file("CV.bat")), waves), WaveNodeFile::SaveResult::Saved);
    EXPECT_EQ(readFile(dir.file("CV.bat")).size(), 2048u);
}

TEST(WaveNodeFile, SaveIntoAMissingFolderFails)
{
    TempDir dir("wave");
    WaveformSet waves;
    resetWaveforms(waves);
    EXPECT_EQ(WaveNodeFile::save(q(dir.file("no/such/DV.bat")), waves), WaveNodeFile::SaveResult::CreateFailed);
}

TEST(WaveNodeFile, NodeFileNameReplacesOnlyTheFileNamesExtension)
{
    // The extension starts at the last dot of the file name and becomes "V.bat" whatever it was. A
    // dot in a folder name does not count: "/w/set.v2/pw" has no extension and just gets the
    // ending added.
    const struct
    {
        const char *config;
        const char *node;
    } cases[] = {
        {"/w/set/PW.bat", "/w/set/PWV.bat"},
        {"/w/set.v2/pw.bat", "/w/set.v2/pwV.bat"},
        {"/w/set.v2/pw", "/w/set.v2/pwV.bat"},
        {"/w/a.b.ini", "/w/a.bV.bat"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WaveNodeFile::nodeFilePath(QString::fromLatin1(c.config)), QString::fromLatin1(c.node)) << c.config;
    // An empty result means that there is no usable name, here for a path of 3 + 260 + 4 = 267
    // characters and for an empty one. Callers have to check for it.
    EXPECT_TRUE(WaveNodeFile::nodeFilePath(QStringLiteral("/w/") + QString(260, QLatin1Char('x')) + ".bat").isEmpty());
    EXPECT_TRUE(WaveNodeFile::nodeFilePath(QString()).isEmpty());
}

} // namespace

// Cleaning and wave files and the sub-configuration in the board flash.
#include "BoardFilesStore.h"
#include "ConfigFileList.h"
#include "DeviceFixture.h"
#include "RecordText.h"

#include <QComboBox>
#include <QDataStream>
#include <QtEndian>

namespace {

// Type 0 is a cleaning file and name is its file name. Types 1 and 2 are PW.bat and PWV.bat of a
// wave set, and name is then the set's folder.
struct StreamEntry
{
    qint32 type;
    QByteArray name;
    QByteArray data;
};

// Builds the stream by hand, independently of the store's own writer: a version, then per entry
// the type, name length, name, data length and data, with 32-bit little-endian numbers. No entry
// count is written. One entry of "c.xml" with "clean" takes 4 + 4 + 5 + 4 + 5 = 22 bytes after the
// 4 of the version.
QByteArray cleanWaveStream(const QList<StreamEntry> &entries, qint32 version = BoardFilesStore::kVersion)
{
    QByteArray stream;
    QDataStream out(&stream, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << version;
    for (const StreamEntry &e : entries) {
        out << e.type << qint32(e.name.size());
        // Raw bytes, because the length is already written above; streaming the QByteArray with <<
        // would put a second length in front.
        out.writeRawData(e.name.constData(), e.name.size());
        out << qint32(e.data.size());
        out.writeRawData(e.data.constData(), e.data.size());
    }
    return stream;
}

class BoardFilesTest : public DeviceFixture
{
protected:
    // The base class goes first, since the store is built from the config() and appDir() it
    // provides. The store gets the board's sleep before a test can use it, so its waits do not run
    // on real time.
    void SetUp() override
    {
        DeviceFixture::SetUp();
        store = std::make_unique<BoardFilesStore>(config(), appDir());
        store->setSleep(boardSleep());
        h = openReady();
    }

    // Puts a block into flash through the device call, past the store, so a test can plant
    // contents the store itself would refuse to write. The simulated clock is moved on before the
    // caller reads. A failed ASSERT leaves this helper only, not the calling test.
    void writeBlock(unsigned address, const QByteArray &block)
    {
        // tlSpiFlash takes a pointer to non-const bytes, hence the copy.
        QByteArray copy = block;
        ASSERT_EQ(tlSpiFlash(h, 0, TL_FLASH_WRITE, reinterpret_cast<unsigned char *>(copy.data()), address,
                             static_cast<unsigned>(copy.size())),
                  0);
        tlsimAdvanceTime(1000);
    }

    QByteArray flashBytes(unsigned address, int size)
    {
        QByteArray b(size, '\0');
        // Reads the simulator's flash directly, so the check does not depend on the store. EXPECT
        // is used because a fatal assertion cannot stand in a function that returns a value.
        EXPECT_EQ(tlsimReadFlash(nullptr, 0, address, reinterpret_cast<unsigned char *>(b.data()),
                                 static_cast<unsigned>(size)),
                  0);
        return b;
    }

    // The file names and the two settings belong together: the store finds the files through
    // clean() and waveDir(), so a test that changes one side makes the store miss them.
    void makeCurrentFiles()
    {
        ASSERT_TRUE(trelvo::test::writeFile(file("Action/Clean_A.xml"), "<clean>a</clean>"));
        ASSERT_TRUE(trelvo::test::writeFile(file("wave/SetOne/PW.bat"), "[wave]\nv=1\n"));
        ASSERT_TRUE(trelvo::test::writeFile(file("wave/SetOne/PWV.bat"), std::string(2048, '\x07')));
        config()->setClean("Clean_A.xml");
        config()->setWaveDir("SetOne");
    }

    std::unique_ptr<BoardFilesStore> store;
    TLHANDLE h = 0;
};

TEST_F(BoardFilesTest, CleanAndWaveFilesRoundTripThroughTheBoard)
{
    makeCurrentFiles();
    ASSERT_TRUE(store->saveCleanAndWave2Board(h));

    // A fresh program folder restores them from the board after a restart.
    h = restart();
    // The local files go and both settings point elsewhere, so whatever is found below can only
    // have come from the board.
    QDir(appDir() + "/Action").removeRecursively();
    QDir(appDir() + "/wave").removeRecursively();
    QDir(appDir()).mkpath("Action");
    config()->setClean("other.xml");
    config()->setWaveDir("other");
    TL_PRINTER_CONFIG windowCopy;
    // The whole structure is compared by memcmp below, padding included, so it must not start with
    // stray bytes.
    std::memset(&windowCopy, 0, sizeof windowCopy);

    ASSERT_TRUE(store->readCleanAndWaveData(h, &windowCopy));
    EXPECT_EQ(trelvo::test::readFile(file("Action/Clean_A.xml")), "<clean>a</clean>");
    EXPECT_EQ(trelvo::test::readFile(file("wave/SetOne/PW.bat")), "[wave]\nv=1\n");
    EXPECT_EQ(trelvo::test::readFile(file("wave/SetOne/PWV.bat")), std::string(2048, '\x07'));
    EXPECT_EQ(config()->clean(), "Clean_A.xml");
    EXPECT_EQ(config()->waveDir(), "SetOne");
    const TL_PRINTER_CONFIG rec = readConfig();
    // Path fields in lower case, prefixes included.
    EXPECT_EQ(RecordText::read(rec.stCommonConfig.sCleanCfgPathName), "action\\clean_a.xml");
    EXPECT_EQ(RecordText::read(rec.stCommonConfig.sWaveCfgPathName), "wave\\setone");
    // The copy handed to the window must be the same record the board now holds, byte for byte.
    EXPECT_EQ(std::memcmp(&rec, &windowCopy, sizeof rec), 0);
    double voltage = -1;
    ASSERT_EQ(tlsimGetValue(nullptr, "wave_voltage", &voltage), 0);
    EXPECT_FLOAT_EQ(static_cast<float>(voltage), rec.stHeadConfig.fWaveVoltage[0]);
}

// The faults pile up: PWV.bat stays missing when the cleaning file goes too, and both are still
// missing when the board is unplugged. Each expected record shows that its check is reached
// despite the earlier faults.
TEST_F(BoardFilesTest, StoringNeedsTheDeviceAndEveryFile)
{
    makeCurrentFiles();
    QFile::remove(appDir() + "/wave/SetOne/PWV.bat");
    EXPECT_FALSE(store->saveCleanAndWave2Board(h));
    EXPECT_TRUE(log().contains("wave file not exists:"));
    config()->setClean("missing.xml");
    EXPECT_FALSE(store->saveCleanAndWave2Board(h));
    EXPECT_TRUE(log().contains("clean file not exists:"));
    tlsimSetPlugged(nullptr, false);
    EXPECT_FALSE(store->saveCleanAndWave2Board(h));
    EXPECT_TRUE(log().contains("device disconnected!"));
}

TEST_F(BoardFilesTest, ContainerLimits)
{
    // The payload fits up to the block size less the length field.
    EXPECT_EQ(BoardFilesStore::makeBlock(QByteArray(16380, 'x'), 16384).size(), 16384);
    // One byte over: 16381 + 4 = 16385 does not fit into 16384. An empty payload is refused as
    // well and, like this one, gives an empty block.
    EXPECT_TRUE(BoardFilesStore::makeBlock(QByteArray(16381, 'x'), 16384).isEmpty());
    EXPECT_TRUE(BoardFilesStore::makeBlock(QByteArray(), 16384).isEmpty());

    // Files that do not compress below the limit are refused before writing.
    makeCurrentFiles();
    // The content must resist compression, or 40000 bytes would shrink below the limit as the
    // repeated bytes of the usual file do. The fixed seed gives the same bytes on each run, and
    // the top byte is taken because the low bits of such a generator repeat quickly.
    QByteArray noise(40000, '\0');
    quint32 seed = 12345;
    for (char &c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<char>(seed >> 24);
    }
    ASSERT_TRUE(trelvo::test::writeFile(file("wave/SetOne/PWV.bat"), noise.toStdString()));
    // Taken before the attempt, so the comparison at the end shows that the start of the area was
    // not written.
    const QByteArray before = flashBytes(TL_FLASH_FILES_ADDR, 64);
    EXPECT_FALSE(store->saveCleanAndWave2Board(h));
    EXPECT_TRUE(log().contains("Compressed data too large"));
    EXPECT_EQ(flashBytes(TL_FLASH_FILES_ADDR, 64), before);
}

TEST_F(BoardFilesTest, LengthFieldOutsideTheBlockIsRefused)
{
    // 0 is below the smallest length allowed and 16381 is one above the largest. 0xFFFFFFFF would
    // wrap to 3 if the 4 bytes of the length field were added in 32 bits, so it must be refused by
    // its own value.
    for (quint32 n : {0u, 16381u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(n);
        QByteArray block(16384, '\0');
        qToLittleEndian<quint32>(n, block.data());
        writeBlock(TL_FLASH_FILES_ADDR, block);
        EXPECT_FALSE(store->readCleanAndWaveData(h, nullptr));
    }
    // One record for each refused length, and no file written by any of the three.
    EXPECT_EQ(log().count("data is error!"), 3);
    EXPECT_TRUE(QDir(appDir() + "/Action").entryList(QDir::Files).isEmpty());
}

TEST_F(BoardFilesTest, PayloadOfTheLargestLengthIsAccepted)
{
    // 16380 bytes of payload: a valid stream followed by bytes qUncompress ignores.
    const QByteArray stream = cleanWaveStream({{0, "big.xml", QByteArray(10, 'b')}});
    // qCompress puts the unpacked size in front of the zlib data. Zeros then fill the payload up
    // to 16380, the largest that makeBlock takes for a 16384-byte block.
    QByteArray payload = qCompress(stream, 9);
    const int zlibLength = payload.size();
    payload.append(QByteArray(16380 - payload.size(), '\0'));
    ASSERT_EQ(payload.size(), 16380);
    // Checks the premise first: if qUncompress did not ignore the padding, the test would fail
    // here and not look like a fault of the store.
    ASSERT_EQ(qUncompress(payload), stream) << zlibLength;
    writeBlock(TL_FLASH_FILES_ADDR, BoardFilesStore::makeBlock(payload, 16384));
    EXPECT_TRUE(store->readCleanAndWaveData(h, nullptr));
    EXPECT_EQ(trelvo::test::readFile(file("Action/big.xml")), std::string(10, 'b'));
}

TEST_F(BoardFilesTest, UnknownEntriesAreSkippedAndNewWaveSetsCreated)
{
    // The unknown type 5 stands between known ones, so the reader must step over its name and data
    // by their lengths to find the entries that follow. The folder NewSet does not exist
    // beforehand.
    const QByteArray stream = cleanWaveStream({{0, "c.xml", "clean"},
                                               {5, "x", "ignored"},
                                               {1, "NewSet", "pw"},
                                               {2, "NewSet", "pwv"}});
    // The payload goes straight to the parser, without flash or a length field.
    ASSERT_TRUE(store->parseCleanAndWaveData(h, qCompress(stream, 9), nullptr));
    EXPECT_EQ(trelvo::test::readFile(file("wave/NewSet/PW.bat")), "pw");
    EXPECT_EQ(trelvo::test::readFile(file("wave/NewSet/PWV.bat")), "pwv");
    EXPECT_EQ(config()->waveDir(), "NewSet");
    EXPECT_FALSE(QFile::exists(appDir() + "/Action/x"));
}

TEST_F(BoardFilesTest, BadStreamsChangeNothing)
{
    config()->setClean("keep.xml");
    config()->setWaveDir("keep");
    struct Case
    {
        const char *what;
        QByteArray payload;
        const char *logged;
    };
    QByteArray shortData = cleanWaveStream({{0, "c.xml", "clean"}});
    // The entry still announces 5 bytes of data but holds 3, so the reader runs out of stream
    // inside it.
    shortData.chop(2);
    const Case cases[] = {
        {"not compressed", QByteArray("garbage"), nullptr},
        {"wrong version", qCompress(cleanWaveStream({{0, "c.xml", "x"}}, 19)), "version data error!"},
        {"short entry", qCompress(shortData), nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(store->parseCleanAndWaveData(h, c.payload, nullptr));
        // Cases with a null text expect failure but no particular record.
        if (c.logged) {
            EXPECT_TRUE(log().contains(c.logged));
        }
    }
    // The last two payloads name c.xml. Its absence shows that a refused stream leaves no file
    // behind, even where the name was read in full.
    EXPECT_FALSE(QFile::exists(appDir() + "/Action/c.xml"));
    EXPECT_EQ(config()->clean(), "keep.xml");
}

TEST_F(BoardFilesTest, NamesFromTheBoardStayInsideTheirFolders)
{
    config()->setClean("keep.xml");
    config()->setWaveDir("keep");
    // Climbing out, an absolute path, the parent folder itself, a backslash and an empty name.
    // Each is tried as a cleaning file, type 0, and as a wave set folder, type 1, as both become
    // part of a path.
    const QByteArray names[] = {"../escape.xml", "/tmp/abs.xml", "..", "a\\b.xml", ""};
    for (const QByteArray &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(store->parseCleanAndWaveData(h, qCompress(cleanWaveStream({{0, name, "x"}})), nullptr));
        EXPECT_FALSE(store->parseCleanAndWaveData(h, qCompress(cleanWaveStream({{1, name, "x"}})), nullptr));
    }
    EXPECT_TRUE(log().contains("refused file name from the board: ../escape.xml"));
    EXPECT_FALSE(QFile::exists(appDir() + "/escape.xml"));
    EXPECT_EQ(config()->clean(), "keep.xml");
    EXPECT_EQ(config()->waveDir(), "keep");
}

// The first entry is good and the second fails. Neither setting may move, since a half-restored
// pair would join a new cleaning file with the old wave set.
TEST_F(BoardFilesTest, SettingsSwitchOnlyAfterEveryFileIsWritten)
{
    config()->setClean("keep.xml");
    config()->setWaveDir("keep");
    // The wave set folder cannot be made: a file is in its way.
    ASSERT_TRUE(trelvo::test::writeFile(file("wave/Blocked"), "file"));
    const QByteArray stream = cleanWaveStream({{0, "new.xml", "clean"}, {1, "Blocked", "pw"}});
    EXPECT_FALSE(store->parseCleanAndWaveData(h, qCompress(stream), nullptr));
    EXPECT_EQ(config()->clean(), "keep.xml");
    EXPECT_EQ(config()->waveDir(), "keep");
    EXPECT_TRUE(log().contains("Failed to open file:"));
}

TEST_F(BoardFilesTest, SubConfigurationIsStoredUnderItsName)
{
    // szName is the second parameter, so it has to be found by its name and not by its position.
    const QByteArray xml = "<?xml version=\"1.0\"?><root><group><param name=\"other\" value=\"1\"/>"
                           "<param name=\"szName\" value=\"board_cfg.xml\"/></group></root>";
    // This area uses blocks of 40960 bytes, not the 16384 of the cleaning and wave files.
    writeBlock(TL_FLASH_SUBCFG_ADDR,
               BoardFilesStore::makeBlock(qCompress(BoardFilesStore::subConfigStream(xml), 9), 40960));
    QString stored;
    ASSERT_TRUE(store->readSubConfigData(h, &stored));
    EXPECT_EQ(stored, "board_cfg.xml");
    EXPECT_EQ(QByteArray::fromStdString(trelvo::test::readFile(file("SoftConfig/board_cfg.xml"))), xml);

    QComboBox combo;
    combo.addItem("old");
    // The old entry is dropped. The list then holds the current configuration path first and
    // selected, and the stored name after it, so storing a file does not switch to it.
    ConfigFileList::fillWithStored(&combo, config(), stored);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), config()->path());
    EXPECT_EQ(combo.itemText(1), "board_cfg.xml");
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(BoardFilesTest, SubConfigurationCases)
{
    struct Case
    {
        const char *what;
        QByteArray xml;
        bool ok;
        const char *logged;
    };
    // A missing szName is no error: the read succeeds but stores nothing. Broken XML and a name
    // that leaves the folder both fail.
    const Case cases[] = {
        {"no szName", "<root><param name=\"a\" value=\"b\"/></root>", true, nullptr},
        {"bad xml", "<root><param", false, "xml data error!"},
        {"escaping name", "<root><param name=\"szName\" value=\"../../x.xml\"/></root>", false,
         "refused file name from the board"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        writeBlock(TL_FLASH_SUBCFG_ADDR,
                   BoardFilesStore::makeBlock(qCompress(BoardFilesStore::subConfigStream(c.xml), 9), 40960));
        // Starts filled, so the empty string expected below shows that the output is cleared on
        // success without a name and on failure alike.
        QString stored = "unchanged";
        EXPECT_EQ(store->readSubConfigData(h, &stored), c.ok);
        EXPECT_TRUE(stored.isEmpty());
        if (c.logged) {
            EXPECT_TRUE(log().contains(c.logged));
        }
    }
    // None of the three cases may leave a file, the successful one included.
    EXPECT_EQ(QDir(appDir() + "/SoftConfig").entryList(QDir::Files).size(), 0);

    // A zeroed block has a length field of 0 and is refused before its payload is looked at. The
    // null output pointer is allowed here.
    QByteArray empty(40960, '\0');
    writeBlock(TL_FLASH_SUBCFG_ADDR, empty);
    EXPECT_FALSE(store->readSubConfigData(h, nullptr));
    EXPECT_TRUE(log().contains("data is error!"));
}

// The records of the shared steps name the operation that ran them.
TEST_F(BoardFilesTest, RecordsNameTheOperation)
{
    // The length field at the front decides, so the same zeroed block serves for both areas,
    // although the second one's blocks are larger.
    QByteArray zeroLength(16384, '\0');
    writeBlock(TL_FLASH_FILES_ADDR, zeroLength);
    writeBlock(TL_FLASH_SUBCFG_ADDR, zeroLength);
    EXPECT_FALSE(store->readCleanAndWaveData(h, nullptr));
    EXPECT_FALSE(store->readSubConfigData(h, nullptr));
    ASSERT_TRUE(trelvo::test::writeFile(file("wave/Blocked"), "file"));
    EXPECT_FALSE(store->parseCleanAndWaveData(h, qCompress(cleanWaveStream({{1, "Blocked", "pw"}})), nullptr));
    // The leading space and the colon pin the whole name of the operation, so a record with a
    // longer name that merely ends the same way does not match.
    for (const char *record : {" readCleanAndWaveData:data is error!", " readSubConfigData:data is error!",
                               " parseCleanAndWaveData:Failed to open file:"}) {
        SCOPED_TRACE(record);
        EXPECT_TRUE(log().contains(record)) << log().toStdString();
    }
    // The shared steps must not sign with their own names, or a record would not tell which
    // operation failed.
    EXPECT_FALSE(log().contains(" readBlock:"));
    EXPECT_FALSE(log().contains(" writeFile:"));
}

} // namespace

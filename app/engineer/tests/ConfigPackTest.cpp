// The configuration pack: the entry layout byte for byte, packs cut short at
// every length, hostile sizes and names, and a pack built from one program
// folder and board taken over by another.
#include "CPrintParam.h"
#include "ConfigPack.h"
#include "ConfigPackBuilder.h"
#include "ConfigPackImport.h"
#include "DeviceCommand.h"
#include "EngineerBoardFixture.h"
#include "QtGbk.h"
#include "RecordText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstring>

namespace {

// Checks packs first as plain bytes and then as files carried from one program folder to another.
// The codec tests need no board; the helpers here put entries together by hand, so that parse also
// meets sizes and names that do not match their data. In the folder tests the sources are gathered
// and built into a pack file, which an import loads and then takes over entry by entry into files,
// settings and board flash. Load has to succeed before anything can be taken. The simulated board
// keeps its flash in a state folder, so switching that folder gives a second board.
QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(v, b.data());
    return b;
}

// An entry as raw bytes, the name field given whole (padded with NULs).
QByteArray rawEntry(quint32 type, quint32 size, const QByteArray &nameField, const QByteArray &data)
{
    // The size is passed on its own and may contradict the data. The name is cut or padded to
    // exactly 200 bytes, so a name of 200 bytes leaves no room for a NUL.
    QByteArray name = nameField.left(ConfigPack::kNameSize);
    name.append(QByteArray(ConfigPack::kNameSize - name.size(), '\0'));
    return u32(type) + u32(size) + name + data;
}

// A file that cannot be opened and an empty file both come back as empty bytes, so a test that
// needs the content has to check for that itself.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, since opening a file for writing does not create them. A short
// write counts as a failure.
bool writeAll(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

QByteArray defaultParamFile()
{
    return readAll(QString::fromStdString(trelvo::test::binDir()) + QStringLiteral("/SoftConfig/trelvo_default.xml"));
}

const QByteArray kCleanXml = "<?xml version=\"1.0\"?>\n<config><clean mode=\"1\"/></config>\n";

} // namespace

TEST(ConfigPackCodec, AnEntryIsLaidOutByteForByte)
{
    const QByteArray bytes = ConfigPack::entryBytes(3, QByteArray("xyz"), QStringLiteral("sub.xml"));
    // 4 bytes of type, 4 of size and 200 of name make 208, so the data starts at offset 208.
    ASSERT_EQ(bytes.size(), 208 + 3);
    EXPECT_EQ(bytes.left(4), QByteArray::fromHex("03000000"));
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("03000000"));
    EXPECT_EQ(bytes.mid(8, 7), QByteArray("sub.xml"));
    EXPECT_EQ(bytes.mid(15, 193), QByteArray(193, '\0'));
    EXPECT_EQ(bytes.mid(208), QByteArray("xyz"));

    // The name is GBK; a long one is cut to 199 bytes, a NUL always follows.
    const QByteArray gbk = ConfigPack::entryBytes(0, QByteArray(), QStringLiteral("配置.xml"));
    // Two Chinese characters take two bytes each in GBK, which with ".xml" makes 8 bytes; in UTF-8
    // they would take 10.
    EXPECT_EQ(gbk.mid(8, 8), trelvo::text::toGbkBytes(QStringLiteral("配置.xml")));
    const QByteArray longName = ConfigPack::entryBytes(1, QByteArray(), QString(250, QLatin1Char('a')));
    EXPECT_EQ(longName.mid(8, 199), QByteArray(199, 'a'));
    // Offset 207 is 8 + 199, the last byte of the name field, which stays NUL however long the
    // name is.
    EXPECT_EQ(longName.at(207), '\0');

    // The entries are looked up by type and not by position: type 3 comes first in these bytes and
    // is still found with at(3).
    const ConfigPack::Read back = ConfigPack::parse(bytes + gbk);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.entries.at(3).name, QStringLiteral("sub.xml"));
    EXPECT_EQ(back.entries.at(3).data, QByteArray("xyz"));
    EXPECT_EQ(back.entries.at(0).name, QStringLiteral("配置.xml"));
    EXPECT_TRUE(back.entries.at(0).data.isEmpty());
}

TEST(ConfigPackCodec, APackCutAnywhereIsRefusedWhole)
{
    const QByteArray first = ConfigPack::entryBytes(0, QByteArray("<a/>"), QStringLiteral("a.xml"));
    const QByteArray pack = first + ConfigPack::entryBytes(2, QByteArray("<b/>"), QStringLiteral("b.xml"));
    // No bytes at all make a valid pack without entries, which is why the loop below starts at 1.
    EXPECT_TRUE(ConfigPack::parse(QByteArray()).ok());
    EXPECT_TRUE(ConfigPack::parse(QByteArray()).entries.empty());
    for (int cut = 1; cut < pack.size(); ++cut) {
        SCOPED_TRACE(cut);
        const ConfigPack::Read read = ConfigPack::parse(pack.left(cut));
        // A cut exactly at the end of the first entry, byte 212, cannot be told from a shorter
        // whole pack, so it is the one length in the loop that is accepted.
        if (cut == first.size()) {
            EXPECT_TRUE(read.ok());
            EXPECT_EQ(read.entries.size(), 1u);
            continue;
        }
        EXPECT_FALSE(read.ok());
        // When the second entry is cut, the first one, though complete, is dropped as well.
        EXPECT_TRUE(read.entries.empty());
        // Position inside the entry being read when the bytes end. Cut 250 is 250 - 212 = 38 in
        // the second entry, which falls between 8 and 207 and so is an error in the name.
        const int at = cut < first.size() ? cut : cut - first.size();
        const ConfigPack::Error expected = at < 4     ? ConfigPack::Error::Type
                                           : at < 8   ? ConfigPack::Error::FileSize
                                           : at < 208 ? ConfigPack::Error::FileName
                                                      : ConfigPack::Error::FileData;
        EXPECT_EQ(read.error, expected);
    }
    // The message gives the size the entry claims, 4, and not the 3 bytes that were left.
    EXPECT_EQ(ConfigPack::errorText(ConfigPack::parse(pack.left(pack.size() - 1))),
              QStringLiteral("Failed to read file data, expected 4"));
}

TEST(ConfigPackCodec, HostileSizesNamesAndTypes)
{
    // The size field is under the control of whoever wrote the pack, so it has to be checked
    // against the bytes present before any data is taken. 0xFFFFFFFF would be -1 in a signed
    // 32-bit number and could slip past a plain comparison. A name without a NUL has to end at
    // byte 200 of its field.
    const struct
    {
        const char *what;
        QByteArray pack;
        bool ok;
    } rows[] = {
        {"size past the end", rawEntry(0, 100, "a.xml", QByteArray(10, 'x')), false},
        {"size 4 GiB - 1", rawEntry(0, 0xFFFFFFFFu, "a.xml", QByteArray(10, 'x')), false},
        {"size above 64 MiB", rawEntry(0, 64u * 1024 * 1024 + 1, "a.xml", QByteArray()), false},
        {"size 0", rawEntry(2, 0, "c.xml", QByteArray()), true},
        {"name field without NUL", rawEntry(0, 1, QByteArray(200, 'n'), "x"), true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(ConfigPack::parse(row.pack).ok(), row.ok);
    }
    const ConfigPack::Read huge = ConfigPack::parse(rows[1].pack);
    EXPECT_EQ(ConfigPack::errorText(huge), QStringLiteral("Failed to read file data, expected 4294967295"));

    // Blank names, repeated and unknown types.
    const ConfigPack::Read read = ConfigPack::parse(rawEntry(3, 1, QByteArray(), "a") + rawEntry(0, 1, "  \t ", "b")
                                                    + rawEntry(7, 1, "x.bin", "c") + rawEntry(0, 1, "second.xml", "d"));
    // Four entries leave three types. The later entry of type 0 replaces the earlier one, a
    // nameless entry gets a name made from its type number, and the unknown type 7 is kept and not
    // refused.
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.entries.at(3).name, QStringLiteral("unknown_type_3.bin"));
    EXPECT_EQ(read.entries.at(0).name, QStringLiteral("second.xml"));
    EXPECT_EQ(read.entries.at(0).data, QByteArray("d"));
    EXPECT_EQ(read.entries.at(7).data, QByteArray("c"));
}

TEST(ConfigPackCodec, SubConfigImageFitsOrIsRefused)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><Param name=\"sub\"/>";
    const QByteArray image = ConfigPack::subConfigImage(xml);
    // The image always has the same size: a 4-byte little-endian length, a compressed stream of
    // that length, and zeros up to 40960.
    ASSERT_EQ(image.size(), 40960);
    const quint32 length = qFromLittleEndian<quint32>(image.constData());
    // qUncompress expects the uncompressed size in front of the zlib data, so the stored length
    // has to cover that header too.
    const QByteArray stream = qUncompress(image.mid(4, int(length)));
    ASSERT_EQ(stream.size(), 8 + xml.size());
    EXPECT_EQ(qFromLittleEndian<qint32>(stream.constData()), 20);
    EXPECT_EQ(qFromLittleEndian<qint32>(stream.constData() + 4), xml.size());
    EXPECT_EQ(stream.mid(8), xml);
    // 40956 is what is left after the length field. Zeros in the rest mean that nothing of a
    // longer, earlier image can remain behind it in flash.
    EXPECT_EQ(image.mid(4 + int(length)), QByteArray(40956 - int(length), '\0'));

    // Random bytes do not compress: 60000 of them cannot fit.
    QByteArray noise(60000, '\0');
    // A fixed seed gives the same bytes in each run. The top byte is taken because the low bits of
    // such a generator repeat after short periods, which would compress well.
    quint32 seed = 12345;
    for (char &c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    EXPECT_TRUE(ConfigPack::subConfigImage(noise).isEmpty());
}

class ConfigPackFolders : public EngineerBoardFixture
{
protected:
    // A program folder of the other installation, with its own settings.
    void SetUp() override
    {
        EngineerBoardFixture::SetUp();
        // The settings are written before the configuration object is created, so it starts with
        // two known names. Tests can then see whether an import changed them.
        ASSERT_TRUE(trelvo::test::writeFile(m_other.file("System/DeviceConfig.ini"),
                                            "[config]\npath=old.xml\nclean=oldclean.xml\nloadConfigSel=1\n"));
        m_otherConfig = std::make_unique<AppCenterConfig>(otherDir());
    }
    QString otherDir() const { return QString::fromStdString(m_other.path()); }

    // A pack file holding the given raw bytes.
    QString packFile(const QByteArray &bytes)
    {
        // There is one path for all packs, so a second call overwrites the first pack; load it
        // before making another.
        const QString path = appDir() + QStringLiteral("/pack.cfg");
        EXPECT_TRUE(writeAll(path, bytes));
        return path;
    }

    trelvo::test::TempDir m_other{"engpackother"};
    // Declared after the folder, so it is destroyed first, while its folder object still exists.
    std::unique_ptr<AppCenterConfig> m_otherConfig;
};

TEST_F(ConfigPackFolders, APackBuiltHereGivesTheSameFilesSettingsAndFlashThere)
{
    // The first board's power-on block and this folder's files.
    QByteArray block(4096, '\0');
    // The product wraps at 256, and as 7 is odd, 256 bytes in a row all differ. A block that
    // arrives shifted or in part therefore does not compare equal.
    for (int i = 0; i < block.size(); ++i)
        block[i] = char(i * 7);
    ASSERT_TRUE(DeviceCommand::flashTransfer(h, TL_FLASH_WRITE, reinterpret_cast<unsigned char *>(block.data()), 0,
                                             4096, boardSleep()));
    const QByteArray param = defaultParamFile();
    ASSERT_FALSE(param.isEmpty());
    ASSERT_TRUE(writeAll(appDir() + QStringLiteral("/SoftConfig/machine A.xml"), param));
    ASSERT_TRUE(writeAll(appDir() + QStringLiteral("/SoftConfig/sub.xml"), param));
    ASSERT_TRUE(writeAll(appDir() + QStringLiteral("/Action/clean.xml"), kCleanXml));

    ConfigPackSources sources;
    sources.configPath = appDir() + QStringLiteral("/SoftConfig/machine A.xml");
    sources.cleanPath = appDir() + QStringLiteral("/Action/clean.xml");
    sources.subConfigPath = appDir() + QStringLiteral("/SoftConfig/sub.xml");
    // The block is read back from the board and compared before the build, so a later difference
    // in flash must come from the pack or the import.
    ASSERT_TRUE(ConfigPackBuilder::readPowerOnBlock(h, &sources.powerOnBlock, boardSleep()));
    EXPECT_EQ(sources.powerOnBlock, block);
    const QString pack = appDir() + QStringLiteral("/out/machine A.cfg");
    QDir().mkpath(appDir() + QStringLiteral("/out"));
    ASSERT_TRUE(ConfigPackBuilder::build(pack, sources));
    // A built pack leaves no working file behind, neither in the settings folder nor beside the
    // pack.
    EXPECT_FALSE(QFile::exists(appDir() + QStringLiteral("/SoftConfig/temp.bin")));
    EXPECT_EQ(QDir(appDir() + QStringLiteral("/out")).entryList(QDir::Files), QStringList{"machine A.cfg"});

    // The second board and folder.
    tlCloseAll();
    // The open handles are closed before the state folder changes, so h belongs to the first board
    // only and everything below uses the new handle.
    ASSERT_EQ(tlsimSetStateDir(m_other.file("BoardSim").c_str()), 0);
    tlsimSetTimeScale(0);
    TLHANDLE other = openReady();
    ConfigPackImport import(m_otherConfig.get(), otherDir());
    import.setSleep(boardSleep());
    ASSERT_TRUE(import.load(pack));
    for (quint32 type : ConfigPackImport::kChoices)
        EXPECT_TRUE(import.has(type)) << type;
    const auto outcomes = import.take(other, QStringLiteral("0.0.0.0"), {0, 1, 2, 3});
    // Four types are asked for and five outcomes come back, so one type can report more than one
    // step and an outcome cannot be found by its type number.
    ASSERT_EQ(outcomes.size(), 5u);
    for (const auto &o : outcomes)
        EXPECT_TRUE(o.done) << o.detail.toStdString();

    // The parameter file became the configuration: its values, named after itself.
    const QString switched = otherDir() + QStringLiteral("/SoftConfig/machine A.xml");
    TL_PRINTER_CONFIG taken{}, packed{};
    ASSERT_TRUE(CPrintParam().loadConfigFile(QFile::encodeName(switched).constData(), taken));
    ASSERT_TRUE(CPrintParam().loadConfigFile(QFile::encodeName(sources.configPath).constData(), packed));
    EXPECT_EQ(RecordText::read(taken.stUiConfig.szName), QStringLiteral("machine A.xml"));
    // The import names the configuration after its own file, so this field may differ. Copying the
    // packed name over it lets the comparison below cover the rest of the record in one go.
    std::memcpy(taken.stUiConfig.szName, packed.stUiConfig.szName, sizeof taken.stUiConfig.szName);
    EXPECT_EQ(std::memcmp(&taken, &packed, sizeof taken), 0);
    EXPECT_EQ(readAll(otherDir() + QStringLiteral("/SoftConfig/sub.xml")), param);
    EXPECT_EQ(readAll(otherDir() + QStringLiteral("/Action/clean.xml")), kCleanXml);
    EXPECT_EQ(m_otherConfig->path(), QStringLiteral("machine A.xml"));
    EXPECT_EQ(m_otherConfig->clean(), QStringLiteral("clean.xml"));

    QByteArray flash0(4096, '\0'), flashE(40960, '\0');
    ASSERT_EQ(tlsimReadFlash(nullptr, 0, 0, reinterpret_cast<unsigned char *>(flash0.data()), 4096), 0);
    // The sub-configuration goes to two places: into the folder as the plain file, and into flash
    // at 0xE000 as the compressed image. The power-on block lies at offset 0.
    ASSERT_EQ(tlsimReadFlash(nullptr, 0, 0xE000, reinterpret_cast<unsigned char *>(flashE.data()), 40960), 0);
    EXPECT_EQ(flash0, block);
    EXPECT_EQ(flashE, ConfigPack::subConfigImage(param));
    EXPECT_TRUE(log().contains(QStringLiteral("flash 0xe000")));
}

TEST_F(ConfigPackFolders, AFailedBuildLeavesNoPackAndKeepsAnEarlierOne)
{
    ASSERT_TRUE(writeAll(appDir() + QStringLiteral("/SoftConfig/a.xml"), defaultParamFile()));
    ASSERT_TRUE(writeAll(appDir() + QStringLiteral("/Action/empty.xml"), QByteArray()));
    const QString pack = appDir() + QStringLiteral("/a.cfg");
    ASSERT_TRUE(writeAll(pack, "earlier"));
    ConfigPackSources sources;
    sources.configPath = appDir() + QStringLiteral("/SoftConfig/a.xml");
    sources.powerOnBlock = QByteArray(4096, 'b');
    // The other sources are usable, so the empty cleaning file alone makes this build fail. The
    // pack from before must survive it byte for byte.
    sources.cleanPath = appDir() + QStringLiteral("/Action/empty.xml");
    EXPECT_FALSE(ConfigPackBuilder::build(pack, sources));
    EXPECT_EQ(readAll(pack), QByteArray("earlier"));

    // A chosen ".bin" of any size goes in unchanged, under its own name.
    ASSERT_TRUE(writeAll(appDir() + QStringLiteral("/Action/clean.xml"), kCleanXml));
    ASSERT_TRUE(writeAll(appDir() + QStringLiteral("/power.bin"), QByteArray(5000, 'p')));
    sources.cleanPath = appDir() + QStringLiteral("/Action/clean.xml");
    // The block set above is still in the sources; the chosen file wins over it, as the 'p' bytes
    // in entry 1 show.
    sources.powerOnPath = appDir() + QStringLiteral("/power.bin");
    // A sub-configuration that does not exist is left out and the build goes on, which leaves the
    // three entries of types 0, 1 and 2.
    sources.subConfigPath = appDir() + QStringLiteral("/SoftConfig/gone.xml");
    ASSERT_TRUE(ConfigPackBuilder::build(pack, sources));
    const ConfigPack::Read read = ConfigPack::parse(readAll(pack));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.entries.at(1).name, QStringLiteral("power.bin"));
    EXPECT_EQ(read.entries.at(1).data, QByteArray(5000, 'p'));
    // A file chosen by path belongs to the user and must not be removed after the build, unlike a
    // working file.
    EXPECT_TRUE(QFile::exists(appDir() + QStringLiteral("/power.bin")));
}

TEST_F(ConfigPackFolders, HostileEntriesAreNotTakenOver)
{
    const QByteArray param = defaultParamFile();
    // The first four rows carry content that would be accepted, so only their names can be the
    // reason for refusal; the last five have plain names and fail by content. A power-on block has
    // to be exactly 4096 bytes here, although the builder packs a file of any size.
    const struct
    {
        const char *what;
        quint32 type;
        QByteArray name;
        QByteArray data;
    } rows[] = {
        {"parent folder", 0, "../escape.xml", param},
        {"separator", 0, "sub/dir.xml", param},
        {"backslash", 2, "..\\escape.xml", kCleanXml},
        {"absolute", 2, "/tmp/engq-absolute.xml", kCleanXml},
        {"no parameter file", 0, "bad.xml", "<config/>"},
        {"no cleaning file", 2, "bad.xml", "not xml at all"},
        {"power-on block of 4095 bytes", 1, "p.bin", QByteArray(4095, 'x')},
        {"power-on block of 4097 bytes", 1, "p.bin", QByteArray(4097, 'x')},
        {"sub-configuration no parameter file", 3, "sub.xml", "<x/>"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        tlsimClearCommands();
        ConfigPackImport import(m_otherConfig.get(), otherDir());
        import.setSleep(boardSleep());
        // The size matches the data, so load accepts the pack and the refusal has to come from
        // take.
        ASSERT_TRUE(import.load(packFile(rawEntry(row.type, quint32(row.data.size()), row.name, row.data))));
        // All four types are asked for although the pack holds one, so missing types must not
        // count as done either.
        const auto outcomes = import.take(h, QStringLiteral("0.0.0.0"), {0, 1, 2, 3});
        EXPECT_FALSE(ConfigPackImport::anyDone(outcomes));
        EXPECT_EQ(tlsimCountCommands("tlSpiFlash"), 0);
        EXPECT_EQ(m_otherConfig->path(), QStringLiteral("old.xml"));
        EXPECT_EQ(m_otherConfig->clean(), QStringLiteral("oldclean.xml"));
    }
    // One level above the settings folder, where the name with the two dots would have landed.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(m_other.path()) + QStringLiteral("/escape.xml")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/engq-absolute.xml")));
    // Nothing may remain in the target folders, not even a file that was written first and checked
    // afterwards.
    EXPECT_TRUE(QDir(otherDir() + QStringLiteral("/SoftConfig")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(otherDir() + QStringLiteral("/Action")).entryList(QDir::Files).isEmpty());

    // A pack cut short offers nothing.
    ConfigPackImport cut(m_otherConfig.get(), otherDir());
    // The entry claims 10 bytes and has 5, so load fails and keeps no entries that a caller could
    // still take.
    EXPECT_FALSE(cut.load(packFile(rawEntry(0, 10, "a.xml", "12345"))));
    EXPECT_TRUE(cut.entries().empty());
}

TEST_F(ConfigPackFolders, AFailedFlashWriteIsReportedAndTheFilesStillLand)
{
    const QByteArray param = defaultParamFile();
    // The flash entry comes before the cleaning file and is asked for first, so the file that
    // lands shows that a failed step does not end the import.
    const QString pack = packFile(ConfigPack::entryBytes(1, QByteArray(4096, 'q'), QStringLiteral("temp.bin"))
                                  + ConfigPack::entryBytes(2, kCleanXml, QStringLiteral("c.xml")));
    ConfigPackImport import(m_otherConfig.get(), otherDir());
    import.setSleep(boardSleep());
    ASSERT_TRUE(import.load(pack));
    tlsimFailNext("tlSpiFlash", TL_ERR_BUSY);
    const auto outcomes = import.take(h, QStringLiteral("0.0.0.0"), {1, 2});
    // In this case there is one outcome for each type, in the order asked: index 0 is the power-on
    // block, index 1 the cleaning file.
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_FALSE(outcomes[0].done);
    EXPECT_TRUE(outcomes[1].done);
    EXPECT_EQ(m_otherConfig->clean(), QStringLiteral("c.xml"));
    EXPECT_TRUE(log().contains(QStringLiteral("write board data error!")));
}

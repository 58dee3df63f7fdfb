// The saved RIP settings: defaults, the file's element order and value forms,
// and what a damaged file does.
#include "LogCapture.h"
#include "RipParamStore.h"
#include "TestSupport.h"

#include <QDomDocument>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using trelvo::test::TempDir;

namespace {

// Checks a settings store by driving it through a real XML file in a temporary folder. Each test
// puts a file in place or leaves it out, constructs a store on its path, compares the getters,
// then saves and parses the file again. That second parse goes through Qt's DOM rather than the
// store, so a mistake made alike in the store's reading and writing still shows. The fixture holds
// the folder and path, and gtest builds a new one for each test.
QStringList elementNames(const QString &path)
{
    QFile f(path);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return {};
    QStringList names;
    // Walks direct children only and skips text nodes, so the indentation between elements adds no
    // names.
    for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// A missing element gives an empty string, since a null QDomElement has no text; the marker
// returned for an unreadable file keeps the two cases apart in a failed comparison.
QString elementText(const QString &path, const QString &name)
{
    QFile f(path);
    QDomDocument doc;
    if (!f.open(QIODevice::ReadOnly) || !doc.setContent(&f))
        return QStringLiteral("<no xml>");
    return doc.documentElement().firstChildElement(name).text();
}

// The 45 keys in the order a new file holds them, as the settings list gives them.
const QStringList kDocumentedOrder = {
    "fZoomX", "fZoomY", "nDpiX", "nDpiY", "nBit", "nPass",
    "WhiteSpot1Enable", "WhiteSpot1Density", "WhiteSpot1Indent", "WhiteSpot1Type",
    "WhiteSpot2Enable", "WhiteSpot2Density", "WhiteSpot2Indent", "WhiteSpot2Type",
    "WhiteSpot3Enable", "WhiteSpot3Density", "WhiteSpot3Indent", "WhiteSpot3Type",
    "WhiteSpot4Enable", "WhiteSpot4Density", "WhiteSpot4Indent", "WhiteSpot4Type",
    "PicDir", "PrnDir", "IccDir", "ColorChan", "PrnOrder", "IccRgbProfile", "IccCmykProfile",
    "ripEngine", "tiltAngle", "contrast", "brightness", "saturation", "enableOutputSize",
    "outputWidth", "outputHeight", "RIPScale", "ripReverse", "RIPAutoPrint", "showPrnOrder",
    "isSetShow", "RIPOutputMode", "RIPScheme", "Schem"};

class RipParamStoreTest : public ::testing::Test
{
protected:
    void SetUp() override { LogCapture::instance(); }
    TempDir dir{"ripstore"};
    // Must stay declared after dir: members are initialised in declaration order, and this one
    // calls dir.file().
    QString path = QString::fromStdString(dir.file("System/RipSavePara.xml"));
    void write(const QByteArray &bytes) { trelvo::test::writeFile(path.toStdString(), bytes.toStdString()); }
};

} // namespace

TEST_F(RipParamStoreTest, WithoutAFileDefaultsStandAndTheFirstSaveWritesEveryKeyInOrder)
{
    // Nothing is written beforehand here, so the folder must be made first: save() fails where it
    // is missing, as the last test shows.
    QDir().mkpath(QFileInfo(path).absolutePath());
    RipParamStore store(path);
    EXPECT_EQ(store.fZoomX(), 1.0);
    EXPECT_EQ(store.nDpiX(), 720);
    EXPECT_EQ(store.nDpiY(), 1200);
    EXPECT_EQ(store.nBit(), 2);
    EXPECT_EQ(store.WhiteSpot3Density(), 100.0);
    EXPECT_EQ(store.PrnOrder(), "KCMY");
    EXPECT_EQ(store.ripEngine(), 2);
    EXPECT_TRUE(store.enableOutputSize());
    EXPECT_EQ(store.outputWidth(), 100.0f);
    EXPECT_TRUE(store.ripReverse());
    EXPECT_TRUE(store.isSetShow());
    EXPECT_TRUE(store.Schem());
    EXPECT_FALSE(store.RIPAutoPrint());
    ASSERT_TRUE(store.save());
    EXPECT_EQ(elementNames(path), kDocumentedOrder);
    const QString text = QString::fromUtf8(QByteArray::fromStdString(trelvo::test::readFile(path.toStdString())));
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n    <fZoomX>1</fZoomX>"));
    EXPECT_EQ(elementText(path, "outputWidth"), "100");
}

TEST_F(RipParamStoreTest, AFileWithOneKeyKeepsItsPlaceAndGetsTheOthersAppended)
{
    write("<?xml version=\"1.0\"?><settings><extra>keep</extra><nDpiX>1440</nDpiX></settings>");
    RipParamStore store(path);
    EXPECT_EQ(store.nDpiX(), 1440);
    EXPECT_EQ(store.nDpiY(), 1200);
    ASSERT_TRUE(store.save());
    const QStringList names = elementNames(path);
    // The 45 known keys plus "extra": two elements were there already and 44 are appended, so
    // nDpiX is not written twice.
    ASSERT_EQ(names.size(), 46);
    EXPECT_EQ(names.mid(0, 2), (QStringList{"extra", "nDpiX"}));
    EXPECT_EQ(elementText(path, "extra"), "keep");
    EXPECT_EQ(elementText(path, "nDpiX"), "1440");
}

TEST_F(RipParamStoreTest, ValueFormsReadAndWrite)
{
    // A value can change on its way through the store: 1234567 is read in full but saved with six
    // significant digits as 1.23457e+06, which a later load would take as 1234570.
    struct Row
    {
        const char *what;
        const char *key;
        const char *stored;
        std::function<QString(const RipParamStore &)> read;
        const char *expected;
        const char *savedBack;
    } rows[] = {
        {"flag true", "WhiteSpot2Enable", "true", [](auto &s) { return QString::number(s.WhiteSpot2Enable()); }, "1", "true"},
        {"flag in capitals", "WhiteSpot2Enable", "True", [](auto &s) { return QString::number(s.WhiteSpot2Enable()); }, "0", "false"},
        {"number that is none", "nDpiX", "abc", [](auto &s) { return QString::number(s.nDpiX()); }, "0", "0"},
        {"fraction", "fZoomX", "1.5", [](auto &s) { return QString::number(s.fZoomX()); }, "1.5", "1.5"},
        {"large double", "fZoomY", "1234567", [](auto &s) { return QString::number(s.fZoomY(), 'f', 0); }, "1234567", "1.23457e+06"},
        {"empty element keeps default", "PrnOrder", "", [](auto &s) { return s.PrnOrder(); }, "KCMY", "KCMY"},
        {"text as it stands", "RIPScheme", "Glossy 2", [](auto &s) { return s.RIPScheme(); }, "Glossy 2", "Glossy 2"},
        {"float", "outputHeight", "50.25", [](auto &s) { return QString::number(s.outputHeight()); }, "50.25", "50.25"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        // Both %1 places take the key, so an empty stored value gives an element that is present
        // but has no text.
        write(QStringLiteral("<root><%1>%2</%1></root>").arg(row.key, row.stored).toUtf8());
        RipParamStore store(path);
        EXPECT_EQ(row.read(store), row.expected);
        ASSERT_TRUE(store.save());
        EXPECT_EQ(elementText(path, row.key), row.savedBack);
    }
}

TEST_F(RipParamStoreTest, ADamagedFileGivesDefaultsAndIsKeptAsideOnSave)
{
    // The root is never closed. The nDpiX before the break is complete, yet the store must drop it
    // and report 720, not 1440.
    const QByteArray damaged = "<root><nDpiX>1440</nDpiX>";
    write(damaged);
    // Taken before the store is constructed, because the message is expected from the load, not
    // from the save.
    const int mark = LogCapture::instance().mark();
    RipParamStore store(path);
    EXPECT_EQ(store.nDpiX(), 720);
    EXPECT_TRUE(LogCapture::instance().since(mark).contains("RIP settings file is no XML"));
    // A fixed clock makes the kept file's name predictable: 4 March 2026, 05:06:07 becomes the
    // suffix 20260304050607. It has to be set before save(), which names that file.
    store.setClock([] { return QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)); });
    store.setNDpiY(600);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(trelvo::test::readFile(path.toStdString() + ".bad-20260304050607"), damaged.toStdString());
    EXPECT_EQ(elementText(path, "nDpiY"), "600");
    // Later saves go on normally.
    store.setNDpiY(900);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(elementText(path, "nDpiY"), "900");
}

TEST_F(RipParamStoreTest, SetWithoutSaveLeavesTheFileAndAMissingFolderIsReported)
{
    write("<root><nBit>1</nBit></root>");
    RipParamStore store(path);
    store.setNBit(4);
    EXPECT_EQ(store.nBit(), 4);
    // The setter changed only the store's own value; the file still holds the 1 written above.
    EXPECT_EQ(elementText(path, "nBit"), "1");

    RipParamStore nowhere(QString::fromStdString(dir.file("missing/RipSavePara.xml")));
    EXPECT_FALSE(nowhere.save());
}

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "DeviceSettingsTable.h"
#include "SettingsFile.h"
#include "SettingsTestSupport.h"
#include "TestSupport.h"
#include "UiSettingsTable.h"

#include <QColor>
#include <QDir>
#include <QSettings>
#include <QSet>

#include <iterator>

#include <gtest/gtest.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// The keys of "UiConfig.ini" with the value a fresh program folder gets
// (as the file stores it; null: the key is not written) and what a read of
// the key gives while it is absent (after a repair, where a getter repairs).
// Values as the settings store's documentation lists them; "Translation_cn.ts"
// is the file name the translation loader reads (the documented ".xml" names no
// file it could read), and the rows marked "ours" are the program's own: where the
// remote servers listen and whom they serve (peers, page origins), the remote
// files' folder and the upload limit.
struct UiKey
{
    const char *key;
    const char *written;
    const char *absentReads;
};
const UiKey kUiKeys[] = {
    {"config/autoRun", "false", "false"},
    {"config/remind", "true", "false"},
    {"config/UIShowMode", "0", "1"},
    {"config/bmpItemWidth", "200", "200"},
    {"config/ScanDevice", "1", "1"},
    {"config/Scanlength", "150", "200"},
    {"config/ScanInterval", "2", "2"},
    {"config/StartPos", "100", "200"},
    {"config/PreviewMode", "0", "200"},
    {"config/RIPAutoPrint", "false", "false"},
    {"config/enableOutputSize", "false", "false"},
    {"config/outputWidth", "100", "100"},
    {"config/outputHeight", "100", "100"},
    {"config/Schem", "false", "false"},
    {"config/RIPScheme", "", ""},
    {"config/isSetShow", "true", "true"},
    {"config/RIPScale", "true", "true"},
    {"config/MTMode", "0", "0"},
    {"config/font", "SimSun", "SimSun"},
    {"config/showConfigSet", "false", "false"},
    {"config/showConfigMode", "0", "0"},
    {"config/SpecialMode", "0", "0"},
    {"config/scanBaud", "0", "0"},
    {"config/ScanOffset", "0", "0"},
    {"config/PrintLogMode", "0", "0"},
    {"config/ShowCleanDialog", "false", "false"},
    {"config/ShowYMotorAdjust", "false", "false"},
    {"config/YMotorAdjustSpeed", "0", "0"},
    {"config/YMotorAdjustDistance", "0", "0"},
    {"config/RememberPrintQueue", "false", "false"},
    {"config/RipTcpSverPort", "9100", "9100"},
    {"config/UdpSverPort", "8999", "8999"},
    {"config/TranslationFile", "Translation_cn.ts", "Translation_cn.ts"},
    {"config/UdpSverBindAddress", "127.0.0.1", "127.0.0.1"},  // ours
    {"config/UdpSverAllowedPeers", "", ""},                    // ours
    {"config/RipTcpSverBindAddress", "127.0.0.1", "127.0.0.1"}, // ours
    {"config/RipTcpSverAllowedPeers", "", ""},                 // ours
    {"config/RemoteFilesDir", "RemoteFiles", "RemoteFiles"},   // ours
    {"config/inkOrderName0", "K", "K"},
    {"config/inkOrderName1", "C", "C"},
    {"config/inkOrderName2", "M", "M"},
    {"config/inkOrderName3", "Y", "Y"},
    {"config/inkOrderName4", "LC", "LC"},
    {"config/inkOrderName5", "LM", "LM"},
    {"config/inkOrderName6", "LY", "LY"},
    {"config/inkOrderName7", "LK", "LK"},
    {"config/inkOrderName8", "White", "White"},
    {"config/inkOrderName9", "Oil", "Oil"},
    {"config/inkOrderName10", "Spot", "Spot"},
    {"config/inkOrderName11", "O", "O"},
    {"config/inkOrderName12", "R", "R"},
    {"config/inkOrderName13", "G", "G"},
    {"config/inkOrderName14", "B", "B"},
    {"Canvas/CanvasWidth", "800", "800"},
    {"Canvas/CanvasHeight", "800", "800"},
    {"Canvas/RIPLayoutShow", "false", "false"},
    {"Canvas/HSpacing", "0", "0"},
    {"Canvas/Margin", "0", "0"},
    {"Canvas/VSpacing", "0", "0"},
    {"Canvas/dpi", "300", "300"},
    {"Canvas/colorMode", "1", "1"},
    {"Canvas/exportSuffix", "tif", "tif"},
    {"Canvas/RulerShow", "true", "true"},
    {"Canvas/CanvasPrintMode", "0", "0"},
    {"AutoLayout/Spacing", nullptr, "5"},
    {"AutoLayout/Margin", nullptr, "5"},
    {"AutoLayout/AllowRotate", nullptr, "false"},
    {"AutoLayout/SortByHeight", nullptr, "0"},
    {"Barcode/Type", "0", "0"},
    {"Barcode/Symbology", "0", "0"},
    {"Barcode/Mode", "0", "0"},
    {"Barcode/WidthMM", "30", "30"},
    {"Barcode/HeightMM", "30", "30"},
    {"Barcode/ForegroundColor", "#ff000000", "#ff000000"}, // opaque black
    {"Barcode/BackgroundColor", "#00000000", "#00000000"}, // fully transparent
    {"Barcode/FontFamily", "", ""},
    {"Barcode/FontSizePt", "12", "12"},
    {"Barcode/Bold", "false", "false"},
    {"Barcode/Italic", "false", "false"},
    {"Barcode/Hrt", "false", "false"},
    {"Barcode/StartRow", "0", "0"},
    {"WebSocket/WebSocketClientShow", "true", "false"},
    {"WebSocket/WebSocketClientEnable", "false", "false"},
    {"WebSocket/WebSocketClientUrl", "", ""},
    {"WebSocket/WebSocketServerShow", "true", "false"},
    {"WebSocket/WebSocketServerEnable", "false", "false"},
    {"WebSocket/WebSocketServerPort", "9821", "9896"},
    {"WebSocket/WebSocketServerHeartbeat", "30", "30"},
    {"WebSocket/WebSocketServerBindAddress", "127.0.0.1", "127.0.0.1"}, // ours
    {"WebSocket/WebSocketServerAllowedPeers", "", ""},                  // ours
    {"WebSocket/WebSocketServerAllowedOrigins", "", ""},                // ours
    {"WebSocket/WebSocketServerUploadLimitMB", "256", "256"},           // ours
    {"SerialPort/BaudRate", "9600", "9600"},
    {"SerialPort/Enable", "false", "false"},
    {"SerialPort/Name", "", ""},
    {"DetectPort/DetectPort", "0", "0"},
    {"DetectPort/SpecifyPath", "", ""},
    {"DetectPort/FileType", "0", "0"},
    {"DetectPort/PrintMode", "0", "0"},
    {"DetectPort/DetectPortPrintEnable", "false", "false"},
    {"DetectPort/SpecifyPathMode", "0", "0"},
};

// "DeviceConfig.ini": nothing is written; what a read of an absent key
// gives. The access rows are the program's own: the hashes of the codes it
// was delivered with.
const UiKey kDeviceKeys[] = {
    {"config/path", nullptr, ""},
    {"config/clean", nullptr, ""},
    {"config/loadConfigSel", nullptr, "1"},
    {"config/language", nullptr, ""},
    {"config/waveDir", nullptr, ""},
    {"config/waveSel0", nullptr, "0"},
    {"config/waveSel1", nullptr, "0"},
    {"XMotor/MoveDistance", nullptr, "0"},
    {"YMotor/MoveDistance", nullptr, "0"},
    {"Y2Motor/MoveDistance", nullptr, "0"},
    {"task/isReverse", nullptr, "false"},
    {"task/isHorizontalMirror", nullptr, "false"},
    {"access/engineerSalt", nullptr, "39ac27ed390a9220b8c0335b0cea7f63"},
    {"access/engineerHash", nullptr, "4bd587ae355986943f09fdd27c8c1a3db356ea769fcb005a13a6e7d2cbf87743"},
    {"access/serviceSalt", nullptr, "6a7a7b192b42766e76b9e708dc789768"},
    {"access/serviceHash", nullptr, "6774027e6a131b01b7a21a371b1b942b23df174e3ae26a86dee359284f75925b"},
    {"config/boardCopyOutdated", nullptr, "false"},
    {"config/boardCopyIdentity", nullptr, ""},
};

// A value as the tables above write it: colours as "#aarrggbb", numbers
// without a fraction when they have none.
QString asText(const QVariant &v)
{
    if (v.userType() == QMetaType::QColor)
        return v.value<QColor>().name(QColor::HexArgb);
    if (v.userType() == QMetaType::Double)
        return QString::number(v.toDouble());
    return v.toString();
}

class SettingsTableTest : public ::testing::Test
{
protected:
    TempDir dir{"settable"};
    QString appDir = QString::fromStdString(dir.path());
    RecordedBoxes boxes;
};

} // namespace

TEST_F(SettingsTableTest, FreshProgramFolderGetsTheWrittenDefaults)
{
    QDir().mkpath(appDir + "/System");
    writeFile(dir.path() + "/System/DeviceConfig.ini", "");
    AppUiConfig ui(appDir);
    AppCenterConfig device(appDir);
    ASSERT_EQ(ui.status(), AppUiConfig::Status::Ok);
    ASSERT_EQ(device.status(), AppCenterConfig::Status::Ok);

    QSettings file(appDir + "/System/UiConfig.ini", QSettings::IniFormat);
    file.setIniCodec("UTF8");
    int written = 0;
    for (const UiKey &k : kUiKeys) {
        SCOPED_TRACE(k.key);
        if (!k.written) {
            EXPECT_FALSE(file.contains(k.key));
            continue;
        }
        ++written;
        EXPECT_EQ(asText(file.value(k.key)), QString::fromUtf8(k.written));
    }
    EXPECT_EQ(written, 97);
    EXPECT_EQ(file.allKeys().size(), written);

    // The device settings file is never completed, not even by reads.
    for (const SettingRow &row : deviceSettingTable())
        device.value(row.fullKey(), QVariant());
    EXPECT_EQ(readFile(dir.path() + "/System/DeviceConfig.ini"), "");
}

TEST_F(SettingsTableTest, MissingKeyReadsItsFallback)
{
    struct Table
    {
        const char *name;
        const SettingTable &rows;
        const UiKey *keys;
        std::size_t count;
    };
    const Table tables[] = {{"UiConfig.ini", uiSettingTable(), kUiKeys, std::size(kUiKeys)},
                            {"DeviceConfig.ini", deviceSettingTable(), kDeviceKeys, std::size(kDeviceKeys)}};
    for (const Table &table : tables) {
        const QString path = appDir + "/" + table.name;
        writeFile(path.toStdString(), "[Other]\nkeep=1\n");
        SettingsFile file(table.rows);
        file.open(path, "UTF8");
        std::size_t rows = 0;
        for (const SettingRow &row : table.rows) {
            SCOPED_TRACE(std::string(table.name) + " " + row.fullKey().toStdString());
            ++rows;
            const UiKey *k = nullptr;
            for (std::size_t i = 0; i < table.count && !k; ++i)
                if (row.fullKey() == QLatin1String(table.keys[i].key))
                    k = &table.keys[i];
            ASSERT_NE(k, nullptr) << "a key the settings do not list";
            EXPECT_EQ(asText(file.read(row)), QString::fromUtf8(k->absentReads));
        }
        EXPECT_EQ(rows, table.count) << table.name;
        // Only the repairing reads wrote anything: the width and height of the canvas.
        QSettings stored(path, QSettings::IniFormat);
        QStringList keys = stored.allKeys();
        keys.removeAll("Other/keep");
        keys.sort();
        EXPECT_EQ(keys, table.keys == kUiKeys ? QStringList({"Canvas/CanvasHeight", "Canvas/CanvasWidth"}) : QStringList())
            << table.name;
    }
}

// The keys whose first-start value differs from what a missing key reads.
// Both are kept in the row; any other key has one value.
TEST_F(SettingsTableTest, KeysWithTwoValues)
{
    const QSet<QString> twoValues = {
        "config/remind", "config/UIShowMode", "config/Scanlength", "config/StartPos", "config/PreviewMode",
        "Canvas/CanvasWidth", "Canvas/CanvasHeight", "WebSocket/WebSocketClientShow",
        "WebSocket/WebSocketServerShow", "WebSocket/WebSocketServerPort",
    };
    const QSet<QString> neverWritten = {
        "AutoLayout/Spacing", "AutoLayout/Margin", "AutoLayout/AllowRotate", "AutoLayout/SortByHeight",
    };
    QSet<QString> foundTwo, foundNever;
    for (const SettingRow &row : uiSettingTable()) {
        if (row.written.isNone())
            foundNever << row.fullKey();
        else if (row.type == SettingType::Color
                     ? row.written.toVariant().value<QColor>() != row.fallback.toVariant().value<QColor>()
                     : row.written.toVariant().toString() != row.fallback.toVariant().toString())
            foundTwo << row.fullKey();
    }
    EXPECT_EQ(foundTwo, twoValues);
    EXPECT_EQ(foundNever, neverWritten);
    for (const SettingRow &row : deviceSettingTable())
        EXPECT_TRUE(row.written.isNone()) << row.key;
}

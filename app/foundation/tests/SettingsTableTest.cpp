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

#include <gtest/gtest.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// What a read of a missing key must give: the fallback in the row's type.
QVariant expectedFallback(const SettingRow &row)
{
    const QVariant fallback = row.fallback.toVariant();
    switch (row.type) {
    case SettingType::Bool:
        return fallback.toBool();
    case SettingType::Int:
    case SettingType::TruncatedReal:
        return fallback.toInt();
    case SettingType::UInt:
        return fallback.toUInt();
    case SettingType::Real:
        return fallback.toDouble();
    case SettingType::Text:
        return fallback.toString();
    case SettingType::Color:
        return fallback.value<QColor>();
    case SettingType::IntFlag:
        return fallback.toInt() > 0;
    }
    return QVariant();
}

struct Table
{
    const char *name;
    const SettingTable &rows;
};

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
    for (const SettingRow &row : uiSettingTable()) {
        SCOPED_TRACE(row.fullKey().toStdString());
        if (row.written.isNone()) {
            EXPECT_FALSE(file.contains(row.fullKey()));
            continue;
        }
        ++written;
        const QVariant stored = file.value(row.fullKey());
        if (row.type == SettingType::Color)
            EXPECT_EQ(stored.value<QColor>(), row.written.toVariant().value<QColor>());
        else
            EXPECT_EQ(stored.toString(), row.written.toVariant().toString());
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
    const Table tables[] = {{"UiConfig.ini", uiSettingTable()}, {"DeviceConfig.ini", deviceSettingTable()}};
    for (const Table &table : tables) {
        const QString path = appDir + "/" + table.name;
        writeFile(path.toStdString(), "[Other]\nkeep=1\n");
        SettingsFile file(table.rows);
        file.open(path, "UTF8");
        for (const SettingRow &row : table.rows) {
            SCOPED_TRACE(std::string(table.name) + " " + row.fullKey().toStdString());
            const QVariant got = file.read(row);
            const QVariant expected = expectedFallback(row);
            if (row.repair.kind != SettingRepair::None && row.repair.applies(expected.toInt())) {
                // The fallback itself needs the repair: the replacement is read and stored.
                EXPECT_EQ(got, QVariant(row.repair.replacement));
                EXPECT_EQ(QSettings(path, QSettings::IniFormat).value(row.fullKey()).toInt(), row.repair.replacement);
            } else {
                EXPECT_EQ(got, expected);
                EXPECT_FALSE(QSettings(path, QSettings::IniFormat).contains(row.fullKey()));
            }
        }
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

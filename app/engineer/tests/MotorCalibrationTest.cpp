// The calibration arithmetic, the stored step correction, the feed's test
// prints, the UV lamp positions and the configuration file copies, against
// the simulated board.
#include "CPrintParam.h"
#include "ConfigFileTransfer.h"
#include "EngineerBoardFixture.h"
#include "MotorCalibration.h"
#include "ParamXmlHelper.h"
#include "UvLampControl.h"

#include <QFile>

#include <cmath>
#include <cstring>
#include <limits>

TEST(MotorCalibrationMath, RatesAndBounds)
{
    // The rate is the first value divided by the second, 16000 / 200 = 80. The checks below show
    // that either operand under the lower bound, or a NaN, gives no value, so a caller has to test
    // the optional before using it.
    EXPECT_EQ(MotorCalibration::rasterRate(16000, 200), std::optional<double>(80.0));
    EXPECT_EQ(MotorCalibration::rasterRate(16000, 0.05), std::nullopt);
    EXPECT_EQ(MotorCalibration::rasterRate(0.1, 10), std::nullopt); // below the single-precision 0.1
    EXPECT_EQ(MotorCalibration::rasterRate(16000, std::nan("")), std::nullopt);

    // 400 * 200 / 199 = 402.01005, which prints as 402.0101 with four decimals. The comparison is
    // on the formatted text, so it pins the rounding a user would read and not the last bits of
    // the double.
    const std::optional<double> g = MotorCalibration::pulsesPerMM(400, 200, 199);
    ASSERT_TRUE(g);
    EXPECT_EQ(QString::number(*g, 'f', 4), QStringLiteral("402.0101"));
    // A measured length of 0.0005 is refused, not divided by, since it would give a huge rate. The
    // next line shows that a tiny negative second argument is refused as well.
    EXPECT_EQ(MotorCalibration::pulsesPerMM(400, 200, 0.0005), std::nullopt);
    EXPECT_EQ(MotorCalibration::pulsesPerMM(400, -0.0005, 10), std::nullopt);

    // The correction is 100 * 100 / measured length, so 99.5 gives 10000 / 99.5 = 100.5025.
    // correctedLength is the inverse and brings that back to 99.5.
    const std::optional<double> k = MotorCalibration::stepCorrection(99.5);
    ASSERT_TRUE(k);
    EXPECT_NEAR(*k, 100.50251256, 1e-8);
    EXPECT_EQ(QString::number(MotorCalibration::correctedLength(*k), 'f', 4), QStringLiteral("99.5000"));
    // A stored correction of zero reads back as length 0 and not as the infinity a plain division
    // would give.
    EXPECT_EQ(MotorCalibration::correctedLength(0), 0.0);
    // 0.0009 sits just under the accepted range. Infinity and NaN are in the list because a simple
    // lower bound lets infinity through, and a comparison with NaN is false whichever way it is
    // written.
    for (double bad : {0.0, 0.0009, -5.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(MotorCalibration::stepCorrection(bad), std::nullopt);
    }

    const struct
    {
        const char *text;
        std::optional<quint32> length;
    } rows[] = {{"50", 100u}, {"150.5", 151u}, {"", 100u}, {"250", 250u}, {"99999999999", std::nullopt}};
    // The length is rounded first and then held to at least 100: "50" and the empty text become
    // 100, "150.5" becomes 151 and "250" stays. 99999999999 does not fit in 32 bits and gives no
    // value; it is not cut down to a wrong length.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(MotorCalibration::testLength(QString::fromLatin1(row.text)), row.length);
    }
}

// Adds nothing to the fixture; it only gives the board tests below a suite of their own.
class MotorCalibrationBoard : public EngineerBoardFixture
{
};

TEST_F(MotorCalibrationBoard, StepCorrectionGoesToTheSelectedMaterialOnly)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    // The selected material is the row of fStepPassCorrect and the argument 4 is the column, so
    // the store has to land in cell [2][4]. The selection must be saved first, because
    // storeStepCorrection gets only the handle and works on the record it reads from the board.
    cfg.stCommonConfig.stCorrectPrintConfig.nMaterialSel = 2;
    saveConfig(cfg);
    EXPECT_EQ(MotorCalibration::storeStepCorrection(h, 4, 99.5), ConfigRecordEdit::Stored);
    const TL_PRINTER_CONFIG stored = readConfig();
    EXPECT_NEAR(stored.stCommonConfig.stCorrectPrintConfig.fStepPassCorrect[2][4], 100.50251256, 1e-8);
    // cfg still holds the values from before the store, so this shows that the same column of
    // another material was left alone.
    EXPECT_EQ(stored.stCommonConfig.stCorrectPrintConfig.fStepPassCorrect[1][4],
              cfg.stCommonConfig.stCorrectPrintConfig.fStepPassCorrect[1][4]);
    const double *cell = MotorCalibration::correctionCell(stored, 4);
    // This has to be an ASSERT: the next line dereferences the pointer, and correctionCell returns
    // null for a record whose selection is out of range.
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(*cell, stored.stCommonConfig.stCorrectPrintConfig.fStepPassCorrect[2][4]);
}

TEST_F(MotorCalibrationBoard, NothingIsStoredFromABadRecordOrLength)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    cfg.stCommonConfig.stCorrectPrintConfig.nMaterialSel = 3; // past the three rows
    saveConfig(cfg);
    tlsimClearCommands();
    EXPECT_EQ(MotorCalibration::storeStepCorrection(h, 0, 99.5), ConfigRecordEdit::Refused);
    EXPECT_EQ(MotorCalibration::correctionCell(cfg, 0), nullptr);

    cfg.stCommonConfig.stCorrectPrintConfig.nMaterialSel = 0;
    saveConfig(cfg);
    // Clears the log again so that nothing saveConfig sent is counted below. The zero count then
    // covers the three attempts that follow: column 12, a length of 0.0005 and a failed read.
    tlsimClearCommands();
    EXPECT_EQ(MotorCalibration::storeStepCorrection(h, 12, 99.5), ConfigRecordEdit::Refused);
    EXPECT_EQ(MotorCalibration::storeStepCorrection(h, 0, 0.0005), ConfigRecordEdit::Refused);
    // Arms one failure of the next configuration read. Arguments are good here, so the result must
    // be ReadFailed and not Refused, and nothing may be saved from a record that was never read.
    tlsimFailNext("tlReadCfgPara", TL_ERR_BUSY);
    EXPECT_EQ(MotorCalibration::storeStepCorrection(h, 0, 99.5), ConfigRecordEdit::ReadFailed);
    EXPECT_EQ(tlsimCountCommands("tlSaveCfgPara"), 0);
    // Must come after the zero count above, since this attempt gets as far as the save. The read
    // works again because the earlier failure was used up.
    tlsimFailNext("tlSaveCfgPara", TL_ERR_BUSY);
    EXPECT_EQ(MotorCalibration::storeStepCorrection(h, 0, 99.5), ConfigRecordEdit::StoreFailed);
}

TEST_F(MotorCalibrationBoard, TestPrintsReachTheBoardAsTasksTenAndEleven)
{
    TL_PRINTER_CONFIG cfg = readConfig();
    // The station and the three margins all differ, so a mix-up between two of them shows. cfg is
    // not saved to the board: the values can reach the task only through testPrintTask.
    cfg.stCommonConfig.stMarginConfig.nPrintStation = 2;
    cfg.stCommonConfig.stMarginConfig.fX1Margin = 12.5;
    cfg.stCommonConfig.stMarginConfig.fY1Margin = 7.25;
    cfg.stCommonConfig.stMarginConfig.fZMargin = 3;
    for (quint32 type : {quint32(MotorCalibration::YTest), quint32(MotorCalibration::Y2Test)}) {
        SCOPED_TRACE(type);
        const TL_PRINT_TASK task = MotorCalibration::testPrintTask(type, 150, 150, cfg);
        // An ASSERT, because after a failed send the last task on the board would be the one from
        // the previous pass, or none.
        ASSERT_EQ(MotorCalibration::sendTestPrint(h, task), 0);
        TL_PRINT_TASK got;
        ASSERT_EQ(tlsimGetLastTask(nullptr, &got), 0);
        EXPECT_EQ(got.ptdPrintType, type);
        EXPECT_EQ(got.stPrnInfo.nHeight, 150u);
        EXPECT_EQ(got.fYSpace, 150.0);
        EXPECT_EQ(got.nPrintStation, 2u);
        EXPECT_EQ(got.fXMargin, 12.5);
        EXPECT_EQ(got.fYMargin, 7.25);
        EXPECT_EQ(got.fZMargin, 3.0);
        // Lets the simulated print end before the next type is sent, so the second pass does not
        // meet a busy board.
        tlsimAdvanceTime(600000);
    }
}

TEST_F(MotorCalibrationBoard, UvPointsComeFromTheXPosition)
{
    ASSERT_EQ(tlXMotorMove(h, TL_AXIS_MOVE_ABSOLUTE, 200), 0);
    // The move only starts in the call above; the axis gets to 200 as simulated time passes.
    tlsimAdvanceTime(600000);
    const std::optional<double> x = UvLampControl::xPosition(h);
    ASSERT_TRUE(x);
    EXPECT_DOUBLE_EQ(*x, 200);
    TL_PRINTER_CONFIG cfg{};
    cfg.stCommonConfig.stMarginConfig.fXMarginOffset = 30;
    cfg.stCommonConfig.stMarginConfig.fX1Margin = 400;
    // 30 + 400 - 200 = 230: the offset and the margin together, less the current position. The
    // next line gives the distance between 150 and 200, which comes out positive although the
    // first point is the smaller one.
    EXPECT_DOUBLE_EQ(UvLampControl::leftDistance(cfg, *x), 230);
    EXPECT_DOUBLE_EQ(UvLampControl::betweenDistance(150, *x), 50);

    UvLampControl::writeTest(h, true, true);
    // The registers are read only after this second call, so the expected values are what both
    // flags off leave behind, even when both were on just before.
    UvLampControl::writeTest(h, false, false);
    EXPECT_EQ(reg32(h, TL_REG_UV_LEFT_A), 0u);
    EXPECT_EQ(reg32(h, TL_REG_UV_LEFT_B), 0xFFFFFFFFu);
    EXPECT_EQ(reg32(h, TL_REG_UV_RIGHT_A), 0x7000F000u);
    EXPECT_EQ(reg32(h, TL_REG_UV_RIGHT_B), 0x7000F000u);

    // Comes last because the register reads above need a connected board. A lost board must give
    // no position, not the last known 200.
    tlsimSetPlugged(nullptr, false);
    EXPECT_EQ(UvLampControl::xPosition(h), std::nullopt);
}

TEST_F(MotorCalibrationBoard, ConfigurationFilesInAndOut)
{
    const QString source = QString::fromStdString(trelvo::test::binDir()) + QStringLiteral("/SoftConfig/trelvo_default.xml");
    const QString chosen = appDir() + QStringLiteral("/import me.xml");
    ASSERT_TRUE(QFile::copy(source, chosen));
    // The import never removes the chosen file and replaces a namesake
    // whole: the copy holds the chosen file's values, named after itself.
    ASSERT_TRUE(trelvo::test::writeFile(file("SoftConfig/import me.xml"), "old"));
    // Loads a file into a zeroed record and returns its bytes, so two files can be compared over
    // all their values at once. The name is blanked since it follows the file name and would
    // differ between copies. EXPECT is used because ASSERT cannot stand in a lambda that returns a
    // value.
    const auto values = [](const QString &path) {
        TL_PRINTER_CONFIG record{};
        EXPECT_TRUE(CPrintParam().loadConfigFile(QFile::encodeName(path).constData(), record)) << path.toStdString();
        std::memset(record.stUiConfig.szName, 0, sizeof record.stUiConfig.szName);
        return QByteArray(reinterpret_cast<const char *>(&record), sizeof record);
    };
    EXPECT_EQ(ConfigFileTransfer::importConfig(config(), h, chosen),
              ConfigFileTransfer::ImportResult::Imported);
    EXPECT_TRUE(QFile::exists(chosen));
    const QString copy = appDir() + QStringLiteral("/SoftConfig/import me.xml");
    EXPECT_EQ(values(copy), values(chosen));
    EXPECT_EQ(ParamXmlHelper::instance()->getConfigName(copy), QStringLiteral("import me.xml"));
    // A successful import also makes the copy the current configuration, known by its bare file
    // name without the folder.
    EXPECT_EQ(config()->path(), QStringLiteral("import me.xml"));
    // Importing the current file itself keeps it.
    EXPECT_EQ(ConfigFileTransfer::importConfig(config(), h, copy),
              ConfigFileTransfer::ImportResult::Imported);
    // Copying a file onto itself could empty it, so the values are compared once more.
    EXPECT_EQ(values(copy), values(chosen));
    // A board that refuses the store refuses the switch, saying so.
    QString why;
    // The copy can be made here, but the board turns the store down. The result is then Refused
    // with the board's code in the message, while a source that does not exist gives CopyFailed.
    tlsimFailNext("tlBackupCfgPara", TL_ERR_BUSY);
    EXPECT_EQ(ConfigFileTransfer::importConfig(config(), h, chosen, &why),
              ConfigFileTransfer::ImportResult::Refused);
    EXPECT_EQ(why, QStringLiteral("The parameter file was not switched: the printer did not store it (result 16)."));
    EXPECT_EQ(ConfigFileTransfer::importConfig(config(), h, appDir() + QStringLiteral("/none.xml")),
              ConfigFileTransfer::ImportResult::CopyFailed);

    // Export: a file there is replaced whole (the save dialog asked); a
    // folder that does not exist takes nothing.
    const QString out = appDir() + QStringLiteral("/exported.xml");
    EXPECT_EQ(ConfigFileTransfer::exportConfig(source, out), ConfigFileTransfer::ExportResult::Exported);
    // Keeps the first export as the reference. The file is then overwritten with other text and
    // exported again; equal bytes show that nothing of the older text remains.
    const std::string first = trelvo::test::readFile(out.toStdString());
    ASSERT_TRUE(trelvo::test::writeFile(out.toStdString(), "an older export"));
    EXPECT_EQ(ConfigFileTransfer::exportConfig(source, out), ConfigFileTransfer::ExportResult::Exported);
    EXPECT_EQ(trelvo::test::readFile(out.toStdString()), first);
    EXPECT_EQ(ConfigFileTransfer::exportConfig(source, appDir() + QStringLiteral("/no/such/folder/x.xml")),
              ConfigFileTransfer::ExportResult::CopyFailed);

    // ".bin" files: 4096 bytes or more load their first block; shorter ones are refused.
    const struct
    {
        int size;
        ConfigFileTransfer::BinResult result;
    } rows[] = {{0, ConfigFileTransfer::BinResult::Short},
                {4095, ConfigFileTransfer::BinResult::Short},
                {4096, ConfigFileTransfer::BinResult::Loaded},
                {5000, ConfigFileTransfer::BinResult::Loaded}};
    // 4095 and 4096 stand on either side of the limit, and 5000 shows that bytes past the first
    // block are dropped: the result is still 4096 long.
    for (const auto &row : rows) {
        SCOPED_TRACE(row.size);
        const std::string path = file("b.bin");
        ASSERT_TRUE(trelvo::test::writeFile(path, std::string(size_t(row.size), 'k')));
        // The buffer starts with known content so that a refused file can be seen to leave the
        // caller's data untouched.
        QByteArray block("before");
        EXPECT_EQ(ConfigFileTransfer::loadBin(QString::fromStdString(path), &block), row.result);
        EXPECT_EQ(block, row.result == ConfigFileTransfer::BinResult::Loaded ? QByteArray(4096, 'k')
                                                                             : QByteArray("before"));
    }
    QByteArray block;
    // A file that cannot be opened has its own result, distinct from Short, which an existing
    // empty file gives.
    EXPECT_EQ(ConfigFileTransfer::loadBin(appDir() + QStringLiteral("/none.bin"), &block),
              ConfigFileTransfer::BinResult::OpenFailed);
}

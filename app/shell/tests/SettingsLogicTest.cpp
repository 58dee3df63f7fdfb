// The settings pages' rules without a window: which control writes which
// field (at the record's documented byte offsets), the gear corrections and
// the head tables.
#include "GearCorrection.h"
#include "HeadCorrectTable.h"
#include "PrintSettingsFields.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Records that start as all zero bytes are run through the settings rules, and the outcome is
// checked at raw byte offsets, in named fields or in table cells. zeroRecord() clears the padding
// too, so two untouched records compare equal with memcmp, which the refusal tests use to prove
// that nothing was written. gearRecord() builds on it for the gear tests, while at() reads fields
// independently of their declared names. No board or window takes part.
std::unique_ptr<TL_PRINTER_CONFIG> zeroRecord()
{
    auto r = std::make_unique<TL_PRINTER_CONFIG>();
    std::memset(r.get(), 0, sizeof *r);
    return r;
}

// A field read at its byte offset, as the record's documentation gives it.
template <typename T>
T at(const TL_PRINTER_CONFIG &r, std::size_t offset)
{
    T v;
    // Copying the bytes reads a value at any offset without relying on its alignment or breaking
    // the aliasing rules.
    std::memcpy(&v, reinterpret_cast<const char *>(&r) + offset, sizeof v);
    return v;
}

} // namespace

TEST(PrintSettingsFields, ControlsLandOnTheirFields)
{
    // Some entries change on their way in: " 7 " loses its spaces, "12.7" is cut to 12 in an
    // integer field, and "3" for lineEdit_44 is raised to 5.
    const struct
    {
        const char *control;
        QVariant value;
        std::size_t offset;
        char type; // 'd' double, 'f' float, 'i' int32, 'b' byte
        // A double holds every expected value exactly, whichever field type it is compared with.
        double expected;
    } cases[] = {
        {"lineEdit", "12.5", 3408, 'd', 12.5},
        {"lineEdit_2", "-3.25", 3456, 'd', -3.25},
        {"lineEdit_3", " 7 ", 3504, 'd', 7},
        {"checkBox_GYMargin", true, 3472, 'b', 1},
        {"comboBox_GYSpeed", 2, 3368, 'i', 2},
        {"comboBox_2", 1, 3376, 'i', 1},
        {"comboBox_SelStation", 2, 3400, 'i', 2},
        {"checkBox_oilInk", true, 5704, 'i', 1},
        {"groupBox_10", true, 5712, 'b', 1},
        {"widget_K", 11, 5720, 'd', 11},
        {"widget_LC", 44, 5752, 'd', 44}, // LC before LM in the record
        {"widget_LM", 55, 5760, 'd', 55},
        {"widget_B", 99, 5832, 'd', 99},
        {"comboBox_8", 6, 5692, 'i', 6},
        {"lineEdit_7", "12.5", 15408, 'd', 12.5}, // millimetres with decimals
        {"lineEdit_6", "0.75", 15416, 'd', 0.75},
        {"spinBox", 40, 3528, 'd', 40},
        {"lineEdit_41", "2.5", 3568, 'd', 2.5},
        {"lineEdit_47", "12.7", 3596, 'i', 12},
        {"lineEdit_54", "80.5", 15912, 'd', 80.5},
        {"comboBox_14", 1, 15536, 'i', 1},
        {"lineEdit_43", "30", 15540, 'i', 30},
        {"lineEdit_44", "3", 15552, 'i', 5},
        {"lineEdit_cuttingKnifeMidpos", "3.5", 15244, 'f', 3.5},
        {"lineEdit_locationYOffset", "-1.5", 15280, 'f', -1.5},
    };
    std::size_t count = 0;
    const PrintSettingsFields::Row *rows = PrintSettingsFields::saveRows(&count);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        auto r = zeroRecord();
        // Only one control is passed although the table has more rows, so controls absent from the
        // values must not make the call fail.
        const PrintSettingsFields::Outcome outcome =
            PrintSettingsFields::apply(rows, count, {{QLatin1String(c.control), c.value}}, *r);
        ASSERT_TRUE(outcome.ok);
        double got = 0;
        // The type decides how many bytes are read and how; a float field read as a double would
        // take in its neighbour's bytes.
        switch (c.type) {
        case 'd': got = at<double>(*r, c.offset); break;
        case 'f': got = at<float>(*r, c.offset); break;
        case 'i': got = at<int32_t>(*r, c.offset); break;
        default: got = at<uint8_t>(*r, c.offset); break;
        }
        EXPECT_DOUBLE_EQ(got, c.expected);
    }
}

TEST(PrintSettingsFields, AnEntryThatIsNoNumberStoresNothing)
{
    std::size_t count = 0;
    const PrintSettingsFields::Row *rows = PrintSettingsFields::saveRows(&count);
    // These cover an empty field, entries broken off after a sign or a point, plain text, and a
    // number too large for a double.
    for (const char *entry : {"", "-", ".", "abc", "1e999"}) {
        SCOPED_TRACE(entry);
        auto r = zeroRecord();
        const auto before = zeroRecord();
        // Two good entries go with the bad one, so storing them before the bad one is noticed
        // would show in the memcmp below. The call is all or nothing.
        const PrintSettingsFields::Values values{{"lineEdit", "4.5"},
                                                 {"comboBox_GYSpeed", 2},
                                                 {"lineEdit_41", QString::fromLatin1(entry)}};
        const PrintSettingsFields::Outcome outcome = PrintSettingsFields::apply(rows, count, values, *r);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.badControl, "lineEdit_41");
        EXPECT_EQ(std::memcmp(r.get(), before.get(), sizeof *r), 0);
    }
    // A standby interval below 5 is raised, and the window is told so.
    auto r = zeroRecord();
    // The correction is reported as text under the control's name, ready to be shown in that
    // control.
    const auto outcome = PrintSettingsFields::apply(rows, count, {{"lineEdit_44", "3"}}, *r);
    EXPECT_EQ(outcome.corrected.value("lineEdit_44"), "5");
    // A combo box without items keeps its field.
    r->stCommonConfig.nYPrintSpeedMode = 2;
    // An empty QComboBox has -1 as its current index; that counts as success, and the 2 set before
    // must survive.
    EXPECT_TRUE(PrintSettingsFields::apply(rows, count, {{"comboBox_10", -1}}, *r).ok);
    EXPECT_EQ(r->stCommonConfig.nYPrintSpeedMode, 2u);
}

TEST(PrintSettingsFields, ParameterBarControlsEachWriteOneField)
{
    const struct
    {
        const char *control;
        QVariant value;
        std::size_t offset;
        char type;
        double expected;
    } cases[] = {
        {"lineEdit", "1.5", 3408, 'd', 1.5},         {"lineEdit_2", "2.5", 3456, 'd', 2.5},
        {"lineEdit_3", "3.5", 3504, 'd', 3.5},       {"checkBox_GYMargin", true, 3472, 'b', 1},
        {"comboBox_GYSpeed", 2, 3368, 'i', 2},       {"comboBox_2", 2, 3376, 'i', 2},
        {"comboBox_SelStation", 1, 3400, 'i', 1},    {"spinBox_2", -42, 5860, 'i', -42},
        {"spinBox_3", 17, 5864, 'i', 17},
    };
    std::size_t count = 0;
    PrintSettingsFields::barRows(&count);
    // The bar's table and this list must have the same length, so a row added to the bar fails
    // here until it gets a case.
    EXPECT_EQ(count, std::size(cases));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.control);
        const PrintSettingsFields::Row *row = PrintSettingsFields::barRow(QLatin1String(c.control));
        ASSERT_NE(row, nullptr);
        auto r = zeroRecord();
        ASSERT_TRUE(PrintSettingsFields::applyOne(*row, c.value, *r));
        // The -42 of spinBox_2 comes back only through a signed read of all four bytes.
        const double got = c.type == 'd' ? at<double>(*r, c.offset)
                           : c.type == 'i' ? at<int32_t>(*r, c.offset)
                                           : at<uint8_t>(*r, c.offset);
        EXPECT_DOUBLE_EQ(got, c.expected);
    }
    auto r = zeroRecord();
    // A single control follows the same rule as the whole page: a lone sign is no number and is
    // refused.
    EXPECT_FALSE(PrintSettingsFields::applyOne(*PrintSettingsFields::barRow("lineEdit"), "-", *r));
}

namespace {

// A machine with 1280 nozzles per line and two lines per column: the step
// error v corrects by v / 1280 + 1.
std::unique_ptr<TL_PRINTER_CONFIG> gearRecord()
{
    // The three material gears differ from each other, so the value that ends up in fGear tells
    // which material was taken.
    auto r = zeroRecord();
    r->stHeadConfig.nNozzolePerLine = 1280;
    r->stHeadConfig.nHeadsVerGroup = 2;
    r->stMotorSpeedConfig.stYMotorSpeedConfig.fGear = 500;
    r->stMotorSpeedConfig.stYMotorSpeedConfig.f2Gear = 800;
    TL_CORRECT_PRINT_CONFIG &c = r->stCommonConfig.stCorrectPrintConfig;
    c.nMaterialSel = 0;
    c.fMaterialGear[0] = 500;
    c.fMaterialGear[1] = 600;
    c.fMaterialGear[2] = 700;
    // A nonzero mark, so a confirm that cleared or replaced this field would be noticed.
    c.nDbDirMicorCorrect = 9;
    return r;
}

} // namespace

TEST(GearCorrection, SaveCorrectsClampsAndTakesTheChosenMaterial)
{
    using G = GearCorrection::Result;
    // With v = 12.8 the factor is 12.8 / 1280 + 1 = 1.01, so 500, 600 and 700 become 505, 606 and
    // 707, or 800 becomes 808 when Y2 is corrected. An error of 0.005 scales nothing, yet the gear
    // of 5 is still raised to 10. Without a nozzle count there is nothing to divide by, but the
    // chosen material's 700 still reaches fGear.
    const struct
    {
        const char *what;
        int m;
        double v;
        double gear1; // material 2's gear before
        bool y2;
        int nozzles;
        G result;
        double gears[3];
        double fGear;
        double f2Gear;
    } cases[] = {
        {"dead band, a low gear clamped", 0, 0.005, 5, false, 1280, G::Done, {500, 10, 700}, 500, 800},
        {"12.8 multiplies every material by 1.01", 0, 12.8, 600, false, 1280, G::Done, {505, 606, 707}, 505, 800},
        {"station A with double margins: Y2 only", 0, 12.8, 600, true, 1280, G::Done, {500, 600, 700}, 500, 808},
        {"M2 chosen", 1, 0, 600, false, 1280, G::Done, {500, 600, 700}, 600, 800},
        {"no nozzle count: error dropped", 2, 2, 600, false, 0, G::Skipped, {500, 600, 700}, 700, 800},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto r = gearRecord();
        r->stHeadConfig.nNozzolePerLine = c.nozzles;
        // Both settings together send the correction to f2Gear; the material gears then stay as
        // they are.
        if (c.y2) {
            r->stCommonConfig.stMarginConfig.nPrintStation = 1;
            r->stUiConfig.nXMarginShowMode = 2;
        }
        r->stCommonConfig.stCorrectPrintConfig.fMaterialGear[1] = c.gear1;
        // The 1 and the 2.5 are an index and a value: they must turn up as fDbDirCorrect[m][1] =
        // 2.5.
        EXPECT_EQ(GearCorrection::onSave(*r, 0, c.m, 1, c.v, 2.5), c.result);
        const TL_CORRECT_PRINT_CONFIG &stored = r->stCommonConfig.stCorrectPrintConfig;
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(stored.fMaterialGear[i], c.gears[i]) << i;
        EXPECT_EQ(stored.nMaterialSel, unsigned(c.m));
        // This holds in the skipped case too: only the step error is dropped, not the rest of the
        // save.
        EXPECT_DOUBLE_EQ(stored.fDbDirCorrect[c.m][1], 2.5);
        EXPECT_DOUBLE_EQ(r->stMotorSpeedConfig.stYMotorSpeedConfig.fGear, c.fGear);
        EXPECT_DOUBLE_EQ(r->stMotorSpeedConfig.stYMotorSpeedConfig.f2Gear, c.f2Gear);
    }

    auto r = gearRecord();
    const auto before = gearRecord();
    // Both indexes are checked before anything is written, the material as well as the second one.
    // The error of 2 lies outside the dead band, so a gear scaled too early would break the
    // memcmp.
    EXPECT_EQ(GearCorrection::onSave(*r, 0, -1, 0, 2, 0), G::BadMaterial);
    EXPECT_EQ(GearCorrection::onSave(*r, 0, 0, 3, 2, 0), G::BadMaterial);
    EXPECT_EQ(std::memcmp(r.get(), before.get(), sizeof *r), 0);
}

TEST(GearCorrection, ConfirmCorrectsAllMaterialsOrY2)
{
    using G = GearCorrection::Result;
    // For v = 2 the factor is 2 / 1280 + 1 = 1.0015625, which turns 500 into 500.78125 and Y2's
    // 800 into 801.25; -2 gives 0.9984375 and 499.21875. A material gear of 0 counts as unset and
    // takes the 500 held in fGear, unlike a low gear on save, which is raised to 10.
    const struct
    {
        const char *what;
        int m;
        double v;
        double gear1;
        bool y2;
        G result;
        double gears[3];
        double fGear;
        double f2Gear;
    } cases[] = {
        {"dead band: the chosen material's gear", 2, 0.005, 600, false, G::Done, {500, 600, 700}, 700, 800},
        {"+2: every material by the same factor", 0, 2, 600, false, G::Done, {500.78125, 600.9375, 701.09375},
         500.78125, 800},
        {"-2: a factor below 1", 0, -2, 600, false, G::Done, {499.21875, 599.0625, 698.90625}, 499.21875, 800},
        {"Y2: its gear once", 0, 2, 600, true, G::Done, {500, 600, 700}, 500, 801.25},
        {"an unset gear takes the record's", 1, 0, 0, false, G::Done, {500, 500, 700}, 500, 800},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto r = gearRecord();
        if (c.y2) {
            r->stCommonConfig.stMarginConfig.nPrintStation = 1;
            r->stUiConfig.nXMarginShowMode = 2;
        }
        r->stCommonConfig.stCorrectPrintConfig.fMaterialGear[1] = c.gear1;
        EXPECT_EQ(GearCorrection::onConfirm(*r, 0, c.m, c.v), c.result);
        const TL_CORRECT_PRINT_CONFIG &stored = r->stCommonConfig.stCorrectPrintConfig;
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(stored.fMaterialGear[i], c.gears[i]) << i;
        EXPECT_EQ(stored.nDbDirMicorCorrect, 9); // taken from the record
        EXPECT_DOUBLE_EQ(r->stMotorSpeedConfig.stYMotorSpeedConfig.fGear, c.fGear);
        EXPECT_DOUBLE_EQ(r->stMotorSpeedConfig.stYMotorSpeedConfig.f2Gear, c.f2Gear);
    }

    auto r = gearRecord();
    const auto before = gearRecord();
    // The second argument is range checked as well: 7 is refused although material 0 is valid.
    EXPECT_EQ(GearCorrection::onConfirm(*r, 7, 0, 2), G::BadMaterial);
    EXPECT_EQ(std::memcmp(r.get(), before.get(), sizeof *r), 0);
    // The refused call left the record whole, so it serves again. A head count of zero skips the
    // correction just as a missing nozzle count does on save, and the gears keep their values.
    r->stHeadConfig.nHeadsVerGroup = 0;
    EXPECT_EQ(GearCorrection::onConfirm(*r, 0, 0, 2), G::Skipped);
    EXPECT_DOUBLE_EQ(r->stCommonConfig.stCorrectPrintConfig.fMaterialGear[1], 600);
}

TEST(HeadCorrectTable, RowsOfTheChosenMaterialAndBack)
{
    auto r = zeroRecord();
    TL_HEAD_CONFIG &h = r->stHeadConfig;
    h.nHeadCount = 2;
    // The tens tell the field and the units the head, so 21 can only be the second head's
    // nHeadsXLPos1. The fields without a suffix belong to material 0 and must not appear in
    // material 1's rows.
    for (int i = 0; i < 2; ++i) {
        h.nHeadsXLPos[i] = 10 + i;
        h.nHeadsXLPos1[i] = 20 + i;
        h.nHeadsXRPos1[i] = 30 + i;
        h.nHeadsYPos1[i] = 40 + i;
    }
    QStandardItemModel model;
    // The label is given the head's number counted from 1, while kHeadRole keeps the index counted
    // from 0: the second row reads "Head 2" and holds 1.
    const auto label = [](int head) { return QStringLiteral("Head %1").arg(head); };
    ASSERT_TRUE(HeadCorrectTable::fill(&model, *r, 1, label));
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.item(1, 0)->text(), "Head 2");
    EXPECT_EQ(model.item(1, 1)->text(), "21");
    EXPECT_EQ(model.item(1, 2)->text(), "31");
    EXPECT_EQ(model.item(1, 3)->text(), "41");
    EXPECT_EQ(model.item(1, 3)->data(HeadCorrectTable::kHeadRole).toInt(), 1);
    EXPECT_FALSE(model.item(0, 0)->isEditable());
    EXPECT_TRUE(model.item(0, 1)->isEditable());

    model.item(0, 1)->setText("-5");
    model.item(1, 3)->setText("not a number"); // keeps the record's value
    // A cell that is no number is passed over and the others are still stored, unlike the print
    // settings, where one bad entry stops the whole save.
    ASSERT_TRUE(HeadCorrectTable::writePositions(model, *r, 1));
    EXPECT_EQ(h.nHeadsXLPos1[0], -5);
    EXPECT_EQ(h.nHeadsYPos1[1], 41);
    EXPECT_EQ(h.nHeadsXLPos[0], 10); // other materials untouched

    // Counts past the record's 32 heads are cut; another material has no rows.
    h.nHeadCount = 40;
    HeadCorrectTable::fill(&model, *r, 0, label);
    EXPECT_EQ(model.rowCount(), 32);
    // A material outside the three is refused, and the 32 rows of the previous fill are cleared
    // rather than left standing under the wrong material.
    EXPECT_FALSE(HeadCorrectTable::fill(&model, *r, 3, label));
    EXPECT_EQ(model.rowCount(), 0);
    // A negative count means no heads; taken as unsigned it would be huge and end up cut to 32
    // rows.
    h.nHeadCount = -1;
    HeadCorrectTable::fill(&model, *r, 0, label);
    EXPECT_EQ(model.rowCount(), 0);
}

// A refill of the rows of the material they show keeps the cells typed
// over them; another material's rows are never written into a material.
TEST(HeadCorrectTable, ARefillKeepsTypedCellsAndRowsStayWithTheirMaterial)
{
    auto r = zeroRecord();
    TL_HEAD_CONFIG &h = r->stHeadConfig;
    h.nHeadCount = 1;
    h.nHeadsXLPos[0] = 11;
    h.nHeadsXLPos2[0] = 33;
    QStandardItemModel model;
    const auto label = [](int head) { return QStringLiteral("Head %1").arg(head); };
    ASSERT_TRUE(HeadCorrectTable::fill(&model, *r, 2, label));
    model.item(0, 2)->setText("77");
    // The X-left cell was not typed over, so the refill must bring it up to 34, while the typed 77
    // beside it stays. Fill therefore has to tell typed cells from those it filled itself.
    h.nHeadsXLPos2[0] = 34; // stored meanwhile
    ASSERT_TRUE(HeadCorrectTable::fill(&model, *r, 2, label));
    EXPECT_EQ(model.item(0, 1)->text(), "34");
    EXPECT_EQ(model.item(0, 2)->text(), "77");
    EXPECT_EQ(HeadCorrectTable::materialOf(model), 2);

    // The model remembers that its rows show material 2, and writing them into material 0 is
    // refused before any position changes.
    EXPECT_FALSE(HeadCorrectTable::writePositions(model, *r, 0));
    EXPECT_EQ(h.nHeadsXLPos[0], 11);
    EXPECT_EQ(h.nHeadsXRPos[0], 0);
    ASSERT_TRUE(HeadCorrectTable::writePositions(model, *r, 2));
    EXPECT_EQ(h.nHeadsXRPos2[0], 77);

    // Another material: its own rows, nothing typed carried over.
    ASSERT_TRUE(HeadCorrectTable::fill(&model, *r, 0, label));
    EXPECT_EQ(model.item(0, 1)->text(), "11");
    EXPECT_EQ(model.item(0, 2)->text(), "0");
}

TEST(HeadCorrectTable, LineOffsetsFromTheColourMatchRows)
{
    auto r = zeroRecord();
    r->stHeadConfig.nHeadCount = 2;
    QStandardItemModel model(8, 9); // two heads, four rows each, head column and eight lines
    // Every cell holds row * 10 + column, so a stored value names the cell it came from. Column 0
    // gets no items, as the offsets do not need the head column.
    for (int row = 0; row < 8; ++row)
        for (int column = 1; column < 9; ++column)
            model.setItem(row, column, new QStandardItem(QString::number(row * 10 + column)));
    // This replaces the 52 of head 1's Y row with a fraction, which the Y offsets must keep.
    model.item(5, 2)->setText("2.5");
    HeadCorrectTable::writeLineOffsets(model, *r);
    const TL_HEAD_CONFIG &h = r->stHeadConfig;
    EXPECT_FLOAT_EQ(h.nHeadLinesYOffset[0][0], 11);
    EXPECT_EQ(h.nHeadLinesXLOffset[0][7], 28);
    EXPECT_EQ(h.nHeadLinesXROffset[1][3], 74);
    EXPECT_FLOAT_EQ(h.nHeadLinesYOffset[1][1], 2.5f);
    EXPECT_EQ(h.nHeadLinesXLOffset[1][0], 61);
    // The colour rows are not offsets.
    EXPECT_EQ(h.nHeadLinesXLOffset[0][0], 21);
}

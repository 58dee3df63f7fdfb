/*
 * Carries the values of named window controls into the printer record, by tables whose rows name a
 * control, say how to read it and hold the function that stores it. collect() reads the controls
 * into a map; apply() then turns all of them into numbers before it stores the first, so one
 * unreadable entry leaves the record untouched. applyOne() does the same for a single row. Numbers
 * travel as double and are narrowed to the field's type at the store.
 */
#include "PrintSettingsFields.h"

#include "ColorChannelSlider.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>

#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

namespace {

using R = PrintSettingsFields::Read;
using Rec = TL_PRINTER_CONFIG;

// Clamps first, because converting a double outside the target's range is undefined in C++. The
// negated test also sends NaN to 0. So -3 gives 0, 2.9 gives 2 and 5000000000 gives 4294967295.
uint32_t u32(double v)
{
    if (!(v > 0))
        return 0;
    return v >= double(std::numeric_limits<uint32_t>::max()) ? std::numeric_limits<uint32_t>::max()
                                                              : static_cast<uint32_t>(v);
}

// Clamps at both ends like u32() but keeps negative values: -2.7 gives -2, and 3000000000 gives
// 2147483647.
int32_t i32(double v)
{
    if (v <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    if (v >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

TL_MARGIN_CONFIG &margin(Rec &r)
{
    return r.stCommonConfig.stMarginConfig;
}

// Wraps a statement in a lambda that captures nothing, so it can stand in a constant table as a
// plain function. The statement has to use the names r and v.
#define FIELD(expr) [](Rec &r, double v) { expr; }

// The fifteen ink sliders of the cut-ink group: LC before LM in the record.
constexpr const char *kCutInkSliders[] = {"widget_K",     "widget_C",   "widget_M",    "widget_Y",
                                          "widget_LC",    "widget_LM",  "widget_LY",   "widget_LK",
                                          "widget_White", "widget_Oil", "widget_Spot", "widget_O",
                                          "widget_R",     "widget_G",   "widget_B"};
// A slider's position in the list is its channel index in the record, so widget_LC at position 4
// fills fCutInkPercent[4]. A sixteenth slider would also need its own row in kSaveRows.
static_assert(std::size(kCutInkSliders) == 15, "fifteen cut-ink channels");

// The channel is a template parameter because a store function is handed just the record and the
// value, with no place for an index.
template <int N>
void cutInk(Rec &r, double v)
{
    r.stCommonConfig.stCutInkConfig.fCutInkPercent[N] = v;
}

// Row order decides which control is reported when several entries are bad, as apply() stops at
// the first. Whole-number fields go through u32() or i32(), so that an oversized entry is clamped.
const PrintSettingsFields::Row kSaveRows[] = {
    {"lineEdit", R::Number, FIELD(margin(r).fX1Margin = v)},
    {"lineEdit_2", R::Number, FIELD(margin(r).fY1Margin = v)},
    {"checkBox_GYMargin", R::Check, FIELD(margin(r).nYMarginEn = v != 0)},
    {"lineEdit_3", R::Number, FIELD(margin(r).fZMargin = v)},
    {"comboBox_GYSpeed", R::Index, FIELD(r.stCommonConfig.nXPrintSpeedMode = u32(v))},
    {"comboBox_2", R::Index, FIELD(r.stCommonConfig.nXPrintDirMode = u32(v))},
    {"comboBox_SelStation", R::Index, FIELD(margin(r).nPrintStation = u32(v))},
    {"checkBox_colorInk", R::Check, FIELD(r.stCommonConfig.stCutInkConfig.nChlIsOpen[0] = i32(v))},
    {"checkBox_whiteInk", R::Check, FIELD(r.stCommonConfig.stCutInkConfig.nChlIsOpen[1] = i32(v))},
    {"checkBox_oilInk", R::Check, FIELD(r.stCommonConfig.stCutInkConfig.nChlIsOpen[2] = i32(v))},
    {"checkBox_spotInk", R::Check, FIELD(r.stCommonConfig.stCutInkConfig.nChlIsOpen[3] = i32(v))},
    {"groupBox_10", R::Check, FIELD(r.stCommonConfig.stCutInkConfig.bEn = v != 0)},
    {kCutInkSliders[0], R::Value, cutInk<0>},
    {kCutInkSliders[1], R::Value, cutInk<1>},
    {kCutInkSliders[2], R::Value, cutInk<2>},
    {kCutInkSliders[3], R::Value, cutInk<3>},
    {kCutInkSliders[4], R::Value, cutInk<4>},
    {kCutInkSliders[5], R::Value, cutInk<5>},
    {kCutInkSliders[6], R::Value, cutInk<6>},
    {kCutInkSliders[7], R::Value, cutInk<7>},
    {kCutInkSliders[8], R::Value, cutInk<8>},
    {kCutInkSliders[9], R::Value, cutInk<9>},
    {kCutInkSliders[10], R::Value, cutInk<10>},
    {kCutInkSliders[11], R::Value, cutInk<11>},
    {kCutInkSliders[12], R::Value, cutInk<12>},
    {kCutInkSliders[13], R::Value, cutInk<13>},
    {kCutInkSliders[14], R::Value, cutInk<14>},
    {"comboBox_8", R::Index, FIELD(r.stCommonConfig.stFlashConfig.nStandbyFreq = u32(v))},
    {"comboBox_9", R::Index, FIELD(r.stCommonConfig.nSpacePrintMode = u32(v))},
    {"comboBox_10", R::Index, FIELD(r.stCommonConfig.nYPrintSpeedMode = u32(v))},
    // Feed distances are millimetres with decimals.
    {"lineEdit_7", R::Number, FIELD(r.stActionConfig.nYMoveDistanceStartPrint = v)},
    {"lineEdit_6", R::Number, FIELD(r.stActionConfig.nYMoveDistanceEndPrint = v)},
    {"groupBox_8", R::Check, FIELD(r.stCommonConfig.stEclosionConfig.bPasssEclosionEn = v != 0)},
    {"comboBox_11", R::Index, FIELD(r.stCommonConfig.stEclosionConfig.nEclosionMode = u32(v))},
    {"spinBox", R::Value, FIELD(r.stCommonConfig.stEclosionConfig.fEclosionPercent = v)},
    {"comboBox_21", R::Index, FIELD(r.stCommonConfig.stColorBarConfig.nColorBarMode = u32(v))},
    {"comboBox_22", R::Index, FIELD(r.stCommonConfig.stColorBarConfig.nColorBarDeep = u32(v))},
    {"lineEdit_41", R::Number, FIELD(r.stCommonConfig.stColorBarConfig.fColorBarWidth = v)},
    {"lineEdit_42", R::Number, FIELD(r.stCommonConfig.stColorBarConfig.fColorBarSpace = v)},
    {"spinBox_nMultyWhiteInk", R::Value, FIELD(r.stCommonConfig.stSpecailPrintConfig.nMultyWhiteInk = i32(v))},
    {"spinBox_nMultyOil", R::Value, FIELD(r.stCommonConfig.stSpecailPrintConfig.nMultyOil = i32(v))},
    {"spinBox_nMultySpot", R::Value, FIELD(r.stCommonConfig.stSpecailPrintConfig.nMultySpot = i32(v))},
    {"comboBox_23", R::Index, FIELD(r.stCommonConfig.stSpecailPrintConfig.nSpecialPrintMode = i32(v))},
    {"comboBox_24", R::Index, FIELD(r.stCommonConfig.stSpecailPrintConfig.nPrintColorOrder = i32(v))},
    {"lineEdit_47", R::Integer, FIELD(r.stCommonConfig.stSpecailPrintConfig.nSectionWidth = i32(v))},
    {"lineEdit_54", R::Number, FIELD(r.stHightCyclePrintCfg.dbCircleDiameter = v)},
    {"comboBox_25", R::Index, FIELD(r.stHightCyclePrintCfg.nCircleConnectEclosionMode = i32(v))},
    {"comboBox_26", R::Index, FIELD(r.stHightCyclePrintCfg.nCirclePrintMode = i32(v))},
    {"comboBox_13", R::Index, FIELD(r.stCleanPara.stPrintCleanConfig.nDeepMode = u32(v))},
    {"comboBox_14", R::Index, FIELD(r.stCleanPara.stPrintCleanConfig.nTimeMode = u32(v))},
    {"lineEdit_43", R::Integer, FIELD(r.stCleanPara.stPrintCleanConfig.nSpaceTime = u32(v))},
    {"comboBox_15", R::Index, FIELD(r.stCleanPara.stStandbyCleanConfig.nDeepMode = u32(v))},
    {"lineEdit_44", R::AtLeast5, FIELD(r.stCleanPara.stStandbyCleanConfig.nSpaceTime = u32(v))},
    {"comboBox_cuttingKnifeMode", R::Index, FIELD(r.stFunctionConfig.stCut.nMode = u32(v))},
    {"lineEdit_cuttingKnifeStartPos", R::Number, FIELD(r.stFunctionConfig.stCut.fStartPos = float(v))},
    {"lineEdit_cuttingKnifeMidpos", R::Number, FIELD(r.stFunctionConfig.stCut.fMidPos = float(v))},
    {"lineEdit_cuttingKnifeEndpos", R::Number, FIELD(r.stFunctionConfig.stCut.fEndPos = float(v))},
    {"lineEdit_locationXOffset", R::Number, FIELD(r.stFunctionConfig.stXyMarginLocate.fXOffsetPos = float(v))},
    {"lineEdit_locationYOffset", R::Number, FIELD(r.stFunctionConfig.stXyMarginLocate.fYOffsetPos = float(v))},
};
// The count has to be changed along with the table; it stops a row from being dropped or added
// unnoticed.
static_assert(std::size(kSaveRows) == 59, "the save's map: 44 controls and 15 sliders");

// Seven of these rows also stand in kSaveRows and store to the same fields, so a change to one
// belongs in both tables. spinBox_2 and spinBox_3 are found here alone.
const PrintSettingsFields::Row kBarRows[] = {
    {"lineEdit", R::Number, FIELD(margin(r).fX1Margin = v)},
    {"lineEdit_2", R::Number, FIELD(margin(r).fY1Margin = v)},
    {"lineEdit_3", R::Number, FIELD(margin(r).fZMargin = v)},
    {"checkBox_GYMargin", R::Check, FIELD(margin(r).nYMarginEn = v != 0)},
    {"comboBox_GYSpeed", R::Index, FIELD(r.stCommonConfig.nXPrintSpeedMode = u32(v))},
    {"comboBox_2", R::Index, FIELD(r.stCommonConfig.nXPrintDirMode = u32(v))},
    {"comboBox_SelStation", R::Index, FIELD(margin(r).nPrintStation = u32(v))},
    {"spinBox_2", R::Value, FIELD(r.stCommonConfig.stCorrectPrintConfig.nStepPassMicorCorrect = i32(v))},
    {"spinBox_3", R::Value, FIELD(r.stCommonConfig.stCorrectPrintConfig.nDbDirMicorCorrect = i32(v))},
};
static_assert(std::size(kBarRows) == 9, "nine controls in the parameter bar");

#undef FIELD

// What a row's value turns into; false when the entry is no number.
bool valueOf(const PrintSettingsFields::Row &row, const QVariant &raw, double *out, bool *keep, QString *corrected)
{
    *keep = false;
    // Just the typed kinds can fail, since a line edit may hold any text; an index, a value or a
    // check state gives a result in every case.
    switch (row.read) {
    case R::Number:
    case R::Integer:
    case R::AtLeast5: {
        double v = 0;
        if (!PrintSettingsFields::parseNumber(raw.toString(), &v))
            return false;
        // Cuts the decimals before the minimum is tested. In an AtLeast5 row "5.9" becomes 5 and
        // passes, while "4.9" becomes 4 and is raised to 5, with the new text handed back in
        // corrected.
        if (row.read != R::Number)
            v = std::trunc(v);
        if (row.read == R::AtLeast5 && v < 5) {
            v = 5;
            *corrected = QStringLiteral("5");
        }
        *out = v;
        return true;
    }
    // A combo box with nothing selected has index -1. That is no error, but keep tells the caller
    // to leave the record's field as it is, where u32() would have made it 0.
    case R::Index:
        *out = raw.toInt();
        *keep = *out < 0;
        return true;
    case R::Value:
        *out = raw.toDouble();
        return true;
    case R::Check:
        *out = raw.toBool() ? 1 : 0;
        return true;
    }
    // Reached by a read kind that has no case above; it then counts as an unreadable entry.
    return false;
}

} // namespace

// The table is static, so the pointer stays valid for the whole run. count must not be null.
const PrintSettingsFields::Row *PrintSettingsFields::saveRows(std::size_t *count)
{
    *count = std::size(kSaveRows);
    return kSaveRows;
}

const PrintSettingsFields::Row *PrintSettingsFields::barRows(std::size_t *count)
{
    *count = std::size(kBarRows);
    return kBarRows;
}

// Gives null for a control that is not in the parameter bar, so the result has to be checked
// before it goes to applyOne().
const PrintSettingsFields::Row *PrintSettingsFields::barRow(const QString &control)
{
    for (const Row &row : kBarRows)
        if (control == QLatin1String(row.control))
            return &row;
    return nullptr;
}

bool PrintSettingsFields::parseNumber(const QString &text, double *out)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    *out = v;
    return true;
}

// True means that the value could be read, not that the record changed: a combo box without a
// selection gives true and stores nothing.
bool PrintSettingsFields::applyOne(const Row &row, const QVariant &value, TL_PRINTER_CONFIG &record)
{
    double v = 0;
    bool keep = false;
    QString corrected;
    if (!valueOf(row, value, &v, &keep, &corrected))
        return false;
    if (!keep)
        row.store(record, v);
    return true;
}

// Works in two passes, reading and checking first and storing afterwards. If the third row is bad,
// the first two have not reached the record either.
PrintSettingsFields::Outcome PrintSettingsFields::apply(const Row *rows, std::size_t count, const Values &values,
                                                        TL_PRINTER_CONFIG &record)
{
    Outcome outcome;
    struct Pending
    {
        const Row *row;
        double value;
    };
    std::vector<Pending> pending;
    pending.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Row &row = rows[i];
        const auto found = values.constFind(QLatin1String(row.control));
        if (found == values.constEnd())
            continue; // a control the window does not have keeps its field
        double v = 0;
        bool keep = false;
        QString corrected;
        // The first bad entry ends the work, and its control name is returned so that the caller
        // can point to it.
        if (!valueOf(row, found.value(), &v, &keep, &corrected)) {
            outcome.ok = false;
            outcome.badControl = QLatin1String(row.control);
            return outcome;
        }
        if (!corrected.isEmpty())
            outcome.corrected.insert(QLatin1String(row.control), corrected);
        if (!keep)
            pending.push_back({&row, v});
    }
    // By now no row can fail, so the stores run to the end.
    for (const Pending &p : pending)
        p.row->store(record, p.value);
    return outcome;
}

// The kind of value has to fit the row's read kind: text for the typed kinds, an index for combo
// boxes, a number for spin boxes and sliders, a bool for check states.
QVariant PrintSettingsFields::controlValue(const QWidget *w)
{
    if (const auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentIndex();
    if (const auto *b = qobject_cast<const QSpinBox *>(w))
        return b->value();
    if (const auto *b = qobject_cast<const QDoubleSpinBox *>(w))
        return b->value();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->isChecked();
    // A checkable group box is no QAbstractButton, so it needs its own test.
    if (const auto *g = qobject_cast<const QGroupBox *>(w))
        return g->isChecked();
    if (const auto *s = qobject_cast<const ColorChannelSlider *>(w))
        return s->value();
    // For an unknown widget type the value is invalid; valueOf() then sees empty text in a typed
    // row and refuses it, but reads 0 in the other kinds.
    return QVariant();
}

// A control missing from the window gets no entry at all, rather than an invalid one, since
// apply() takes a missing name as "keep the field".
PrintSettingsFields::Values PrintSettingsFields::collect(const QWidget *root, const Row *rows, std::size_t count)
{
    Values values;
    for (std::size_t i = 0; i < count; ++i) {
        const QString name = QLatin1String(rows[i].control);
        if (const auto *w = root->findChild<const QWidget *>(name))
            values.insert(name, controlValue(w));
    }
    return values;
}

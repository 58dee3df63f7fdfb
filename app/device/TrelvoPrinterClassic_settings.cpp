// The operator's pages from the window's configuration record: the parameter
// widgets (filled with their signals blocked, so that a refresh stores
// nothing) and the optional controls, lists and tables of the machine.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "SettingsVisibility.h"
#include "TaskConfigManager.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QStandardItemModel>

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

namespace {

// How a value turns into text in a line edit. Only Fixed2, Fixed4 and General6 have a format of
// their own; Decimal, Value and Index all end in the whole-number branch of shown(). For the other
// widget kinds the tag has no effect, since showValue() picks by widget class.
enum Show { Fixed2, Fixed4, General6, Decimal, Value, Index };

// A parameter widget and the record value it shows.
struct FieldRow
{
    const char *widget;
    Show show;
    // A plain function pointer, so a row can only read the record it is passed. That lets the same
    // row be evaluated on m_config and on an earlier record and the two results compared.
    double (*value)(const TL_PRINTER_CONFIG &c);
};

// The lambda captures nothing, which is what allows it to become the function pointer of FieldRow.
// Every member is widened to double, so one table serves integers, flags and lengths alike.
#define FIELD(name, show, expr) {name, show, [](const TL_PRINTER_CONFIG &c) { return double(expr); }}
// Widgets are found by object name at run time, so renaming one in the form without changing its
// row here leaves it unfilled with no error. A record value shown in two places needs a row for
// each, because blocked widgets pass nothing on: nXPrintSpeedMode fills both comboBox_GYSpeed and
// comboBox_17.
const FieldRow kFields[] = {
    FIELD("lineEdit", Fixed2, c.stCommonConfig.stMarginConfig.fX1Margin),
    FIELD("lineEdit_2", Fixed2, c.stCommonConfig.stMarginConfig.fY1Margin),
    FIELD("lineEdit_3", Fixed2, c.stCommonConfig.stMarginConfig.fZMargin),
    FIELD("spinBox_2", Value, c.stCommonConfig.stCorrectPrintConfig.nStepPassMicorCorrect),
    FIELD("spinBox_3", Value, c.stCommonConfig.stCorrectPrintConfig.nDbDirMicorCorrect),
    FIELD("spinBox_GDoubleDirVDiff", Value, c.stCommonConfig.stCorrectPrintConfig.nDuplesMicorAdjustReal),
    FIELD("spinBox_GDoubleDirHDiff", Value, c.stCommonConfig.stCorrectPrintConfig.nDuplesHorMicorAdjustReal),
    FIELD("comboBox_GYSpeed", Index, c.stCommonConfig.nXPrintSpeedMode),
    FIELD("comboBox_2", Index, c.stCommonConfig.nXPrintDirMode),
    FIELD("comboBox_8", Index, c.stCommonConfig.stFlashConfig.nStandbyFreq),
    FIELD("comboBox_9", Index, c.stCommonConfig.nSpacePrintMode),
    FIELD("comboBox_10", Index, c.stCommonConfig.nYPrintSpeedMode),
    FIELD("lineEdit_7", General6, c.stActionConfig.nYMoveDistanceStartPrint),
    FIELD("lineEdit_6", General6, c.stActionConfig.nYMoveDistanceEndPrint),
    FIELD("comboBox_21", Index, c.stCommonConfig.stColorBarConfig.nColorBarMode),
    FIELD("comboBox_22", Index, c.stCommonConfig.stColorBarConfig.nColorBarDeep),
    FIELD("lineEdit_41", Fixed2, c.stCommonConfig.stColorBarConfig.fColorBarWidth),
    FIELD("lineEdit_42", Fixed2, c.stCommonConfig.stColorBarConfig.fColorBarSpace),
    FIELD("comboBox_13", Index, c.stCleanPara.stPrintCleanConfig.nDeepMode),
    FIELD("comboBox_14", Index, c.stCleanPara.stPrintCleanConfig.nTimeMode),
    FIELD("lineEdit_43", Decimal, c.stCleanPara.stPrintCleanConfig.nSpaceTime),
    FIELD("comboBox_15", Index, c.stCleanPara.stStandbyCleanConfig.nDeepMode),
    FIELD("lineEdit_44", Decimal, c.stCleanPara.stStandbyCleanConfig.nSpaceTime),
    FIELD("comboBox_11", Index, c.stCommonConfig.stEclosionConfig.nEclosionMode),
    FIELD("spinBox_nMultyWhiteInk", Value, c.stCommonConfig.stSpecailPrintConfig.nMultyWhiteInk),
    FIELD("spinBox_nMultyOil", Value, c.stCommonConfig.stSpecailPrintConfig.nMultyOil),
    FIELD("spinBox_nMultySpot", Value, c.stCommonConfig.stSpecailPrintConfig.nMultySpot),
    FIELD("comboBox_17", Index, c.stCommonConfig.nXPrintSpeedMode),
    FIELD("comboBox_16", Index, c.stCommonConfig.stCorrectPrintConfig.nMaterialSel),
    FIELD("comboBox_23", Index, c.stCommonConfig.stSpecailPrintConfig.nSpecialPrintMode),
    FIELD("comboBox_24", Index, c.stCommonConfig.stSpecailPrintConfig.nPrintColorOrder),
    FIELD("lineEdit_47", Decimal, c.stCommonConfig.stSpecailPrintConfig.nSectionWidth),
    FIELD("lineEdit_54", Fixed2, c.stHightCyclePrintCfg.dbCircleDiameter),
    FIELD("comboBox_25", Index, c.stHightCyclePrintCfg.nCircleConnectEclosionMode),
    FIELD("comboBox_26", Index, c.stHightCyclePrintCfg.nCirclePrintMode),
    FIELD("comboBox_SelStation", Index, c.stCommonConfig.stMarginConfig.nPrintStation),
    FIELD("horizontalSlider_eclosion", Value, int(c.stCommonConfig.stEclosionConfig.fEclosionPercent)),
    FIELD("spinBox", Value, int(c.stCommonConfig.stEclosionConfig.fEclosionPercent)),
    FIELD("comboBox_cuttingKnifeMode", Index, c.stFunctionConfig.stCut.nMode),
    FIELD("lineEdit_cuttingKnifeStartPos", Fixed2, c.stFunctionConfig.stCut.fStartPos),
    FIELD("lineEdit_cuttingKnifeEndpos", Fixed2, c.stFunctionConfig.stCut.fEndPos),
    FIELD("lineEdit_cuttingKnifeMidpos", Fixed2, c.stFunctionConfig.stCut.fMidPos),
    FIELD("lineEdit_locationXOffset", Fixed2, c.stFunctionConfig.stXyMarginLocate.fXOffsetPos),
    FIELD("lineEdit_locationYOffset", Fixed2, c.stFunctionConfig.stXyMarginLocate.fYOffsetPos),
    FIELD("lineEdit_12", Fixed4, c.stMotorSpeedConfig.stYMotorSpeedConfig.fGear),
    FIELD("checkBox_GYMargin", Value, c.stCommonConfig.stMarginConfig.nYMarginEn),
};
#undef FIELD

// Formats for line edits: 12.5 becomes "12.50" as Fixed2 and "12.5000" as Fixed4. showsValue()
// compares against this same text, so a change of format here also changes what counts as already
// shown.
QString shown(Show show, double v)
{
    switch (show) {
    case Fixed2: return QString::number(v, 'f', 2);
    case Fixed4: return QString::number(v, 'f', 4);
    case General6: return QString::number(v, 'g', 6);
    // The cast cuts the fraction off instead of rounding: 7.9 gives "7".
    default: return QString::number(qint64(v));
    }
}

// A value shown without its widget's signals.
void showValue(QWidget *w, Show show, double v)
{
    // Held until the function returns, so the slots connected to the widget do not take the fill
    // for an edit by the operator and store it.
    const QSignalBlocker block(w);
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->setText(shown(show, v));
    else if (auto *combo = qobject_cast<QComboBox *>(w))
        combo->setCurrentIndex(int(v));
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(w))
        spin->setValue(v);
    else if (auto *box = qobject_cast<QSpinBox *>(w))
        box->setValue(int(v));
    else if (auto *slider = qobject_cast<QAbstractSlider *>(w))
        slider->setValue(int(v));
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setChecked(v != 0);
}

// Whether the widget shows v already (a margin typed as "12.5" shows 12.50).
bool showsValue(const QWidget *w, Show show, double v)
{
    // Text counts as showing v either by its number or by its format. With v = 12.3456 the field
    // holds "12.35", which reads as 12.35 and not as v, but equals shown(Fixed2, v). An empty or
    // unreadable field shows nothing and gives false.
    if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
        bool ok = false;
        const double typed = edit->text().trimmed().toDouble(&ok);
        return ok && (typed == v || edit->text().trimmed() == shown(show, v));
    }
    // Compared after the same int() cut that showValue() makes; otherwise a value with a fraction
    // would never match the widget it had just filled.
    if (const auto *combo = qobject_cast<const QComboBox *>(w))
        return combo->currentIndex() == int(v);
    if (const auto *spin = qobject_cast<const QDoubleSpinBox *>(w))
        return spin->value() == v;
    if (const auto *box = qobject_cast<const QSpinBox *>(w))
        return box->value() == int(v);
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(w))
        return slider->value() == int(v);
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->isChecked() == (v != 0);
    // A null widget or one of another class counts as not showing the value.
    return false;
}

// Whether a refill of the pages leaves a control as the operator left it:
// set and not stored (it no longer shows the value it was filled with), or
// being typed in (a half-typed number may read as that value).
bool keptOnRefill(const QWidget *w, bool showsWas)
{
    // setText() clears the modified flag, so only typing since the last fill keeps a focused
    // field; a field that merely has the cursor in it is refilled.
    const auto *edit = qobject_cast<const QLineEdit *>(w);
    return !showsWas || (edit && edit->hasFocus() && edit->isModified());
}

// A control filled with now; a refill (was: the value it was filled with)
// keeps what the operator left there.
void fill(QWidget *w, Show show, double now, const std::optional<double> &was = std::nullopt)
{
    // Without an earlier value the control is overwritten. With was = 10 and now = 15, a field
    // still showing 10 goes to 15, while one where the operator left 12 stays at 12.
    if (!was || !keptOnRefill(w, showsValue(w, show, *was)))
        showValue(w, show, now);
}

// For check boxes whose state is worked out by SettingsVisibility and not read straight from a row
// of kFields. Blocked for the same reason as in showValue().
void showChecked(QAbstractButton *box, bool on)
{
    const QSignalBlocker block(box);
    box->setChecked(on);
}

// Three-way visibility: Keep leaves the widget as it is, Show makes it visible, and anything else
// hides it.
void setShown(QWidget *w, SettingsVisibility::Tri t)
{
    if (t != SettingsVisibility::Keep)
        w->setVisible(t == SettingsVisibility::Show);
}

} // namespace

// The position is the ink channel number: toggleInkLackLabel() uses its code as index here, and
// reloadSettingsCombos() pairs the labels with the view's inkLabels. Moving an entry would make
// another ink's label blink.
std::array<QLabel *, 15> TrelvoPrinterClassic::inkLevelLabels() const
{
    return {ui->label_K,  ui->label_C,  ui->label_M,  ui->label_Y,    ui->label_LC,
            ui->label_LM, ui->label_LY, ui->label_LK, ui->label_W,    ui->label_Oil,
            ui->label_Spot, ui->label_O, ui->label_R, ui->label_G,    ui->label_B};
}

// Same channel order as inkLevelLabels(). It is also the index into fCutInkPercent and into the
// view's channelPanels, so the three must stay in step.
std::array<ColorChannelSlider *, 15> TrelvoPrinterClassic::cutInkPanels() const
{
    return {ui->widget_K,  ui->widget_C,  ui->widget_M,  ui->widget_Y,     ui->widget_LC,
            ui->widget_LM, ui->widget_LY, ui->widget_LK, ui->widget_White, ui->widget_Oil,
            ui->widget_Spot, ui->widget_O, ui->widget_R, ui->widget_G,     ui->widget_B};
}

// Fills the pages from m_config, which must hold the new record already. shown is the record the
// pages were filled with before, and lets a refill tell an operator's unsaved entry from an old
// value; null means a first fill, where the bar and the print settings page are overwritten too.
void TrelvoPrinterClassic::updateConfigUi(const TL_PRINTER_CONFIG *shown)
{
    const TL_PRINTER_CONFIG &c = m_config;
    const TL_CORRECT_PRINT_CONFIG &correct = c.stCommonConfig.stCorrectPrintConfig;
    // The operator's pick of another material on the adjust page, not saved
    // yet, stays with the rows typed for it: the record shows it changed.
    const int picked = ui->comboBox_16->currentIndex();
    // Example: the record has material 0 and the operator picked 2, so m_workingMaterial is 2 as
    // well; the pick is kept. With no selection (-1), or a pick equal to the record's, the record
    // decides.
    const bool keepPick =
        picked >= 0 && picked <= 2 && picked == int(m_workingMaterial) && picked != int(correct.nMaterialSel);
    ui->btn_taskSetSave->hide();
    for (const FieldRow &row : kFields)
        if (QWidget *w = findChild<QWidget *>(QLatin1String(row.widget))) {
            // What the operator left is kept in the bar and on the print
            // settings page; the adjust page is filled anew.
            const bool operators = ui->widget_margins->isAncestorOf(w) || ui->page_printeSet->isAncestorOf(w);
            fill(w, row.show, row.value(c), shown && operators ? std::optional(row.value(*shown)) : std::nullopt);
        }
    // Has to come after the loop over kFields, whose comboBox_16 row puts the record's material
    // into the list.
    if (keepPick)
        showValue(ui->comboBox_16, Index, picked);
    // The tables hold three materials and three speeds.
    const unsigned material = keepPick ? unsigned(picked) : std::min(correct.nMaterialSel, 2u);
    // Both selections are unsigned, so only the upper end needs a limit: a stored 5 reads column 2
    // and stays inside the table.
    const unsigned speed = std::min(c.stCommonConfig.nXPrintSpeedMode, 2u);
    showValue(ui->doubleSpinBox_dbDir, Value, correct.fDbDirCorrect[material][speed]);
    // A settings file a refill does not change: what the operator left is kept.
    for (const auto &[edit, value] : {std::pair(ui->lineEdit_9, m_taskConfig->getZAdjuestDistance()),
                                      std::pair(ui->lineEdit_8, m_taskConfig->getZAdjuestSpeed())})
        fill(edit, Fixed2, value, shown ? std::optional(value) : std::nullopt);
    // The material the list shows is the one the next save stores.
    m_workingMaterial = keepPick ? unsigned(picked) : correct.nMaterialSel;
    const auto panels = cutInkPanels();
    // The earlier percentage is cut to an int before the comparison because the panel was filled
    // that way: 85.7 was shown as 85, and comparing with 85.7 would make every untouched panel
    // look edited.
    for (int i = 0; i < 15; ++i) {
        const int was = shown ? int(shown->stCommonConfig.stCutInkConfig.fCutInkPercent[i]) : 0;
        if (!shown || !keptOnRefill(panels[i], panels[i]->value() == was))
            panels[i]->setValue(int(c.stCommonConfig.stCutInkConfig.fCutInkPercent[i]));
    }
    ui->groupBox_location->setVisible(c.stUiConfig.nMarginLocateShowMode != 0);
    ui->listWidget_itemPreview->setCutActionVisible(c.stUiConfig.nPrnDivideShowMode != 0);
    // This box does not mirror the record; each fill puts it back to 0.
    showValue(ui->doubleSpinBox_stepCorrect_2, Value, 0.0);
    ui->listWidget_itemPreview->setHighQualityPreview(c.stUiConfig.nThumbShowMode == 1);
    // The test is the other way round from its neighbours: this widget shows while nJetFlashEn is
    // 0.
    ui->widget_35->setVisible(c.stUiConfig.nJetFlashEn == 0);
    ui->widget_37->setVisible(c.stCommonConfig.nPrintMode == 4 && c.stCommonConfig.stSpecailPrintConfig.nTwoCar == 1);
    // Runs after the loop over kFields on purpose: checkBox_GYMargin was filled there from
    // nYMarginEn, and the state computed by SettingsVisibility then replaces it.
    reloadSettingsCombos(shown != nullptr);
    ui->widget_40->setVisible(c.stHeadConfig.nHeadCount > 1);
    ui->btn_RipLayout->setVisible(AppUiEnvConfig::instance()->config()->canvasRIPLayoutShow());
}

// The lighter counterpart of updateConfigUi(): brings the widgets in line after the record changed
// from before to m_config, touching only what differs between the two. m_config must be updated
// before the call, or nothing is seen to change.
void TrelvoPrinterClassic::followRecord(const TL_PRINTER_CONFIG &before)
{
    const TL_PRINTER_CONFIG &c = m_config;
    for (const FieldRow &row : kFields) {
        const double now = row.value(c);
        // An unchanged value leaves its widget alone, so whatever the operator has typed there and
        // not stored survives a change to some other setting.
        if (row.value(before) == now)
            continue;
        QWidget *w = findChild<QWidget *>(QLatin1String(row.widget));
        // A widget that shows the new value already is not written again: a field where "12.5" was
        // just typed keeps that text and its cursor instead of jumping to "12.50".
        if (w && !showsValue(w, row.show, now))
            showValue(w, row.show, now);
    }
    const TL_COMMON_CONFIG &common = c.stCommonConfig;
    const TL_COMMON_CONFIG &old = before.stCommonConfig;
    // The material the list shows now is the one the next save stores.
    const bool materialChanged = common.stCorrectPrintConfig.nMaterialSel != old.stCorrectPrintConfig.nMaterialSel;
    // The loop above has already moved the list. If the list could not take the new index, the
    // working material stays as it was.
    if (materialChanged && ui->comboBox_16->currentIndex() == int(common.stCorrectPrintConfig.nMaterialSel))
        m_workingMaterial = common.stCorrectPrintConfig.nMaterialSel;
    const int material = ui->comboBox_16->currentIndex();
    const int speed = ui->comboBox_17->currentIndex();
    // The correction follows what the two lists show, which may differ from the record's
    // selection. With material 1 and speed 2 it is entry [1][2]; a list without a selection gives
    // -1 and is left out here, before it can index the table.
    if (material >= 0 && material <= 2 && speed >= 0 && speed <= 2) {
        const double dbDir = common.stCorrectPrintConfig.fDbDirCorrect[material][speed];
        if (dbDir != old.stCorrectPrintConfig.fDbDirCorrect[material][speed]
            && !showsValue(ui->doubleSpinBox_dbDir, Value, dbDir))
            showValue(ui->doubleSpinBox_dbDir, Value, dbDir);
    }
    const TL_HEAD_CONFIG &h = c.stHeadConfig;
    const TL_HEAD_CONFIG &oldH = before.stHeadConfig;
    // The positions are compared as whole arrays, so a change to a single head is enough to show
    // the rows again. sizeof covers them only as long as these members stay arrays and do not
    // become pointers.
    if (materialChanged || h.nHeadCount != oldH.nHeadCount
        || std::memcmp(h.nHeadsXLPos, oldH.nHeadsXLPos, sizeof h.nHeadsXLPos) != 0
        || std::memcmp(h.nHeadsXRPos, oldH.nHeadsXRPos, sizeof h.nHeadsXRPos) != 0
        || std::memcmp(h.nHeadsYPos, oldH.nHeadsYPos, sizeof h.nHeadsYPos) != 0)
        showHeadCorrectRows();
    const auto panels = cutInkPanels();
    for (int i = 0; i < 15; ++i)
        if (common.stCutInkConfig.fCutInkPercent[i] != old.stCutInkConfig.fCutInkPercent[i])
            panels[i]->setValue(int(common.stCutInkConfig.fCutInkPercent[i]));
    if (common.stEclosionConfig.bPasssEclosionEn != old.stEclosionConfig.bPasssEclosionEn) {
        // A checkable QGroupBox is no QAbstractButton, so showChecked() cannot take it and the
        // blocker is written out here and below.
        const QSignalBlocker block(ui->groupBox_8);
        ui->groupBox_8->setChecked(common.stEclosionConfig.bPasssEclosionEn);
    }
    if (common.stCutInkConfig.bEn != old.stCutInkConfig.bEn) {
        const QSignalBlocker block(ui->groupBox_10);
        ui->groupBox_10->setChecked(common.stCutInkConfig.bEn);
    }
    const int configSel = AppCenterEnvConfig::instance()->config()->loadConfigSel();
    // Both views use the same configSel, so a difference between them can come only from the
    // record. Comparing the results and not the raw fields leaves a box alone when a change in the
    // record does not alter its state.
    const SettingsVisibility::View was = SettingsVisibility::compute(before, configSel);
    const SettingsVisibility::View is = SettingsVisibility::compute(c, configSel);
    // The order is that of inkChecked: 0 colour, 1 white, 2 oil, 3 spot. reloadSettingsCombos()
    // uses the same one.
    QCheckBox *const inks[] = {ui->checkBox_colorInk, ui->checkBox_whiteInk, ui->checkBox_oilInk, ui->checkBox_spotInk};
    for (int k = 0; k < 4; ++k)
        if (was.inkChecked[k] != is.inkChecked[k])
            showChecked(inks[k], is.inkChecked[k]);
    if (was.arrayPrintChecked != is.arrayPrintChecked)
        showChecked(ui->checkBox_arrayPrint, is.arrayPrintChecked);
    if (was.yMarginChecked != is.yMarginChecked)
        showChecked(ui->checkBox_GYMargin, is.yMarginChecked);
}

// Drops what a control shows in favour of the record's value, without its signals. The control
// must not be null; one whose object name has no row in kFields is left as it is.
void TrelvoPrinterClassic::showStoredValue(QWidget *control)
{
    for (const FieldRow &row : kFields)
        if (control->objectName() == QLatin1String(row.widget)) {
            showValue(control, row.show, row.value(m_config));
            return;
        }
}

// Rebuilds the list from the record's head count. Clearing and adding would change the current
// index and fire its signal, hence the blocker; the earlier selection is not restored.
void TrelvoPrinterClassic::fillAddInkList()
{
    const QSignalBlocker block(ui->comboBox_AddInk);
    ui->comboBox_AddInk->clear();
    for (const SettingsVisibility::AddInkEntry &e : SettingsVisibility::addInkEntries(SettingsVisibility::headCount(m_config))) {
        const QString text = e.allHeads ? translate("All Head") : translate("Head %1").arg(e.head);
        ui->comboBox_AddInk->addItem(text, e.data);
        // The flag sits in a role of its own beside the entry's data, so a reader can tell the
        // all-heads entry apart without looking at the translated text.
        ui->comboBox_AddInk->setItemData(ui->comboBox_AddInk->count() - 1, e.allHeads,
                                         SettingsVisibility::kAllHeadsRole);
    }
}

// Sets up what depends on the machine and on the application's own settings. The decisions are
// made in one place, SettingsVisibility::compute(), and this method only applies them. keepTyped
// is true on a refill and spares unsaved entries in the scan and motor fields.
void TrelvoPrinterClassic::reloadSettingsCombos(bool keepTyped)
{
    const TL_PRINTER_CONFIG &c = m_config;
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    const SettingsVisibility::View v = SettingsVisibility::compute(c, AppCenterEnvConfig::instance()->config()->loadConfigSel());

    ui->groupBox_16->setVisible(uiConfig->showYMotorAdjust());
    // These values come from the user interface settings and not from the printer record, so they
    // cannot be rows of kFields, whose functions take a TL_PRINTER_CONFIG.
    const struct
    {
        QWidget *control;
        Show show;
        double value;
    } uiSettings[] = {
        {ui->lineEdit_15, Fixed2, uiConfig->yMotorAdjustSpeed()},
        {ui->lineEdit_16, Fixed2, uiConfig->yMotorAdjustDistance()},
        {ui->lineEdit_57, Fixed2, uiConfig->scanlength()},
        {ui->lineEdit_58, Fixed2, uiConfig->startPos()},
        {ui->lineEdit_59, Fixed2, uiConfig->scanOffset()},
        {ui->lineEdit_61, Decimal, double(uiConfig->scanInterval())},
        {ui->comboBox_28, Index, double(uiConfig->scanDevice())},
        {ui->comboBox_27, Index, double(uiConfig->scanBaud())},
    };
    // The same value serves as old and new: a field that no longer shows it was edited and is
    // kept, any other is simply written with it again.
    for (const auto &setting : uiSettings)
        fill(setting.control, setting.show, setting.value, keepTyped ? std::optional(setting.value) : std::nullopt);

    ui->btn_maintopRip->setVisible(v.mainTopRip);
    if (v.mainTopRip) {
        ui->widget_24->setEnabled(true);
        initMainTopRip();
    }
    ui->label_29->setText(v.cleanIntervalInSeconds ? QStringLiteral("s") : QString());
    ui->groupBox_cuttingKnifeSet->setVisible(v.cuttingKnife);
    const auto panels = cutInkPanels();
    for (int i = 0; i < 15; ++i)
        panels[i]->setEnabled(v.channelPanels[i]);

    QCheckBox *const inks[] = {ui->checkBox_colorInk, ui->checkBox_whiteInk, ui->checkBox_oilInk, ui->checkBox_spotInk};
    for (int k = 0; k < 4; ++k) {
        const QSignalBlocker block(inks[k]);
        inks[k]->setChecked(v.inkChecked[k]);
        inks[k]->setVisible(v.inkShown[k]);
    }
    ui->widget_13->setVisible(v.inkRow);

    // Used for hiding only: when the view allows the Y controls, their visibility is left as it
    // stands. The Z controls below work the same way.
    QWidget *const yControls[] = {ui->tbtn_YReset, ui->checkBox_GYMargin, ui->lineEdit_2, ui->label_12, ui->label_YPos,
                                  ui->line};
    QWidget *const zControls[] = {ui->tbtn_ZReset, ui->label_GZMargin, ui->lineEdit_3, ui->label_14, ui->label_ZPos,
                                  ui->line_2};
    if (!v.yControls)
        for (QWidget *w : yControls)
            w->hide();
    // The station layout and the plain one exclude each other: widget_21 and the margin group
    // appear together, widget_3 only without them.
    ui->widget_21->setVisible(v.stationLayout);
    ui->groupBox_MarginEnable->setVisible(v.stationLayout);
    ui->widget_3->setVisible(!v.stationLayout);
    ui->widget_5->setVisible(v.yMarginField);
    {
        const QSignalBlocker block(ui->checkBox_GYMargin);
        ui->checkBox_GYMargin->setChecked(v.yMarginChecked);
    }
    if (!v.zControls)
        for (QWidget *w : zControls)
            w->hide();
    setShown(ui->tbtn_moveUp, v.zJog);
    setShown(ui->tbtn_moveDown, v.zJog);
    ui->groupBox_QR->setVisible(v.qrGroup);
    // The QR fields are loaded only when their group is on view.
    if (v.qrGroup)
        showQRCodeSettings();
    ui->checkBox_arrayPrint->setVisible(v.arrayPrintShown);
    {
        const QSignalBlocker block(ui->checkBox_arrayPrint);
        ui->checkBox_arrayPrint->setChecked(v.arrayPrintChecked);
    }

    // Start from a bar with every label hidden, then show the ones the view asks for. The order
    // matters: run after the loop below, this would hide those labels again.
    for (QLabel *label : ui->widget_lack->findChildren<QLabel *>())
        label->hide();
    ui->widget_lack->setVisible(v.inkBar);
    const auto labels = inkLevelLabels();
    for (int i = 0; i < 15; ++i)
        labels[i]->setVisible(v.inkLabels[i]);
    ui->label_RS->setVisible(v.inkLabelRS);
    setShown(ui->tbtn_Altimetry, v.altimetry);
    ui->groupBox_SpecialPrint->setVisible(v.specialPrint);
    ui->tbtn_load->setVisible(v.boardLoad);
    ui->tbtn_Save->hide();

    // Both the ink list and the correction rows are built anew here, so a changed number of heads
    // shows after a refill.
    fillAddInkList();
    showHeadCorrectRows();
    ui->widget_49->setVisible(!v.usbBoard);
    // The network panel belongs to boards not connected by USB; for a USB board it is hidden and
    // not refreshed.
    if (!v.usbBoard)
        refreshNetworkPanel(true);
    ui->tableView_colorMatch->loadHeadColors(&m_config);
}

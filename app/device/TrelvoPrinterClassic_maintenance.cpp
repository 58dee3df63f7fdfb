// Ink, cleaning and measuring: forced ink filling, the head cleaning with its
// head chooser, height measurement by the Z sensor and by the scanner, the
// ink switches of the record, and the standby worker's spraying.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "DeviceCommand.h"
#include "SettingsVisibility.h"
#include "SketchTools.h"
#include "XLogger.h"

#include <QCursor>
#include <QMenu>

#include <algorithm>
#include <memory>

namespace {

// Runs the operator's ink filling, head cleaning and height measuring. A library result of 0 means
// success, and the ink buttons change only after the library has accepted the command, so the
// screen follows the device. Ink filling is also marked by a bit in m_busyFlags, set at the start
// and cleared at the stop. Cleaning and altimetry first ask whether their action has finished, and
// that answer decides between starting and stopping.
constexpr unsigned short kAddInkResetBit = 0x4000;
constexpr int kAddInkBusy = 0x100;

} // namespace

void TrelvoPrinterClassic::onBtnAddInkStartClicked()
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h) || ui->comboBox_AddInk->count() == 0)
        return;
    // The head count is taken from a fresh read of the record, not from m_config; if the read
    // fails, no filling starts.
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (!ConfigRecordEdit::read(h, record.get(), "add ink"))
        return;
    const int heads = SettingsVisibility::headCount(*record);
    const int index = ui->comboBox_AddInk->currentIndex();
    const bool allHeads = ui->comboBox_AddInk->currentData(SettingsVisibility::kAllHeadsRole).toBool();
    // The combo box index alone is not enough: the entry for all heads is recognised by its role
    // data, and the channel also depends on the head count.
    const int channel = SettingsVisibility::addInkChannel(heads, index, allHeads);
    if (tlAddInkStart(h, channel) != 0)
        return;
    ui->btn_addInkStart->setEnabled(false);
    ui->btn_addInkStop->setEnabled(true);
    ui->comboBox_AddInk->setEnabled(false);
    // Sets just this bit in one atomic step, so other busy bits stay as they are.
    m_busyFlags.fetch_or(kAddInkBusy);
    setDeviceButtonsEnabled(false);
    setWidgetProperty(ui->tbtn_flash, "IconState", QStringLiteral("Disable"));
    m_addInkStartTime = now();
}

void TrelvoPrinterClassic::onBtnAddInkStopClicked()
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h) || ui->comboBox_AddInk->count() == 0)
        return;
    // If the stop is refused, the buttons stay in the filling state and the operator can press
    // stop again.
    if (tlAddInkStop(h) != 0)
        return;
    m_busyFlags.fetch_and(~kAddInkBusy);
    // The device buttons disabled at the start are not enabled here; only the remembered status is
    // replaced.
    m_lastFunctionStatus = kForceStatusRefresh;
    ui->btn_addInkStart->setEnabled(true);
    ui->comboBox_AddInk->setEnabled(true);
    ui->btn_addInkStop->setEnabled(false);
}

void TrelvoPrinterClassic::onBtnAddInkResetClicked()
{
    const TLHANDLE h = m_deviceHandle.load();
    unsigned short value = 0;
    // A register that was not read is not written back.
    if (tlReadUint16(h, TL_REG_ADD_INK, &value) != 0) {
        XLOG_WARN(QStringLiteral("add ink reset: register not read"));
        return;
    }
    // The reset is a pulse: the bit is written as 1 and then as 0, with the other bits kept. A
    // register of 0x0003 is written as 0x4003 and then as 0x0003 again.
    value |= kAddInkResetBit;
    tlWriteUint16(h, TL_REG_ADD_INK, &value);
    value &= ~kAddInkResetBit;
    tlWriteUint16(h, TL_REG_ADD_INK, &value);
}

void TrelvoPrinterClassic::onBtnAltimetryClicked()
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h))
        return;
    int finished = 0;
    // One button both starts and stops: a finished action passes true, a running one passes false.
    if (tlGetActionStop(h, TL_ACTION_ALTIMETRY, &finished) == 0)
        tlZAltimetry(h, finished != 0);
}

void TrelvoPrinterClassic::onBtnCalCClicked()
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h))
        return;
    prepareScanner(h);
    // The scanner is prepared first, then the chosen device is set, and only then is the height
    // measured.
    m_sketchTools->setScanDevice(ui->comboBox_28->currentIndex());
    int value = 0;
    if (m_sketchTools->measureOnce(value)) {
        // The raw value is divided by 10000 for display, so 123456 shows as 12.35.
        ui->lineEdit_60->setText(QString::number(value / 10000.0f, 'f', 2));
        return;
    }
    XLOG_ERROR(QStringLiteral("Failed to get scan height!"));
    // Overwrites an earlier height, so a failed measurement cannot be taken for a result.
    ui->lineEdit_60->setText(QStringLiteral("0.00"));
}

void TrelvoPrinterClassic::onBtnAutoXMarginClicked()
{
    if (m_printTracker.isPrintFlg())
        return;
    bool startOk = false, offsetOk = false;
    const double start = ui->lineEdit_58->text().toDouble(&startOk);
    const double offset = ui->lineEdit_59->text().toDouble(&offsetOk);
    // An empty field fails the conversion as well, so it is refused instead of counting as 0. With
    // 12.5 and 3.25 the margin becomes 15.75.
    if (!startOk || !offsetOk) {
        XLOG_WARN(QStringLiteral("auto X margin: start or offset is not a number"));
        showDataError();
        return;
    }
    // Setting the text ends no edit: the margin is stored here.
    ui->lineEdit->setText(QString::number(start + offset, 'f', 2));
    storeEditedMargin(ui->lineEdit);
}

void TrelvoPrinterClassic::onBtnCleanClicked()
{
    const TLHANDLE h = m_deviceHandle.load();
    if (!DeviceCommand::isValid(h))
        return;
    int finished = 0;
    if (tlGetActionStop(h, TL_ACTION_CLEAN, &finished) != 0)
        return;
    // Not finished means a cleaning is running, so the same button stops it.
    if (finished == 0) {
        startStopAction(TL_ACTION_CLEAN);
        return;
    }
    chooseCleanHead();
}

void TrelvoPrinterClassic::chooseCleanHead()
{
    const TLHANDLE h = m_deviceHandle.load();
    const int heads = SettingsVisibility::headCount(m_config);
    // With a single head there is nothing to choose, and head 0 is cleaned at once.
    if (heads == 1) {
        tlCleanStart(h, 0);
        return;
    }
    if (!m_cleanHeadMenu)
        m_cleanHeadMenu = new QMenu(this);
    // Rebuilt when the head count changed since the last use.
    if (m_cleanMenuHeads != heads) {
        m_cleanHeadMenu->clear();
        // Each entry carries its zero-based head index, and the last one carries the head count as
        // the value for all heads. Four heads give 0 to 3, then 4. The list is capped at
        // kMaxListedHeads, but the last entry still carries the full count.
        for (int k = 0; k < std::min(heads, SettingsVisibility::kMaxListedHeads); ++k)
            m_cleanHeadMenu->addAction(QString())->setData(k);
        m_cleanHeadMenu->addAction(QString())->setData(heads);
        m_cleanMenuHeads = heads;
    }
    const QList<QAction *> actions = m_cleanHeadMenu->actions();
    // The texts are set on every use, not only on a rebuild, so a kept menu still follows a change
    // of language.
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setText(i + 1 < actions.size() ? translate("Head %1").arg(i + 1) : translate("All Head"));
    // A chooser set in m_menuChooser takes the place of the popup. The result is null when the
    // menu is closed without a choice.
    QAction *chosen = m_menuChooser ? m_menuChooser(m_cleanHeadMenu) : m_cleanHeadMenu->exec(QCursor::pos());
    if (!chosen)
        return;
    int finished = 0;
    // Asked again because the menu may have stayed open for a while and a cleaning may have begun
    // meanwhile.
    if (tlGetActionStop(h, TL_ACTION_CLEAN, &finished) == 0 && finished != 0)
        tlCleanStart(h, chosen->data().toInt());
}

void TrelvoPrinterClassic::onSetCutInkClicked()
{
    if (!ui->groupBox_10->isChecked())
        return;
    const auto panels = cutInkPanels();
    const int heads = SettingsVisibility::headCount(m_config);
    for (int h = 0; h < heads; ++h)
        for (int l = 0; l < 8; ++l) {
            // Several lines can carry the same colour, which just enables the panel again. Codes
            // outside 0 to 14 are skipped because the code is used as the panel index. No panel is
            // disabled here.
            const int code = m_config.stHeadConfig.nColorPerHeadLine[h][l];
            if (code >= 0 && code < 15)
                panels[code]->setEnabled(true);
        }
}

void TrelvoPrinterClassic::setInkSwitch(QCheckBox *box, int channel, const char *what)
{
    // A refused store flips the box back and tells the operator, for all four switches alike.
    storeSwitchBox(box, what, [channel](TL_PRINTER_CONFIG &cfg, int on) {
        cfg.stCommonConfig.stCutInkConfig.nChlIsOpen[channel] = on;
    });
}

void TrelvoPrinterClassic::onColorInkChanged()
{
    setInkSwitch(ui->checkBox_colorInk, 0, "colour ink switch");
}

void TrelvoPrinterClassic::onWhiteInkChanged()
{
    setInkSwitch(ui->checkBox_whiteInk, 1, "white ink switch");
}

void TrelvoPrinterClassic::onSpotInkChanged()
{
    setInkSwitch(ui->checkBox_spotInk, 3, "spot ink switch");
}

// Turning on locks the tool bar except the flash button. Turning off does not unlock it directly
// but resets the remembered status.
void TrelvoPrinterClassic::onStandbyActionStateChanged(bool on)
{
    if (on)
        lockToolbarExcept(ui->tbtn_flash);
    else
        m_lastFunctionStatus = kForceStatusRefresh;
}

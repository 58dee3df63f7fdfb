// The tool bar's Save: every machine setting the window shows outside the
// engineering page, checked as a whole and stored at once (the record, the
// task and user-interface settings), then stored on the board in the
// background; and the adjust page's material choice.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoardCopy.h"
#include "EngineerTexts.h"
#include "FieldCaption.h"
#include "GearCorrection.h"
#include "HeadCorrectTable.h"
#include "DelayedBoardStores.h"
#include "PrintSettingsFields.h"
#include "TLDialog.h"
#include "TaskConfigManager.h"
#include "XLogger.h"

#include <QStandardItemModel>
#include <QThread>
#include <QtConcurrent>

#include <iterator>
#include <memory>

namespace {

constexpr char kSavedWhileAway[] = "Parameters saved on this computer only: the printer is not connected. They will "
                                   "be written to the printer when it is connected again.";

// The numbers of the print settings' own line edits. Only fields the
// machine shows are checked; a hidden one keeps its setting. The first
// field that is no number is kept to be named.
class EditNumbers
{
public:
    // False when the field is hidden or no number.
    bool read(QLineEdit *edit, double *out)
    {
        if (!FieldCaption::isShownOnItsPage(edit))
            return false;
        if (PrintSettingsFields::parseNumber(edit->text(), out))
            return true;
        XLOG_WARN(QStringLiteral("Not a number in %1: \"%2\"").arg(edit->objectName(), edit->text()));
        if (!m_bad)
            m_bad = edit;
        return false;
    }
    QLineEdit *bad() const { return m_bad; }

private:
    QLineEdit *m_bad = nullptr;
};

} // namespace

TrelvoPrinterClassic::SettingsRuntime &TrelvoPrinterClassic::settingsRuntime()
{
    static SettingsRuntime timings;
    return timings;
}

void TrelvoPrinterClassic::showSettingsMessage(const char *title, const char *message)
{
    TLDialog::showMessage(translate(title), translate(message), translate("Yes"), false, translate("No"), false, 0);
}

void TrelvoPrinterClassic::refuseSettingsField(QWidget *field)
{
    QString message = translate("Invalid parameter!");
    if (field) {
        const QString caption = FieldCaption::of(field);
        if (!caption.isEmpty())
            message += QLatin1Char('\n') + caption;
    }
    TLDialog::showMessage(translate("warning"), message, translate("Yes"), false, translate("No"), false, 0);
    if (field) {
        FieldCaption::mark(field, true, translate("Not a number: not stored"));
        field->setFocus(Qt::OtherFocusReason);
    }
}

void TrelvoPrinterClassic::onBtnPrintSetSaveClicked()
{
    // A line edit being edited gives up its text; a bar margin that is no
    // number stops the save before anything is stored (the save stores the
    // bar's margins with the rest).
    setFocus(Qt::OtherFocusReason);
    if (!commitParameterBar(false))
        return;
    ui->tbtn_SaveConfig->setEnabled(false);
    if (ui->btn_taskSetSave->isEnabled())
        onBtnTaskSetSaveClicked();
    savePrintSettings();
    // While the board store runs, Save stays off; its end turns it on.
    if (!m_boardStoreRunning)
        ui->tbtn_SaveConfig->setEnabled(true);
}

bool TrelvoPrinterClassic::savePrintSettings()
{
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    const int material = ui->comboBox_16->currentIndex();
    const int speed = ui->comboBox_17->currentIndex();

    // Everything is checked before anything is stored; a field refused the
    // last time is judged anew.
    for (QLineEdit *edit : ui->stackedWidget_content->findChildren<QLineEdit *>())
        if (edit->property("invalidValue").toBool())
            FieldCaption::mark(edit, false);
    EditNumbers numbers;
    double zDistance = 0, zSpeed = 0, yAdjustSpeed = 0, yAdjustDistance = 0;
    const bool zShown = numbers.read(ui->lineEdit_9, &zDistance) && numbers.read(ui->lineEdit_8, &zSpeed);
    const bool yShown = numbers.read(ui->lineEdit_15, &yAdjustSpeed) && numbers.read(ui->lineEdit_16, &yAdjustDistance);
    const bool cylinder = m_config.stUiConfig.nCyclePrintShowMode != 0;
    double startPos = 0, scanLength = 0, scanOffset = 0, scanInterval = 0;
    const bool scanShown = cylinder && numbers.read(ui->lineEdit_58, &startPos)
                           && numbers.read(ui->lineEdit_57, &scanLength) && numbers.read(ui->lineEdit_59, &scanOffset)
                           && numbers.read(ui->lineEdit_61, &scanInterval);
    std::size_t count = 0;
    const PrintSettingsFields::Row *rows = PrintSettingsFields::saveRows(&count);
    PrintSettingsFields::Values values = PrintSettingsFields::collect(this, rows, count);
    // A control of a group the machine does not show keeps its field.
    for (auto it = values.begin(); it != values.end();) {
        const QWidget *control = findChild<QWidget *>(it.key());
        it = control && !FieldCaption::isShownOnItsPage(control) ? values.erase(it) : std::next(it);
    }
    QWidget *bad = numbers.bad();
    if (!bad) {
        auto scratch = std::make_unique<TL_PRINTER_CONFIG>(m_config);
        const PrintSettingsFields::Outcome check = PrintSettingsFields::apply(rows, count, values, *scratch);
        if (!check.ok)
            bad = findChild<QWidget *>(check.badControl);
    }
    if (bad || !GearCorrection::isMaterial(material) || speed < 0 || speed > 2) {
        refuseSettingsField(bad);
        return false;
    }
    const double stepError = ui->doubleSpinBox_stepCorrect_2->value();
    const double dbDir = ui->doubleSpinBox_dbDir->value();
    const unsigned selected = m_workingMaterial;
    PrintSettingsFields::Outcome outcome;
    GearCorrection::Result gear = GearCorrection::Result::Done;
    const ConfigRecordEdit::Result stored = updatePrinterConfig(
        [&](TL_PRINTER_CONFIG &record) {
            outcome = PrintSettingsFields::apply(rows, count, values, record);
            if (!outcome.ok)
                return false;
            gear = GearCorrection::onSave(record, selected, material, speed, stepError, dbDir);
            if (gear == GearCorrection::Result::BadMaterial)
                return false;
            // Rows of another material are never written into this one's.
            if (!HeadCorrectTable::writePositions(*m_headCorrectModel, record, material)
                && m_headCorrectModel->rowCount() > 0)
                XLOG_ERROR(QStringLiteral("Head positions not stored: the rows are not material %1's").arg(material));
            if (const QAbstractItemModel *lines = ui->tableView_colorMatch->model())
                HeadCorrectTable::writeLineOffsets(*lines, record);
            return true;
        },
        "print settings", StoreTold::Caller);
    switch (stored) {
    case ConfigRecordEdit::Stored:
    // The store on the board below, or the mark of a save while it is away, answers for it.
    case ConfigRecordEdit::StoredNotKept:
        break;
    case ConfigRecordEdit::ReadFailed:
        XLOG_ERROR(QStringLiteral("Failed to read config params!"));
        showSettingsMessage("information", "Backup parameters error!");
        return false;
    case ConfigRecordEdit::Refused:
        if (!outcome.ok)
            XLOG_WARN(QStringLiteral("Not a number in %1, nothing stored").arg(outcome.badControl));
        refuseSettingsField(outcome.ok ? nullptr : findChild<QWidget *>(outcome.badControl));
        return false;
    case ConfigRecordEdit::StoreFailed:
        showSettingsMessage("information", "Backup parameters error!");
        return false;
    }

    m_workingMaterial = m_config.stCommonConfig.stCorrectPrintConfig.nMaterialSel;
    // The bar's margins were stored with the rest.
    for (QLineEdit *edit : barMarginEdits())
        if (values.contains(edit->objectName()))
            acceptBarMargin(edit);
    for (auto it = outcome.corrected.cbegin(); it != outcome.corrected.cend(); ++it)
        if (auto *edit = findChild<QLineEdit *>(it.key()))
            edit->setText(it.value());
    if (gear == GearCorrection::Result::Skipped)
        XLOG_WARN(QStringLiteral("Step correction not applied: the heads' nozzle count is 0"));
    ui->label_29->setText(m_config.stCleanPara.stPrintCleanConfig.nTimeMode == 0 ? QStringLiteral("s") : QString());
    ui->lineEdit_12->setText(QString::number(m_config.stMotorSpeedConfig.stYMotorSpeedConfig.fGear, 'f', 4));
    ui->comboBox_GYSpeed->setCurrentIndex(static_cast<int>(m_config.stCommonConfig.nXPrintSpeedMode));
    ui->doubleSpinBox_stepCorrect_2->setValue(0);
    ui->spinBox_3->setValue(m_config.stCommonConfig.stCorrectPrintConfig.nDbDirMicorCorrect);

    if (zShown) {
        m_taskConfig->setZAdjuestDistance(zDistance);
        m_taskConfig->setZAdjuestSpeed(zSpeed);
    }
    // What the user-interface settings file does not take is said after the
    // save; every setting is tried (&, not &&).
    QStringList notStored;
    if (scanShown) {
        const int scanDevice = ui->comboBox_28->currentIndex();
        const int baud = ui->comboBox_27->currentIndex();
        IAppUiConfig &c = *uiConfig;
        using U = IAppUiConfig;
        const bool stored = keepUiSetting(c, &U::startPos, &U::setStartPos, startPos)
                            & keepUiSetting(c, &U::scanlength, &U::setScanlength, scanLength)
                            & keepUiSetting(c, &U::scanOffset, &U::setScanOffset, scanOffset)
                            & keepUiSetting(c, &U::scanDevice, &U::setScanDevice, scanDevice)
                            & keepUiSetting(c, &U::scanInterval, &U::setScanInterval, static_cast<int>(scanInterval))
                            & keepUiSetting(c, &U::scanBaud, &U::setScanBaud, baud);
        if (!stored)
            notStored << translate("The scan settings were not stored: %1 cannot be written.");
    }
    if (yShown) {
        const bool stored =
            keepUiSetting(*uiConfig, &IAppUiConfig::yMotorAdjustSpeed, &IAppUiConfig::setYMotorAdjustSpeed, yAdjustSpeed)
            & keepUiSetting(*uiConfig, &IAppUiConfig::yMotorAdjustDistance, &IAppUiConfig::setYMotorAdjustDistance,
                            yAdjustDistance);
        if (!stored)
            notStored << translate("The Y motor adjustment was not stored: %1 cannot be written.");
    }
    if (!notStored.isEmpty()) {
        const QString ini = m_programDir + QStringLiteral("/System/UiConfig.ini");
        XLOG_ERROR(QStringLiteral("Print settings not all stored: cannot write ") + ini);
        TLDialog::showMessage(translate("warning"), notStored.join(QLatin1Char('\n')).arg(ini), translate("Yes"),
                              false, translate("No"), false, 0);
    }

    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    if (center->loadConfigSel() >= 3) {
        showSettingsMessage("information", "Parameters saved on this computer.");
    } else if (isDeviceValid()) {
        startBoardStore();
    } else if (BoardCopy::setOutdated(center, true)) {
        // The board's copy is written when the board is back.
        XLOG_WARN(QStringLiteral("Print settings saved while the printer is not connected: not stored on the board"));
        showSettingsMessage("information", kSavedWhileAway);
    } else {
        const QString ini = m_programDir + QStringLiteral("/System/DeviceConfig.ini");
        XLOG_ERROR(QStringLiteral("Print settings saved while the printer is not connected, and the mark that they "
                                  "are newer than the board's copy not written to ")
                   + ini);
        TLDialog::showMessage(translate("warning"),
                              EngineerTexts::settingsNotWritten(EngineerTexts::kSavedAwayNotMarked, m_programDir),
                              translate("Yes"), false, translate("No"), false, 0);
    }
    return true;
}

void TrelvoPrinterClassic::startBoardStore()
{
    TLDialog::showMessage(translate("information"), translate("Saving configuration to board. Do not operate."),
                          translate("Yes"), false, translate("No"), false, TLDialog::ModeWait);
    m_boardStoreRunning = true;
    ui->tbtn_SaveConfig->setEnabled(false);
    const qint64 handle = m_deviceHandle.load();
    const int delayMs = settingsRuntime().boardStoreDelayMs;
    const DeviceWait::Sleep sleep = settingsRuntime().deviceSleep;
    const QString title = translate("information");
    const QString failed = translate("Backup parameters error!");
    const QString yes = translate("Yes");
    const QString no = translate("No");
    // The window waits for this job before it goes (destructor).
    m_boardStore = QtConcurrent::run(QThreadPool::globalInstance(), [=] {
        sleep(delayMs);
        const int result = BoardCopy::storeRecord(handle, AppCenterEnvConfig::instance()->config());
        cancelDialog(TLDialog::ModeWait);
        if (result == 0) {
            XLOG_INFO(QStringLiteral("Board config saved successfully!"));
        } else if (result != BoardCopy::kCopyChangedElsewhere) { // that one is asked about
            XLOG_ERROR(QStringLiteral("Failed to save config! %1").arg(result));
            TLDialog::showMessageFromAnyThread(title, failed, yes, false, no, 0);
        }
        m_lastFunctionStatus = 0x10000000;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_boardStoreRunning = false;
                ui->tbtn_SaveConfig->setEnabled(true);
            },
            Qt::QueuedConnection);
    });
    DelayedBoardStores::follow(m_boardStore);
}

void TrelvoPrinterClassic::onMaterialValueChanged(int index)
{
    if (!GearCorrection::isMaterial(index))
        return;
    const int speed = ui->comboBox_17->currentIndex();
    m_workingMaterial = static_cast<unsigned>(index);
    if (speed >= 0 && speed <= 2)
        ui->doubleSpinBox_dbDir->setValue(m_config.stCommonConfig.stCorrectPrintConfig.fDbDirCorrect[index][speed]);
    // Unsaved edits of the previous material's rows are dropped.
    showHeadCorrectRows();
}

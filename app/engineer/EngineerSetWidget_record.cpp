// The engineering page's configuration record: filling the pages from it
// and the Save that stores the pages, the board block and the options.
#include "EngineerSetWidget.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "BoardCopy.h"
#include "BoardWordMap.h"
#include "CBoardParam.h"
#include "ConfigRecordFields.h"
#include "ConfigRecordNotice.h"
#include "DeviceCommand.h"
#include "EditMerge.h"
#include "EngineerBoardStore.h"
#include "EngineerConfigIni.h"
#include "EngineerEntries.h"
#include "EngineerFileChoices.h"
#include "EngineerTexts.h"
#include "ParamFileSwitch.h"
#include "DelayedBoardStores.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "Translator.h"
#include "XLogger.h"
#include "ui_EngineerSetWidget.h"

#include <QComboBox>
#include <QScopedValueRollback>

#include <cstring>
#include <new>

namespace {

void takeOver(CBoardParam &block, const CBoardParam &copy)
{
    auto *bytes = new uint8_t[copy.length()];
    std::memcpy(bytes, copy.data(), copy.length());
    block.SetData(bytes, copy.length());
}

} // namespace

void EngineerSetWidget::loadRecordPages()
{
    EngineerRecordPages::loadMotorTabs(*ui, *m_config);
    const TL_PRINTER_CONFIG &record = *m_config;
    EngineerRecordPages::loadMoveTestStarts(*ui);
    EngineerRecordPages::loadMoveDistances(*ui, EngineerConfigIni(appDir()));
    showStepCorrection(record, ui->comboBox_74->currentIndex());
    EngineerRecordPages::loadCleanPage(*ui, record);
    syncCleanTestButtons();
    EngineerRecordPages::loadUvPage(*ui, record);

    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    const EngineerFileChoices::Lists lists = EngineerFileChoices::load(appDir(), *center, *uiConfig, record);
    ui->comboBox_7->clear();
    ui->comboBox_7->addItems(lists.paramFiles);
    ui->comboBox_7->setCurrentIndex(lists.paramIndex);
    ui->comboBox_8->clear();
    ui->comboBox_8->addItems(lists.cleanFiles);
    ui->comboBox_8->setCurrentIndex(lists.cleanIndex);
    ui->comboBox_5->clear();
    ui->comboBox_5->addItems(lists.languages);
    ui->comboBox_5->setCurrentIndex(lists.languageIndex);
    const int skin = uiConfig->uiShowMode();
    if (skin >= 0 && skin < ui->comboBox_6->count())
        ui->comboBox_6->setCurrentIndex(skin);
    EngineerRecordPages::loadAdvancedPage(*ui, record);
}

EngineerSetWidget::Collected EngineerSetWidget::collectPages(TL_PRINTER_CONFIG &record, CBoardParam &block,
                                                           EngineerEntries &entries) const
{
    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    const bool blockHeld = block.HasData();
    BoardWordMap words(block);
    Collected got;
    EditMerge::Fields blockWrites;
    words.noteFields(&blockWrites);

    // Every page into the record and the block, in the board's order.
    got.distances = EngineerRecordPages::collectMoveDistances(*ui, entries);
    EngineerRecordPages::collectMotorTabs(*ui, record, blockHeld, entries);
    words.collectXMotor(*ui, entries);
    words.storeXMotorWords(record);
    got.heating = blockHeld ? words.storeHeatingWord(record, m_headPage.tempTable()) : 0;
    words.collectYMotor(*ui, entries);
    words.storeYMotorWords(record);
    words.collectZMotor(*ui, entries);
    words.storeZMotorWords(record);
    words.collectScraper(*ui, entries);
    words.storeScraperWords(record);
    words.collectInkStack(*ui, entries);
    words.storeInkStackWords(record);
    // The waveform folder is judged against the one the page showed.
    got.head = m_headPage.apply(headPageInput(), record, m_shownWaveDir, entries);
    words.storeHeadWords(record);
    EngineerRecordPages::collectCleanPage(*ui, record, entries);
    words.storeCleanWords(record);
    EngineerRecordPages::collectAdvancedPage(*ui, record, entries);
    words.collectWhiteInk(*ui, entries);
    got.choice.paramFile = ui->comboBox_7->currentText();
    got.choice.cleanFile = ui->comboBox_8->currentText();
    got.choice.languageIndex = ui->comboBox_5->currentIndex();
    got.choice.languageText = ui->comboBox_5->currentText();
    got.choice.skin = ui->comboBox_6->currentIndex();
    got.choiceFlags = EngineerFileChoices::collect(got.choice, record, *center, entries);
    words.collectBoardConfigPage(*ui, entries);
    EngineerRecordPages::collectUvPage(*ui, record, entries);
    words.storeUvWord(record);
    if (blockHeld)
        got.blockFields = BoardWordMap::fieldsOf(blockWrites, block.length());
    return got;
}

void EngineerSetWidget::rememberShown()
{
    rememberShownRecord();
    rememberShownBlock();
}

void EngineerSetWidget::rememberShownRecord()
{
    EngineerEntries entries;
    m_base = std::make_unique<TL_PRINTER_CONFIG>(*m_config);
    m_shown = std::make_unique<TL_PRINTER_CONFIG>(*m_config);
    const std::unique_ptr<CBoardParam> scratch = EngineerBoardStore::copyOf(*m_boardParam);
    collectPages(*m_shown, *scratch, entries);
    m_shownWaveDir = AppCenterEnvConfig::instance()->config()->waveDir();
    m_shownChoices.clear();
    for (const QComboBox *box : choiceBoxes())
        m_shownChoices << box->currentText();
}

void EngineerSetWidget::rememberShownBlock()
{
    EngineerEntries entries;
    auto scratch = std::make_unique<TL_PRINTER_CONFIG>(*m_config);
    m_blockBase = EngineerBoardStore::copyOf(*m_boardParam);
    m_shownBlock = EngineerBoardStore::copyOf(*m_boardParam);
    collectPages(*scratch, *m_shownBlock, entries);
}

QList<QComboBox *> EngineerSetWidget::choiceBoxes() const
{
    return {ui->comboBox_7, ui->comboBox_8, ui->comboBox_5, ui->comboBox_6, ui->comboBox_51};
}

void EngineerSetWidget::onConfigRecordStored(qint64 handle, const TL_PRINTER_CONFIG &record)
{
    // The page's own store; a board other than the page's; a page that
    // could not read its record (it shows nothing to follow).
    if (m_storing || handle != static_cast<qint64>(selectedDevice().handle) || !ui->btn_save->isEnabled())
        return;
    if (std::memcmp(&record, m_config.get(), sizeof record) == 0)
        return;
    EngineerEntries entries;
    auto edited = std::make_unique<TL_PRINTER_CONFIG>(*m_base);
    const std::unique_ptr<CBoardParam> block = EngineerBoardStore::copyOf(*m_boardParam);
    collectPages(*edited, *block, entries);
    QStringList choices;
    for (const QComboBox *box : choiceBoxes())
        choices << box->currentText();

    // The record as stored, with the fields the operator edited and has not
    // saved yet as they are typed.
    const EditMerge::Fields &fields = ConfigRecordFields::fields();
    auto shownNow = std::make_unique<TL_PRINTER_CONFIG>(record);
    EditMerge::takeEdited(*shownNow, *edited, *m_shown, *edited, fields);
    *m_config = *shownNow;
    loadRecordPages();
    initHeadPage();
    const QList<QComboBox *> boxes = choiceBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        if (choices[i] == m_shownChoices.value(i))
            continue;
        const int at = boxes[i]->findText(choices[i]);
        if (at >= 0)
            boxes[i]->setCurrentIndex(at);
    }
    // From now on the record as stored is what the page was filled from,
    // except in the edited fields: they stay edits of the value they were
    // typed over, so that the Save sees another road's store there.
    auto shown = std::make_unique<TL_PRINTER_CONFIG>(record);
    auto shownBlock = EngineerBoardStore::copyOf(*m_boardParam);
    collectPages(*shown, *shownBlock, entries);
    EditMerge::takeEdited(*shown, *m_shown, *m_shown, *edited, fields);
    auto base = std::make_unique<TL_PRINTER_CONFIG>(record);
    EditMerge::takeEdited(*base, *m_base, *m_shown, *edited, fields);
    *m_config = record;
    m_base = std::move(base);
    m_shown = std::move(shown);
    m_shownWaveDir = AppCenterEnvConfig::instance()->config()->waveDir();
    for (int i = 0; i < boxes.size(); ++i)
        if (choices[i] == m_shownChoices.value(i))
            m_shownChoices[i] = boxes[i]->currentText();
}

QString EngineerSetWidget::clashNotice(const EditMerge::Fields &recordClashes, const TL_PRINTER_CONFIG &stored,
                                       const TL_PRINTER_CONFIG &other, const EditMerge::Fields &blockClashes,
                                       const CBoardParam &storedBlock, const CBoardParam &otherBlock)
{
    QStringList lines;
    const QString line = EngineerTexts::translate("%1: %2 (another road had stored %3)");
    for (const EditMerge::Field &f : recordClashes) {
        QString name = EngineerRecordPages::captionOf(f);
        if (name.isEmpty())
            name = ConfigRecordFields::name(f.offset);
        // A field a save derives from a shown one reads as that one.
        const QString text = line.arg(name, EngineerRecordPages::valueOf(stored, f),
                                      EngineerRecordPages::valueOf(other, f));
        if (!lines.contains(text))
            lines << text;
    }
    for (const EditMerge::Field &f : blockClashes)
        lines << line.arg(EngineerTexts::translate("Board parameter word %1").arg(f.offset / 2),
                          QString::number(EditMerge::value(storedBlock.data(), f)),
                          QString::number(EditMerge::value(otherBlock.data(), f)));
    if (lines.isEmpty())
        return QString();
    return EngineerTexts::translate("Another road stored these fields while they were edited here; the values "
                                    "typed here are now stored:")
           + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
}

void EngineerSetWidget::onBtnSaveClicked()
{
    saveConfigParameters();
}

void EngineerSetWidget::saveConfigParameters()
{
    const EngineerDeviceEntry device = selectedDevice();
    const TLHANDLE handle = device.handle;
    auto record = std::make_unique<TL_PRINTER_CONFIG>();
    if (!ConfigRecordEdit::read(handle, record.get(), "engineering save")) {
        XLOG_ERROR(QStringLiteral("Cannot read the configuration of board ") + device.address);
        showMessage("Error",
                    EngineerTexts::translate("Failed to read the configuration from the device. Nothing was saved."));
        return;
    }

    IAppCenterConfig *center = AppCenterEnvConfig::instance()->config();
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    EngineerEntries entries;
    const bool blockHeld = m_boardParam->HasData();
    // The pages as they are now, onto copies of what they were filled from.
    auto edited = std::make_unique<TL_PRINTER_CONFIG>(*m_base);
    const std::unique_ptr<CBoardParam> editedBlock = EngineerBoardStore::copyOf(*m_boardParam);
    const Collected got = collectPages(*edited, *editedBlock, entries);
    const EngineerHeadPage::Result &head = got.head;
    const EngineerFileChoices::Choice &choice = got.choice;

    const EngineerSoftOptions options = softOptions();
    const EngineerSoftOptions::Values optionValues = softOptionValues();
    options.check(optionValues, entries);

    if (!entries.ok()) {
        showField(const_cast<QWidget *>(entries.firstField()));
        showMessage("Error", EngineerTexts::translate("Nothing was saved. These entries hold no valid value:\n%1")
                                 .arg(entries.names()));
        return;
    }
    const bool switching = got.choiceFlags & EngineerFileChoices::kParamFileChanged;

    // The block on the board may have changed since it was loaded (the
    // waveform's parameters, another page): the edits go onto it as it is.
    // A block taken from a file with none loaded before is the page's
    // whole: every word that differs from the board's is an edit.
    // While the printer is away its block can be neither read nor written:
    // the record's edits are stored on this computer as without a block, and
    // the block's stay on the page, edits still.
    const bool boardThere = DeviceCommand::isValid(handle);
    const bool blockStored = blockHeld && boardThere;
    auto block = std::make_unique<CBoardParam>();
    EditMerge::Fields blockClashes;
    std::unique_ptr<CBoardParam> boardBlock;
    if (blockStored) {
        block->setSleep(m_deviceSleep);
        const bool shownHeld = m_shownBlock->HasData();
        if (!block->ReadBoardParam(handle) || (shownHeld && block->length() != m_shownBlock->length())
            || block->length() != editedBlock->length()) {
            XLOG_ERROR(QStringLiteral("Cannot read the board parameter block of board ") + device.address);
            showMessage("Error", EngineerTexts::translate("Read Board Error! Please Check The Board.") + QLatin1Char('\n')
                                     + EngineerTexts::translate("Nothing was saved."));
            return;
        }
        boardBlock = EngineerBoardStore::copyOf(*block);
        const CBoardParam &base = shownHeld ? *m_blockBase : *boardBlock;
        const CBoardParam &shown = shownHeld ? *m_shownBlock : *boardBlock;
        blockClashes = EditMerge::apply(const_cast<uint8_t *>(block->data()), base.data(), shown.data(),
                                        editedBlock->data(), block->length(), got.blockFields);
    }
    // Another parameter file: its name and its values are switched together
    // before anything else is stored, or nothing is saved; in the load mode
    // being saved, which is stored with it. The switch restarts the program:
    // refused while a work runs that the restart would cut, asked right
    // before the switch is stored.
    if (switching) {
        if (restartHeld("Parameter file switch"))
            return;
        const ParamFileSwitch::Outcome outcome =
            ParamFileSwitch::apply(handle, center, appDir() + QStringLiteral("/SoftConfig/") + choice.paramFile,
                                   EngineerSoftOptions::loadModeOf(optionValues));
        if (!outcome.switched) {
            showMessage("Error", outcome.why + QLatin1Char('\n') + EngineerTexts::translate("Nothing was saved."));
            return;
        }
        if (!outcome.warning.isEmpty())
            showMessage("Error", outcome.warning);
    }

    // Every entry was accepted: from here on the page's values are stored.
    if (blockStored)
        takeOver(*m_boardParam, *block);
    EngineerConfigIni configIni(appDir());
    if (got.distances && configIni.exists())
        EngineerRecordPages::storeMoveDistances(configIni, *got.distances);
    bool waveStored = true;
    if (head.waveSel[0])
        waveStored = center->setWaveSel0(*head.waveSel[0]) && waveStored;
    if (head.waveSel[1])
        waveStored = center->setWaveSel1(*head.waveSel[1]) && waveStored;
    // The file switched to names its waveform folder and cleaning file.
    if (head.waveDir && !switching)
        waveStored = center->setWaveDir(*head.waveDir) && waveStored;
    if (!head.voltageShown.isEmpty())
        ui->lineEdit_119->setText(head.voltageShown);
    EngineerFileChoices::Choice settings = choice;
    if (switching)
        settings.cleanFile.clear();
    const EngineerFileChoices::Stored choicesStored = EngineerFileChoices::store(settings, *center, *uiConfig);
    if (choicesStored.skinChanged) {
        const uint skin = static_cast<uint>(choice.skin);
        QTimer::singleShot(100, this, [this, skin] {
            loadStyleSheet();
            TLEvent::post(tlevent::UiModeChanged{skin});
        });
    }
    const EngineerSoftOptions::Saved optionsSaved = options.save(optionValues);
    m_savedFlags |= got.choiceFlags | (head.folderChanged ? EngineerFileChoices::kCleanFileChanged : 0);
    if (!head.applied)
        showMessage("Error", EngineerTexts::translate("Wave file is not exist"));
    if (!head.setTempsNotStored.isEmpty()) {
        QStringList heads;
        for (int i : head.setTempsNotStored)
            heads << EngineerTexts::translate("Head %1").arg(i + 1);
        showMessage("warning", EngineerTexts::translate("The set temperature of %1 was not stored: there is no "
                                                        "temperature calibration table for this head type.")
                                   .arg(heads.join(QStringLiteral(", "))));
    }

    if (switching) {
        // The record holds the new parameter file now; what the pages hold
        // is not stored on the device: the program restarts on the file.
        showMessage("information",
                    EngineerTexts::translate(
                        "Write the Config parameters successfully and take effect after restarting the device.")
                        + QLatin1Char('\n')
                        + EngineerTexts::translate("The other changes of this page were not stored on the device."),
                    true);
        emit sigSaved(m_savedFlags);
        // Answered: the next Save stores what the page holds again.
        m_savedFlags &= ~EngineerFileChoices::kParamFileChanged;
        return;
    }

    // The edits go onto the record as it is stored now, in one step with
    // the store: another road's store lands before or after it, never
    // between.
    const auto fresh = std::make_unique<TL_PRINTER_CONFIG>(*record);
    EditMerge::Fields clashes;
    const auto merged = [&](TL_PRINTER_CONFIG &r) {
        *fresh = r;
        clashes = EditMerge::apply(r, *m_base, *m_shown, *edited, ConfigRecordFields::fields());
        // The array print switch is offered as the record's array print says.
        r.stUiConfig.nArrayPrintShowMode = r.stCommonConfig.nArrayPrintMode;
        return true;
    };
    ConfigRecordEdit::Result stored;
    {
        // The other windows follow; the page shows what it stores already.
        // With the configuration kept on the board, the board's copy is
        // marked older at once, whatever of the rest fails, until a store
        // reaches it; the next connection then writes the record, not the copy.
        const QScopedValueRollback<bool> own(m_storing, true);
        stored = ConfigRecordEdit::apply(handle, record.get(), merged, "engineering save", 1);
    }
    XLOG_FOR(ConfigRecordEdit::tookRecord(stored) ? XLogger::Info : XLogger::Error, "onBtnSaveClicked",
             QStringLiteral("Configuration saved to board %1: result %2").arg(device.address).arg(int(stored)));
    if (!ConfigRecordEdit::tookRecord(stored)) {
        showMessage("Error", EngineerTexts::translate("Failed to save the configuration to the device."));
        return;
    }
    *m_config = *record;
    const bool marked = stored == ConfigRecordEdit::Stored;
    // What the board did not take is said instead of success.
    QStringList notApplied;
    if (!optionsSaved.loadMode)
        notApplied << EngineerTexts::settingsNotWritten(EngineerTexts::kLoadModeNotStored, center->appDirPath());
    if (!optionsSaved.options || !choicesStored.uiStored)
        notApplied << EngineerTexts::translate(EngineerTexts::kOptionsNotStored)
                          .arg(center->appDirPath() + QStringLiteral("/System/UiConfig.ini"));
    if (!waveStored)
        notApplied << EngineerTexts::settingsNotWritten(EngineerTexts::kWaveNotStored, center->appDirPath());
    // A voltage the heads refused stays to be sent until they take it.
    if (head.changed || m_voltagePending) {
        XLOG_INFO(QStringLiteral("set Wave"));
        const float voltage = record->stHeadConfig.fWaveVoltage[0];
        const int result = tlSetWave(handle, voltage);
        m_voltagePending = result != 0;
        if (result != 0) {
            XLOG_ERROR(QStringLiteral("Wave voltage %1 not applied on board %2: result %3")
                           .arg(double(voltage), 0, 'f', 1)
                           .arg(device.address)
                           .arg(result));
            notApplied << EngineerTexts::translate("The wave voltage %1 V was not applied to the heads (result %2): "
                                                   "they keep the voltage they had.")
                              .arg(double(voltage), 0, 'f', 1)
                              .arg(result);
        }
    }
    if (blockHeld && !blockStored)
        notApplied << EngineerTexts::translate(
            "The edits of the board parameter block were not stored: the printer is not connected.");
    if (blockStored) {
        const unsigned short value = got.heating;
        if (const int result = tlWriteUint16(handle, BoardWordMap::kHeatingRegister, &value); result != 0) {
            XLOG_ERROR(QStringLiteral("Heating register not written on board %1: result %2")
                           .arg(device.address)
                           .arg(result));
            notApplied << EngineerTexts::translate("The heating setting was not applied to the board (result %1).")
                              .arg(result);
        }
        const bool written = m_boardParam->WriteBoardParam(handle);
        XLOG_FOR(written ? XLogger::Info : XLogger::Error, "onBtnSaveClicked",
                 QStringLiteral("Board parameter block written to board %1: %2")
                     .arg(device.address, written ? QStringLiteral("done") : QStringLiteral("failed")));
        if (!written) {
            // The block's edits stay edits: the next Save writes them again.
            rememberShownRecord();
            notApplied << EngineerTexts::translate("Failed to write board parameters, please write again.");
            showMessage("Error", notApplied.join(QLatin1Char('\n')));
            return;
        }
    }
    if (head.waveDir)
        m_shownWaveDir = *head.waveDir;
    if (blockStored || !blockHeld)
        rememberShown();
    else
        rememberShownRecord();

    const QString translation = uiConfig->translationFile();
    if (translation != m_currentTranslationFile) {
        Translator::instance()->reload();
        retranslateTexts();
        m_currentTranslationFile = translation;
    }
    emit sigSaved(m_savedFlags);

    const QString clashed =
        clashNotice(clashes, *record, *fresh, blockClashes, *m_boardParam, boardBlock ? *boardBlock : *m_boardParam);
    if (!clashed.isEmpty())
        showMessage("warning", clashed);
    if (!notApplied.isEmpty())
        showMessage("Error", notApplied.join(QLatin1Char('\n')));
    if (center->loadConfigSel() >= 3) {
        if (notApplied.isEmpty())
            showMessage("information", EngineerTexts::translate("Save parameters successfully!"));
    } else if (boardThere) {
        // Until the store below reaches the board its copy is older: a program
        // ended meanwhile writes the record at its next connection instead of
        // taking that copy back.
        if (!marked)
            XLOG_ERROR(QStringLiteral("The board's copy not marked older until the store on board %1: %2 cannot be "
                                      "written")
                           .arg(device.address, center->appDirPath() + QStringLiteral("/System/DeviceConfig.ini")));
        showMessage("information", EngineerTexts::translate("Saving configuration to board. Do not operate."), false,
                    TLDialog::ModeWait);
        // An end, a restart or a store of a parameter file lets it finish first.
        const QString address = device.address;
        DelayedBoardStores::start(storeDelayMs(), [handle, address] {
            EngineerBoardStore::storeConfigOnBoard(handle, address);
        });
    } else if (BoardCopy::setOutdated(center, true)) {
        // The board's copy is written when the board is back.
        XLOG_WARN(QStringLiteral("Configuration saved while board %1 is not connected: not stored on the board")
                      .arg(device.address));
        showMessage("information", EngineerTexts::translate("Parameters saved on this computer only: the printer is "
                                                            "not connected. They will be written to the printer "
                                                            "when it is connected again."));
    } else {
        XLOG_ERROR(QStringLiteral("Configuration saved while board %1 is not connected, and not marked newer than "
                                  "the board's copy")
                       .arg(device.address));
        showMessage("warning", EngineerTexts::settingsNotWritten(EngineerTexts::kSavedAwayNotMarked, appDir()));
    }
}

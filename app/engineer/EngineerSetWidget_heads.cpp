// The engineering page's head page: waveform sets and selections, the head
// colour, switch and temperature tables, and the waveform written to flash.
#include "EngineerSetWidget.h"

#include "CBoardParam.h"
#include "CustomColorComboBox.h"
#include "EngineerTexts.h"
#include "RecordText.h"
#include "XLogger.h"
#include "ui_EngineerSetWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Shows the head settings held in m_config and collects the user's edits again. initHeadPage
// selects the waveform folder, loads the temperature table, fills the selections and builds the
// tables, in that order, since the later steps use what the earlier ones set. headPageInput reads
// the widgets back by the same row and column positions and the same object names, so both sides
// must change together. The models and m_shownSetTemps are the state they share. Writing the
// waveform to flash is separate and goes through m_boardParam to the selected board.
enum TempColumn { kHeadColumn, kWaveColumn, kSetTempColumn, kActTempColumn, kChannelAColumn, kChannelBColumn,
                  kTempColumns };

const QString kDegrees = QStringLiteral("\u2103");

// The item has no owner yet; the model takes it over in setItem.
QStandardItem *centred(const QString &text, bool editable)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setEditable(editable);
    return item;
}

// The count comes from a stored record and bounds the loops over its arrays, so it is forced into
// range: -1 becomes 0, and anything above kMaxHeads becomes kMaxHeads.
int headCount(const TL_HEAD_CONFIG &h)
{
    return std::clamp(h.nHeadCount, 0, EngineerHeadPage::kMaxHeads);
}

} // namespace

void EngineerSetWidget::initHeadPage()
{
    const TL_PRINTER_CONFIG &record = *m_config;
    {
        // The selection is made here; the box's own slot is connected later.
        const QSignalBlocker block(ui->comboBox_51);
        // If the folders cannot be listed, the box keeps whatever it holds.
        if (const auto folders = EngineerHeadPage::waveFolders(appDir())) {
            ui->comboBox_51->clear();
            ui->comboBox_51->addItem(QString());
            ui->comboBox_51->addItems(*folders);
            const int found =
                EngineerHeadPage::folderOfRecord(*folders, RecordText::read(record.stCommonConfig.sWaveCfgPathName));
            // The blank item put in front shifts the folders by one: a folder found at 2 is
            // selected at 3. A folder that is not in the list gives -1, which selects nothing, not
            // even the blank item.
            ui->comboBox_51->setCurrentIndex(found >= 0 ? found + 1 : -1);
        }
    }
    // Must come before buildHeadTables, which uses this table to turn temperature codes into
    // degrees.
    m_headPage.loadTempTable(appDir(), record.stHeadConfig.nHeadType);
    fillWaveSelections();
    buildHeadTables();
}

void EngineerSetWidget::onWaveBoxIndexChanged()
{
    fillWaveSelections();
}

void EngineerSetWidget::fillWaveSelections()
{
    const TL_HEAD_CONFIG &h = m_config->stHeadConfig;
    // Emptied before loading, so a set that cannot be loaded leaves both boxes empty and, further
    // down, disabled.
    ui->comboBox_57->clear();
    ui->comboBox_71->clear();
    if (m_headPage.loadWaveConfig(appDir(), ui->comboBox_51->currentText())) {
        // Each mode's item text is its own index: 3 modes give 0, 1 and 2, so a stored selection
        // can be used directly as the box index.
        const int modes = m_headPage.dotModes(h.nHeadType);
        QComboBox *boxes[] = {ui->comboBox_57, ui->comboBox_71};
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < modes; ++i)
                boxes[k]->addItem(QString::number(i));
            // A stored selection the set does not offer leaves the first item.
            if (h.nWaveSel[k] >= 0 && h.nWaveSel[k] < modes)
                boxes[k]->setCurrentIndex(h.nWaveSel[k]);
        }
    }
    ui->comboBox_57->setEnabled(ui->comboBox_57->count() > 0);
    ui->comboBox_71->setEnabled(ui->comboBox_71->count() > 0);
    ui->lineEdit_119->setText(QString::number(h.fWaveVoltage[0], 'f', 1));
}

void EngineerSetWidget::buildHeadTables()
{
    const TL_HEAD_CONFIG &h = m_config->stHeadConfig;
    const int heads = headCount(h);

    // One row per head; column 0 belongs to the head and colour line j sits in column j + 1.
    m_headColourModel = new QStandardItemModel(heads, 1 + EngineerHeadPage::kMaxLines, ui->tableView);
    ui->tableView->setModel(m_headColourModel);
    ui->tableView->horizontalHeader()->setObjectName(QStringLiteral("tableViewHeader"));
    ui->tableView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableView->verticalHeader()->hide();
    ui->tableView->setFocusPolicy(Qt::WheelFocus);
    QList<CustomColorComboBox *> inks;
    for (int i = 0; i < heads; ++i) {
        m_headColourModel->setItem(i, 0, centred(QString(), false));
        for (int j = 0; j < EngineerHeadPage::kMaxLines; ++j) {
            auto *ink = new CustomColorComboBox(h.nColorPerHeadLine[i][j]);
            ink->setFocusPolicy(Qt::WheelFocus);
            // The table takes ownership of the box and deletes it with the cell.
            ui->tableView->setIndexWidget(m_headColourModel->index(i, j + 1), ink);
            inks << ink;
        }
    }
    // A renamed ink shows under its new name in every box of the table.
    for (CustomColorComboBox *ink : inks)
        connect(ink, &CustomColorComboBox::sigItemTextChanged, ink, [inks] {
            // The list was copied into the lambda, so it outlives this method. The box that sent
            // the signal is reloaded as well.
            for (CustomColorComboBox *other : inks)
                other->reloadItems();
        }, Qt::DirectConnection);

    m_headTempModel = new QStandardItemModel(heads, kTempColumns, ui->tableView_headTemperture);
    ui->tableView_headTemperture->setModel(m_headTempModel);
    ui->tableView_headTemperture->horizontalHeader()->setObjectName(QStringLiteral("tableView_headTempertureHead"));
    ui->tableView_headTemperture->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->tableView_headTemperture->verticalHeader()->hide();
    ui->tableView_headTemperture->setFocusPolicy(Qt::NoFocus);
    // Refilled in step with the rows below, so that index i is the same head in the list and in
    // the table.
    m_shownSetTemps.clear();
    const TLHANDLE handle = selectedDevice().handle;
    for (int i = 0; i < heads; ++i) {
        const QString setTemp = m_headPage.setTempText(h.nHeadTemperature[i]);
        // Keeps the text as it was first shown; headPageInput passes it on beside the present
        // text, which makes an edited temperature recognisable.
        m_shownSetTemps << setTemp;
        unsigned short code = 0;
        // Result 0 means that a code was read and can be converted; otherwise a dash stands where
        // the temperature would be, and the row is built all the same.
        const QString actual = tlGetTemperature(handle, static_cast<unsigned short>(i), &code) == 0
                                   ? QString::number(m_headPage.tempTable().codeToTemperature(code), 'f', 1)
                                         + QLatin1Char(' ') + kDegrees
                                   : QStringLiteral("- ") + kDegrees;
        m_headTempModel->setItem(i, kHeadColumn, centred(QString(), false));
        m_headTempModel->setItem(i, kWaveColumn, centred(QString::number(h.nBoardWaveSel[i]), true));
        m_headTempModel->setItem(i, kSetTempColumn, centred(setTemp, true));
        m_headTempModel->setItem(i, kActTempColumn, centred(actual, false));
        m_headTempModel->setItem(i, kChannelAColumn, centred(EngineerHeadPage::voltText(h.nHeadAVolt[i]), true));
        m_headTempModel->setItem(i, kChannelBColumn, centred(EngineerHeadPage::voltText(h.nHeadBVolt[i]), true));
    }

    for (int i = 0; i < heads; ++i) {
        auto *box = new QCheckBox(ui->widget_10);
        // headPageInput finds the box again by this name.
        box->setObjectName(QStringLiteral("HeadSwitchGroup%1").arg(i));
        box->setChecked(h.nHeadsItemOpen[i] > 0);
        // Eight switches to a row: head 10 lands in row 1, column 2.
        m_headSwitchLayout->addWidget(box, i / 8, i % 8);
    }
}

// Gathers the page's present contents without checking or storing them. A model not built yet
// counts as having no rows, so the method can also run before the tables exist.
EngineerHeadPage::Input EngineerSetWidget::headPageInput() const
{
    EngineerHeadPage::Input input;
    const TL_HEAD_CONFIG &h = m_config->stHeadConfig;
    // The smaller count wins, because the record may have changed since the table was built.
    const int heads = m_headColourModel ? std::min(headCount(h), m_headColourModel->rowCount()) : 0;
    for (int i = 0; i < heads; ++i) {
        for (int j = 0; j < EngineerHeadPage::kMaxLines; ++j) {
            const auto *ink = qobject_cast<CustomColorComboBox *>(
                ui->tableView->indexWidget(m_headColourModel->index(i, j + 1)));
            if (ink)
                input.colours[i][j] = ink->currentIndex();
        }
        if (const auto *box = ui->widget_10->findChild<QCheckBox *>(QStringLiteral("HeadSwitchGroup%1").arg(i)))
            input.switches[i] = box->isChecked() ? 1 : 0;
    }
    // The counts go along with the indexes, so that an empty box can be told from one without a
    // selection.
    input.waveCount = {ui->comboBox_57->count(), ui->comboBox_71->count()};
    input.waveIndex = {ui->comboBox_57->currentIndex(), ui->comboBox_71->currentIndex()};
    input.folder = ui->comboBox_51->currentText();
    input.voltage = ui->lineEdit_119->text();
    const int rows = m_headTempModel ? std::min(m_headTempModel->rowCount(), EngineerHeadPage::kMaxHeads) : 0;
    for (int i = 0; i < rows; ++i) {
        EngineerHeadPage::TempRow &row = input.rows[i];
        row.present = true;
        // The items are used without a null check, which relies on buildHeadTables having set an
        // item in each column of each row.
        row.wave = m_headTempModel->item(i, kWaveColumn)->text();
        row.setTemp = m_headTempModel->item(i, kSetTempColumn)->text();
        // value gives an empty text, not an error, if the list is shorter than the table.
        row.setTempShown = m_shownSetTemps.value(i);
        row.channelA = m_headTempModel->item(i, kChannelAColumn)->text();
        row.channelB = m_headTempModel->item(i, kChannelBColumn)->text();
    }
    return input;
}

void EngineerSetWidget::onBtnSaveWaveClicked()
{
    saveWaveToFlash();
}

bool EngineerSetWidget::saveWaveToFlash()
{
    // A copy, so that the address and handle stay the same even if the device list is filled again
    // meanwhile.
    const EngineerDeviceEntry device = selectedDevice();
    const int result = m_boardParam->LoadWaveParam(device.handle);
    XLOG_FOR(result == 0 ? XLogger::Info : XLogger::Error, "saveWaveToFlash",
             QStringLiteral("Waveform written to board %1 at 0x6000: result %2").arg(device.address).arg(result));
    if (result == 0) {
        showMessage("information", EngineerTexts::translate(
                                       "Write the board parameters successfully and take effect after restarting the device."));
        return true;
    }
    // The macro only marks the texts for the translation tools; the lookup happens in the
    // translate call below.
    const char *failure =
        result == TL_ERR_PARAMETER
            ? QT_TRANSLATE_NOOP("EngineerSetWidget", "Wave file is protected.")
            : QT_TRANSLATE_NOOP("EngineerSetWidget", "Failed to write board parameters, please write again.");
    showMessage("Error", EngineerTexts::translate(failure));
    return false;
}

// The page's file transfers: parameter files in and out, a board parameter
// file into the block, the translation template, configuration packs built
// and taken over, and the print log exported as CSV or emptied.
#include "EngineerSetWidget.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "CBoardParam.h"
#include "ConfigFileTransfer.h"
#include "ConfigPackImport.h"
#include "DeviceCommand.h"
#include "EngineerConfigIni.h"
#include "EngineerFileChoices.h"
#include "EngineerStyleSheet.h"
#include "EngineerTexts.h"
#include "PrintLogCsv.h"
#include "PrintLogReader.h"
#include "StyleSheetScale.h"
#include "TLDialog.h"
#include "TsFileTools.h"
#include "XLogger.h"
#include "packageFirmwareWidget.h"
#include "ui_EngineerSetWidget.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <cstring>

namespace {

// The page's message boxes of these operations: OK "ok", no cancel button.
void fileMessage(const char *title, const char *text)
{
    // Title and text are translated here, so callers pass the untranslated source strings.
    TLDialog::showMessage(EngineerTexts::translate(title), EngineerTexts::translate(text),
                          EngineerTexts::translate("ok"), false, EngineerTexts::translate("Cancel"), false, 0);
}

QString desktop()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

} // namespace

void EngineerSetWidget::wireFiles()
{
    // The pack import asks through this member instead of calling askPackChoices directly, so
    // another chooser can be put in its place. It has to be set before the import button can be
    // used.
    m_packChoices = &EngineerSetWidget::askPackChoices;
    connect(ui->btn_exportConfig, &QPushButton::clicked, this, &EngineerSetWidget::onBtnExportConfigClicked);
    connect(ui->btn_inportConfig, &QPushButton::clicked, this, &EngineerSetWidget::onBtnInportConfigClicked);
    connect(ui->btn_inport, &QPushButton::clicked, this, &EngineerSetWidget::onBtnLoadParameterClicked);
    connect(ui->btn_exportTS, &QPushButton::clicked, this, &EngineerSetWidget::onBtnExportOriginTSClicked);
    connect(ui->btn_exportConfigPack, &QPushButton::clicked, this, &EngineerSetWidget::onBtnExportConfigPackClicked);
    connect(ui->btn_importConfigPack, &QPushButton::clicked, this, &EngineerSetWidget::onBtnInportConfigPackClicked);
    connect(ui->pushButton, &QPushButton::clicked, this, &EngineerSetWidget::onBtnPrintLogExportClicked);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &EngineerSetWidget::onBtnPrintLogCleanClicked);
}

// Copies the current configuration file to a place the user picks, proposing the file's own name.
// An empty path means the dialog was cancelled, which ends the export without a message.
void EngineerSetWidget::onBtnExportConfigClicked()
{
    const QString source = AppCenterEnvConfig::instance()->config()->configFilePath();
    const QString destination = m_fileDialogs.saveFile(nullptr, EngineerTexts::translate("Config file"),
                                                       QFileInfo(source).fileName(),
                                                       EngineerTexts::translate("xml file (*.xml)"));
    if (destination.isEmpty())
        return;
    if (ConfigFileTransfer::exportConfig(source, destination) == ConfigFileTransfer::ExportResult::Exported) {
        XLOG_INFO(QStringLiteral("Export config file successful!"));
        fileMessage("information!", "Export config file successful!");
    } else {
        XLOG_ERROR(QStringLiteral("Export config file error! (%1)").arg(destination));
        fileMessage("error!", "Export config file error!");
    }
}

// True means that the caller must stop. A check set in m_restartHeld takes the place of
// firmwareUpdateHolds; the text passed names the operation being refused.
bool EngineerSetWidget::restartHeld(const char *refused)
{
    return m_restartHeld ? m_restartHeld(refused) : firmwareUpdateHolds(refused);
}

void EngineerSetWidget::onBtnInportConfigClicked()
{
    // The import restarts the program: refused before anything is asked
    // while a work runs that the restart would cut, and asked again at the
    // import itself (a print may have started while the dialogs were open).
    if (restartHeld("Import config"))
        return;
    const QString chosen = m_fileDialogs.openFile(nullptr, EngineerTexts::translate("Config file"), desktop(),
                                                  EngineerTexts::translate("xml file (*.xml)"));
    if (chosen.isEmpty())
        return;
    // Answer 1 is the confirmation; with any other answer the present parameters stay untouched.
    if (TLDialog::showMessage(EngineerTexts::translate("question？"),
                              EngineerTexts::translate("Are you sure to import and overwrite parameters?"),
                              EngineerTexts::translate("ok"), true, EngineerTexts::translate("cancel"), true, 0)
        != 1)
        return;
    if (restartHeld("Import config"))
        return;
    // Carries two kinds of text: the reason when the import is refused, and, after a successful
    // import, a remark on what did not follow. It must therefore be looked at in both cases.
    QString why;
    switch (ConfigFileTransfer::importConfig(AppCenterEnvConfig::instance()->config(), m_deviceHandle, chosen,
                                             &why)) {
    case ConfigFileTransfer::ImportResult::CopyFailed:
        XLOG_ERROR(QStringLiteral("Import config file error! (%1)").arg(chosen));
        return fileMessage("error!", "Import config file error!");
    case ConfigFileTransfer::ImportResult::Refused:
        return showMessage("Error", why);
    case ConfigFileTransfer::ImportResult::Imported:
        XLOG_INFO(QStringLiteral("Import config file successful!"));
        // The settings did not follow the file: said before the restart.
        if (!why.isEmpty())
            showMessage("Error", why);
        break;
    }
    // Set before the signal goes out, so that a directly connected slot already finds the new
    // flags in the member.
    m_savedFlags = EngineerFileChoices::kParamFileChanged;
    emit sigSaved(m_savedFlags);
}

// Loads a board parameter file into m_boardParam as if it had been read from a board. True only if
// the block was taken over; a cancelled dialog, an unreadable file or a short one leaves the
// present block in place.
bool EngineerSetWidget::onBtnLoadParameterClicked()
{
    // The block comes from a file, yet a valid device handle is still required before the dialog
    // opens.
    if (!DeviceCommand::isValid(m_deviceHandle))
        return false;
    EngineerConfigIni ini(appDir());
    // The dialog opens in the folder remembered from the last choice, or without a given folder if
    // none has been stored yet.
    const QString path =
        m_fileDialogs.openFile(this, EngineerTexts::translate("Select File"),
                               ini.value(QStringLiteral("Config/inportPath")).toString(),
                               EngineerTexts::translate("Bin Files (*.bin)"));
    if (path.isEmpty())
        return false;
    QByteArray block;
    switch (ConfigFileTransfer::loadBin(path, &block)) {
    case ConfigFileTransfer::BinResult::OpenFailed:
        XLOG_ERROR(QStringLiteral("Failed to open file: ") + path);
        return false;
    case ConfigFileTransfer::BinResult::Short:
        // A short file still shows where the user keeps such files, so its folder is remembered. A
        // file that could not be opened leaves the stored folder alone.
        ini.setValue(QStringLiteral("Config/inportPath"), QFileInfo(path).absolutePath());
        XLOG_ERROR(QStringLiteral("Failed to read file: ") + path);
        showMessage("warning", EngineerTexts::translate("A board parameter file holds 4096 bytes."));
        return false;
    case ConfigFileTransfer::BinResult::Loaded:
        break;
    }
    ini.setValue(QStringLiteral("Config/inportPath"), QFileInfo(path).absolutePath());
    // The block takes over a buffer of its own: the file's bytes die with this call.
    auto *bytes = new uint8_t[size_t(block.size())];
    std::memcpy(bytes, block.constData(), size_t(block.size()));
    // Hands the new buffer to the block, so it must be neither deleted nor reused here afterwards.
    m_boardParam->SetData(bytes, uint32_t(block.size()));
    showBoardBlock();
    // Undoes the disabling done by onDeviceIndexChanged, which drops the block and locks its
    // controls when another board is chosen.
    setBoardParamCtlEnabled(true);
    return true;
}

// Writes the built-in Chinese translation file out as a template, passing it through
// exportOriginTs. Success is shown in a message, whereas failures go to the log only.
void EngineerSetWidget::onBtnExportOriginTSClicked()
{
    const QString path = m_fileDialogs.saveFile(nullptr, EngineerTexts::translate("ts file"), QString(),
                                                EngineerTexts::translate("ts file (*.ts)"));
    if (path.isEmpty())
        return;
    // The leading colon makes this a path into the program's Qt resources, not one on the disk.
    QFile resource(QStringLiteral(":/translate/Translation_cn.ts"));
    if (!resource.open(QIODevice::ReadOnly)) {
        XLOG_ERROR(QStringLiteral("Failed to open resource:/translate/Translation_cn.ts"));
        return;
    }
    QString error;
    if (exportOriginTs(error, resource.readAll(), path))
        showMessage("Information", EngineerTexts::translate("File export successful!"));
    else
        XLOG_ERROR(QStringLiteral("Clean and write failed for cn.ts:") + error);
}

// Keeps at most one pack window: while m_packBuilder is set, a further click brings the same
// window to the front instead of building a second one.
void EngineerSetWidget::onBtnExportConfigPackClicked()
{
    if (!m_packBuilder) {
        // Created without a parent, so it is a top-level window of its own and is not deleted
        // along with this page by Qt's parent rule.
        m_packBuilder = new packageFirmwareWidget();
        m_packBuilder->setDevice(m_deviceHandle);
        m_packBuilder->setDeviceSleep(m_deviceSleep);
        connect(m_packBuilder, &packageFirmwareWidget::windowClosed, this, [this] {
            // The window is itself the sender of this signal, so it must not be destroyed while
            // the signal is still being delivered; deleteLater waits for the event loop. Clearing
            // the pointer lets the next click build a new window.
            m_packBuilder->deleteLater();
            m_packBuilder = nullptr;
        });
    }
    m_packBuilder->show();
    m_packBuilder->raise();
}

// Asks which parts of a pack to take over. The two empty answers differ: no value means cancelled,
// while an empty set means ok with nothing ticked. The caller stops at the first and carries on
// with the second.
std::optional<QSet<quint32>> EngineerSetWidget::askPackChoices(QWidget *parent, const QSet<quint32> &offered)
{
    // The dialog lives on the stack and owns its boxes and buttons as children, so they go with it
    // on return. The explicit flags leave the title bar with its close button but without a help
    // button.
    QDialog dialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    dialog.setWindowTitle(EngineerTexts::translate("Import Options"));
    auto *layout = new QVBoxLayout(&dialog);
    const struct
    {
        quint32 type;
        const char *text;
    } rows[] = {{ConfigPack::ParamFile, "Parameter Configuration"},
                {ConfigPack::PowerOnBlock, "Startup Parameters"},
                {ConfigPack::CleanFile, "Cleaning Configuration"},
                {ConfigPack::SubConfig, "Subparameter Configuration"}};
    // Keeps each box together with its type, so that the answer can be read back without relying
    // on row positions or translated texts.
    std::vector<std::pair<quint32, QCheckBox *>> boxes;
    for (const auto &row : rows) {
        auto *box = new QCheckBox(EngineerTexts::translate(row.text), &dialog);
        // A part the pack does not hold stays visible but cannot be ticked, so the dialog shows
        // the same four rows for each pack.
        box->setEnabled(offered.contains(row.type));
        layout->addWidget(box);
        boxes.emplace_back(row.type, box);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(EngineerTexts::translate("ok"), &dialog);
    auto *cancel = new QPushButton(EngineerTexts::translate("cancel"), &dialog);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    // Any sheet is cleared first, then the common dialog sheet for the current mode and font is
    // set.
    dialog.setStyleSheet(QString());
    dialog.setAttribute(Qt::WA_StyledBackground, false);
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    dialog.setStyleSheet(
        EngineerStyleSheet::loadNamed(QStringLiteral("CommonDialog"), uiConfig->uiShowMode(), uiConfig->font()));
    // The side grows with the scale factor: 200 at 1.0, 300 at 1.5.
    dialog.resize(int(200 * uiScaleFactor()), int(200 * uiScaleFactor()));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QSet<quint32> chosen;
    // The boxes still exist after exec has returned, because the dialog is destroyed only at the
    // end of this function.
    for (const auto &b : boxes)
        if (b.second->isEnabled() && b.second->isChecked())
            chosen.insert(b.first);
    return chosen;
}

// Takes over the chosen parts of a pack, then reports each one. The order matters: the pack is
// loaded before the choices are asked, because the dialog enables only what the pack holds.
void EngineerSetWidget::onBtnInportConfigPackClicked()
{
    if (restartHeld("Import config pack"))
        return;
    const QString path = m_fileDialogs.openFile(nullptr, EngineerTexts::translate("Config pack file"), desktop(),
                                                EngineerTexts::translate("cfg file (*.cfg)"));
    if (path.isEmpty())
        return;
    ConfigPackImport import(AppCenterEnvConfig::instance()->config(), appDir());
    import.setSleep(m_deviceSleep);
    if (!import.load(path))
        return showMessage("error", EngineerTexts::translate("The configuration pack cannot be read."));
    QSet<quint32> offered;
    // Reduces the possible choices to those found in this pack. A pack with Startup Parameters
    // alone leads to a dialog with a single box that can be ticked.
    for (quint32 type : ConfigPackImport::kChoices)
        if (import.has(type))
            offered.insert(type);
    const std::optional<QSet<quint32>> chosen = m_packChoices(this, offered);
    if (!chosen)
        return;
    // Asked again at the import itself: a print may have started while the
    // dialogs were open.
    if (restartHeld("Import config pack"))
        return;
    const std::vector<ConfigPackImport::Outcome> outcomes =
        import.take(m_deviceHandle, selectedDevice().address, *chosen);
    // What was taken over and what was not, part by part.
    static const char *const kItems[] = {
        QT_TRANSLATE_NOOP("EngineerSetWidget", "Parameter Configuration"),
        QT_TRANSLATE_NOOP("EngineerSetWidget", "Startup Parameters"),
        QT_TRANSLATE_NOOP("EngineerSetWidget", "Cleaning Configuration"),
        QT_TRANSLATE_NOOP("EngineerSetWidget", "Subparameter Configuration"),
        QT_TRANSLATE_NOOP("EngineerSetWidget", "Subparameter Configuration (board)"),
    };
    QStringList lines;
    // The item's number is the index into kItems, so the texts must stay in the order of that
    // enumeration, and a new item needs a text of its own. A part that failed shows its detail in
    // place of "imported".
    for (const ConfigPackImport::Outcome &o : outcomes)
        lines << QStringLiteral("%1: %2").arg(EngineerTexts::translate(kItems[int(o.item)]),
                                               o.done ? EngineerTexts::translate("imported") : o.detail);
    // With no outcomes at all the message would be blank, so a line says that nothing was taken
    // over.
    if (lines.isEmpty())
        lines << EngineerTexts::translate("Nothing was imported.");
    showMessage(ConfigPackImport::anyDone(outcomes) ? "information" : "warning", lines.join(QLatin1Char('\n')));
    // One part taken over is enough: the settings have changed even if other parts failed. The
    // signal follows the message, so the result can be read first.
    if (ConfigPackImport::anyDone(outcomes)) {
        m_savedFlags = EngineerFileChoices::kParamFileChanged;
        emit sigSaved(m_savedFlags);
    }
}

// Writes the print log as CSV. The log is checked and read before a target is asked for, so a
// missing, unreadable or empty log does not lead to a pointless save dialog.
void EngineerSetWidget::onBtnPrintLogExportClicked()
{
    const QString logPath = PrintLogReader::filePath(appDir());
    if (!QFile::exists(logPath)) {
        XLOG_ERROR(QStringLiteral("Print log file does not exist!"));
        return fileMessage("error!", "Print log file does not exist!");
    }
    std::vector<PrintLogReader::Entry> entries;
    bool partial = false;
    if (!PrintLogReader::read(logPath, entries, &partial)) {
        XLOG_ERROR(QStringLiteral("Open print log file error!"));
        return fileMessage("error!", "Open print log file error!");
    }
    // A partly readable log is not a failure: the trouble is logged and the entries that could be
    // read are still exported.
    if (partial)
        XLOG_ERROR(QStringLiteral("Read print log data error!"));
    if (entries.empty()) {
        XLOG_INFO(QStringLiteral("Print log is empty!"));
        return fileMessage("information!", "Print log is empty!");
    }
    const QString target = m_fileDialogs.saveFile(nullptr, EngineerTexts::translate("save file"), QString(),
                                                  EngineerTexts::translate("csv file (*.csv)"));
    if (target.isEmpty())
        return;
    // All lines are built in memory first and written in one call, one line for each entry in the
    // order of the log.
    QStringList lines;
    for (const PrintLogReader::Entry &e : entries)
        lines << PrintLogCsv::line(e.filePath, e.page, e.ypage, e.area, e.endTime);
    switch (PrintLogCsv::write(target, lines)) {
    case PrintLogCsv::WriteResult::CreateFailed:
        XLOG_ERROR(QStringLiteral("Create print log file error! (%1)").arg(target));
        return fileMessage("error!", "Create print log file error!");
    case PrintLogCsv::WriteResult::WriteFailed:
        XLOG_ERROR(QStringLiteral("Write file error! (%1)").arg(target));
        return fileMessage("error!", "Write file error!");
    case PrintLogCsv::WriteResult::Written:
        break;
    }
    XLOG_INFO(QStringLiteral("Export successful!"));
    fileMessage("information!", "Export successful!");
}

// Empties the log without deleting it, then sets the area shown to "0.000 m2" if log mode is on.
// Without a log file there is nothing to empty, and the click passes without a message.
void EngineerSetWidget::onBtnPrintLogCleanClicked()
{
    const QString logPath = PrintLogReader::filePath(appDir());
    QFile log(logPath);
    if (!log.exists())
        return;
    // Truncates the file where it is, so a later export still finds an existing file.
    if (!log.resize(0)) {
        XLOG_ERROR(QStringLiteral("Clean print log error! (%1)").arg(logPath));
        return fileMessage("error!", "Clean print log error!");
    }
    XLOG_INFO(QStringLiteral("Clean successful!"));
    // The area shown in the group follows the emptied log; without log mode
    // the page shows no area.
    if (AppUiEnvConfig::instance()->config()->printLogMode() == 1)
        ui->label_printAreaCount->setText(QStringLiteral("%1 m2").arg(0.0, 0, 'f', 3));
    fileMessage("information!", "Clean successful!");
}

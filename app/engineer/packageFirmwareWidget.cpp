/*
 * Lets the user choose the source files of a configuration pack and hands them to
 * ConfigPackBuilder. The line edits hold the state: the constructor fills some of them from the
 * settings, browse() replaces their text, and the export reads them back. An export needs a valid
 * device handle, which setDevice() must supply first, and takes the power-on block from the chosen
 * file or, without one, from the board. The dialogs and the wait between board polls are
 * replaceable functions, so the same path runs without an operator or real delays.
 */
#include "packageFirmwareWidget.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "ConfigPackBuilder.h"
#include "DeviceCommand.h"
#include "EngineerStyleSheet.h"
#include "StyleSheetScale.h"
#include "TLDialog.h"
#include "Translator.h"
#include "ui_packageFirmwareWidget.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The context under which tr2() looks up every text of this window; the translations must be filed
// under the same name.
const char kContext[] = "packageFirmwareWidget";

} // namespace

packageFirmwareWidget::Dialogs packageFirmwareWidget::Dialogs::standard()
{
    Dialogs d;
    d.openFile = [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    };
    d.saveFile = [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    };
    d.folder = [](QWidget *parent, const QString &caption, const QString &dir, const QString &) {
        return QFileDialog::getExistingDirectory(parent, caption, dir, QFileDialog::ShowDirsOnly);
    };
    return d;
}

// Members are initialised in the order of their declaration, so m_config must stay declared before
// m_appDir, which is read through it.
packageFirmwareWidget::packageFirmwareWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_packageFirmwareWidgetClass>())
    , m_config(AppCenterEnvConfig::instance()->config())
    , m_appDir(m_config->appDirPath())
    , m_dialogs(Dialogs::standard())
    , m_sleep(DeviceWait::realSleep())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    ui->lineEdit_config->setText(m_config->configFilePath());
    ui->lineEdit_clean->setText(m_appDir + QStringLiteral("/Action/") + m_config->clean());
    ui->lineEdit_wave->setText(m_appDir + QStringLiteral("/wave/") + m_config->waveDir());
    for (QLineEdit *edit :
         {ui->lineEdit_config, ui->lineEdit_clean, ui->lineEdit_bin, ui->lineEdit_config2file, ui->lineEdit_wave})
        edit->setReadOnly(true);
    // The wave folder's row is hidden, and the export does not read its field; only mergeFiles()
    // passes a wave folder on.
    ui->label_5->hide();
    ui->btn_browseWave->hide();
    ui->lineEdit_wave->hide();

    connect(ui->btn_close, &QPushButton::clicked, this, &packageFirmwareWidget::onBtnCloseClicked);
    connect(ui->btn_export, &QPushButton::clicked, this, &packageFirmwareWidget::onBtnExportClicked);
    connect(ui->btn_browseConfig, &QPushButton::clicked, this, &packageFirmwareWidget::onBtnBrowseConfigClicked);
    connect(ui->btn_browseBin, &QPushButton::clicked, this, &packageFirmwareWidget::onBtnBrowseBinFileClicked);
    connect(ui->btn_browseClean, &QPushButton::clicked, this, &packageFirmwareWidget::onBtnBrowseCleanFileClicked);
    connect(ui->btn_browseWave, &QPushButton::clicked, this, &packageFirmwareWidget::onBtnBrowseWaveFolderClicked);
    connect(ui->btn_browseConfig2File, &QPushButton::clicked, this,
            &packageFirmwareWidget::onBtnBrowseConfig2FileClicked);

    retranslateTexts();
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    setStyleSheet(
        EngineerStyleSheet::loadNamed(QStringLiteral("PackConfigWidgets"), uiConfig->uiShowMode(), uiConfig->font()));
    // The base size of 750 by 120 grows with the scale factor: at 1.5 it is 1125 by 180.
    resize(int(750 * uiScaleFactor()), int(120 * uiScaleFactor()));
}

// Defined here because the unique_ptr needs the complete Ui class to delete it, and the header
// only declares that class.
packageFirmwareWidget::~packageFirmwareWidget() = default;

QString packageFirmwareWidget::tr2(const char *text) const
{
    return Translator::instance()->translate(QLatin1String(kContext), QString::fromUtf8(text));
}

void packageFirmwareWidget::retranslateTexts()
{
    ui->label->setText(tr2("Config file"));
    ui->label_3->setText(tr2("Clean file"));
    ui->label_2->setText(tr2("Power-on file"));
    ui->label_4->setText(tr2("Subconfig file"));
    ui->label_5->setText(tr2("Wave folder"));
    for (QPushButton *b : {ui->btn_browseConfig, ui->btn_browseClean, ui->btn_browseBin, ui->btn_browseConfig2File,
                           ui->btn_browseWave})
        b->setText(tr2("Browse"));
    ui->btn_export->setText(tr2("Export"));
}

void packageFirmwareWidget::message(const char *title, const char *text)
{
    // Title and text are English source texts that are translated here, so callers pass them
    // untranslated.
    TLDialog::showMessage(tr2(title), tr2(text), tr2("Yes"), false, tr2("No"), false, 0);
}

void packageFirmwareWidget::browse(const Dialogs::Ask &ask, const char *caption, const QString &dir,
                                   const char *filter, QLineEdit *target)
{
    // A null filter stands for the folder dialog and becomes an empty string. A cancelled dialog
    // returns an empty path, and the field then keeps its earlier text.
    const QString chosen = ask(nullptr, tr2(caption), dir, filter ? tr2(filter) : QString());
    if (!chosen.isEmpty())
        target->setText(chosen);
}

void packageFirmwareWidget::onBtnBrowseConfigClicked()
{
    browse(m_dialogs.openFile, "Config file", m_appDir + QStringLiteral("/SoftConfig/"), "xml file (*.xml)",
           ui->lineEdit_config);
}

void packageFirmwareWidget::onBtnBrowseBinFileClicked()
{
    // With no start folder given, the standard Qt dialog opens in the current working directory.
    browse(m_dialogs.openFile, "action file", QString(), "bin file (*.bin)", ui->lineEdit_bin);
}

void packageFirmwareWidget::onBtnBrowseCleanFileClicked()
{
    browse(m_dialogs.openFile, "Clean file", m_appDir + QStringLiteral("/Action/"), "xml file (*.xml)",
           ui->lineEdit_clean);
}

void packageFirmwareWidget::onBtnBrowseWaveFolderClicked()
{
    browse(m_dialogs.folder, "Wave folder", m_appDir + QStringLiteral("/wave/"), nullptr, ui->lineEdit_wave);
}

void packageFirmwareWidget::onBtnBrowseConfig2FileClicked()
{
    browse(m_dialogs.openFile, "Config file", m_appDir + QStringLiteral("/SoftConfig/"), "xml file (*.xml)",
           ui->lineEdit_config2file);
}

void packageFirmwareWidget::onBtnExportClicked()
{
    // The device is checked before anything else, even when a power-on file has been chosen and
    // the board would not be read.
    if (!DeviceCommand::isValid(m_handle)) {
        message("error", "Device is offline!");
        return;
    }
    ConfigPackSources sources;
    sources.cleanPath = ui->lineEdit_clean->text();
    sources.configPath = ui->lineEdit_config->text();
    sources.subConfigPath = ui->lineEdit_config2file->text();
    const auto exists = [](const QString &path) { return !path.isEmpty() && QFileInfo::exists(path); };
    // Only these two files are required here; the sub-configuration path goes to the builder as it
    // is, even when empty.
    if (!exists(sources.cleanPath) || !exists(sources.configPath)) {
        message("error", "The cleaning file or configuration file does not exist!");
        return;
    }
    // The name is cut at its first dot, so "head.v2.xml" proposes "head.cfg".
    const QString baseName = QFileInfo(sources.configPath).fileName().section(QLatin1Char('.'), 0, 0);
    const QString proposed = QDir(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation))
                                 .filePath(baseName + QStringLiteral(".cfg"));
    // The output is asked for before the board is read, so cancelling costs no device access.
    const QString output = m_dialogs.saveFile(nullptr, tr2("cfg file"), proposed, tr2("cfg file (*.cfg)"));
    if (output.isEmpty())
        return;
    // Without a chosen file the board's block is packed straight from
    // memory: no temporary file in "SoftConfig".
    sources.powerOnPath = ui->lineEdit_bin->text();
    // The && keeps the board out of it when a file was chosen. A failed read ends the export
    // before the builder is called, so the output path is not touched.
    if (sources.powerOnPath.isEmpty()
        && !ConfigPackBuilder::readPowerOnBlock(m_handle, &sources.powerOnBlock, m_sleep)) {
        message("error", "Failed to export the bin file!");
        return;
    }
    if (ConfigPackBuilder::build(output, sources))
        message("information", "Export successful!");
    else
        message("error", "Export failed!");
}

void packageFirmwareWidget::onBtnCloseClicked()
{
    // The signal comes from this slot only, after the window has closed; closing the window in
    // another way does not emit it.
    close();
    emit windowClosed();
}

bool packageFirmwareWidget::mergeFiles(const QString &outputPath, const QString &configPath, const QString &binPath,
                                       const QString &cleanPath, const QString &config2Path, const QString &wavePath)
{
    // Works without a window or a device: powerOnBlock is left at its default, and the power-on
    // data is named by binPath alone.
    ConfigPackSources sources;
    sources.configPath = configPath;
    sources.powerOnPath = binPath;
    sources.cleanPath = cleanPath;
    sources.subConfigPath = config2Path;
    sources.waveFolderPath = wavePath;
    return ConfigPackBuilder::build(outputPath, sources);
}

// The main window's side of the RIP front end: the one RIP dialog it keeps,
// the UDP text RIP request, pictures
// opened from the file list, and the MainTop page.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppUiConfig.h"
#include "MainTopRipManager.h"
#include "PictureRefusal.h"
#include "PreviewPicks.h"
#include "QtGbk.h"
#include "RipDlg.h"
#include "RipPreviewLoader.h"
#include "RipRequest.h"
#include "TLDialog.h"
#include "Translator.h"
#include "XLogger.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

RipDlg *TrelvoPrinterClassic::replaceRipDlg()
{
    delete m_ripDlg;
    m_ripDlg = new RipDlg;
    RipDlg *dialog = m_ripDlg;
    dialog->setStartHeld([this] { return endUnderWay("RIP job"); });
    connect(dialog, &RipDlg::windowClosed, this, [this, dialog] {
        if (m_ripDlg == dialog)
            releaseRipDlg();
    });
    return dialog;
}

void TrelvoPrinterClassic::releaseRipDlg()
{
    // The dialog is inside its own signal here: it goes once that returns.
    if (m_ripDlg)
        m_ripDlg->deleteLater();
    m_ripDlg = nullptr;
    // The next of several pictures added at once, once this one is done with.
    if (!m_offeredPictures.isEmpty())
        QTimer::singleShot(0, this, [this] { offerNextPicture(); });
}

void TrelvoPrinterClassic::onRIPStartEvent(const QString &path)
{
    // The path comes from a datagram.
    if (!RipRequest::isRippablePicture(path)) {
        XLOG_ERROR(QStringLiteral("RIP picture file error:") + path);
        return;
    }
    if (m_ripDlg && m_ripDlg->ripState() == 1) {
        XLOG_ERROR(QStringLiteral("rip busy!"));
        return;
    }
    RipDlg *dialog = replaceRipDlg();
    const RipRequest request = RipRequest::fromMap(m_ripRequestMap);
    dialog->RipFileFun(path, RipRequest::prnPathFor(path), request.mode, request.width, request.height,
                       request.rotate);
    connect(dialog, &RipDlg::sigRipTaskFinished, this,
            [this, dialog](bool result, int mode, const QString &, const QString &prnPath) {
                if (RipRequest::remoteJobMakesTask(result, mode)) {
                    m_remoteParameters = true;
                    onPreviewItemDoubleClicked(prnPath);
                    m_remoteParameters = false;
                }
                if (m_ripDlg == dialog)
                    releaseRipDlg();
            });
}

void TrelvoPrinterClassic::openRipDialog(const QString &path)
{
    if (m_ripDlg && m_ripDlg->ripState() == 1)
        return; // the running job is left alone
    // The operator's dialog stays open until closed and shows how each job
    // ended. Its PRN stays where the output path names it: with "Auto Print"
    // the engine itself hands it to the raster server, so nothing here adds
    // it a second time.
    replaceRipDlg()->setImagePath(path);
    m_ripDlg->show();
}

void TrelvoPrinterClassic::initMainTopRip()
{
    if (m_config.stUiConfig.nMtRipShowMode == 0) {
        ui->btn_maintopRip->hide();
        return;
    }
    ui->btn_maintopRip->show();
    ui->page_mainTopRip->setEnabled(true);
    if (m_mainTopRipManager)
        return;
    m_mainTopRipManager = new MainTopRipManager(this);
    connect(m_mainTopRipManager, &MainTopRipManager::sigMainTopRipMessage, this, [this](const QString &message) {
        ui->label_15->clear();
        ui->label_15->setText(message);
    });
    MainTopRipManager *m = m_mainTopRipManager;
    m->setHeadType(m_config.stHeadConfig.nHeadType);
    ui->comboBox->clear();
    ui->comboBox->addItem(m->headName());
    ui->comboBox_3->addItems(m->dpiList());
    ui->comboBox_4->addItems(m->inkList());
    ui->comboBox_5->addItems(m->paperList());
    // A stored mode text the list does not hold selects nothing: no RIP
    // starts with a mode nobody chose.
    const int mode = AppUiEnvConfig::instance()->config()->mtMode();
    const struct
    {
        QComboBox *list;
        QString text;
    } choices[] = {{ui->comboBox_3, m->modeDpi(mode)}, {ui->comboBox_4, m->modeInk(mode)},
                   {ui->comboBox_5, m->modePaper(mode)}};
    for (const auto &c : choices)
        c.list->setCurrentIndex(c.list->findText(c.text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TrelvoPrinterClassic::onMainTopRipBrowseClicked()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString picture = QFileDialog::getOpenFileName(
        this, Translator::instance()->translate(objectName(), QStringLiteral("File")), desktop,
        QStringLiteral("*.tiff *.tif *.jpeg *.bitmap *.bmp *.jpg *.ps *.pdf"));
    if (picture.isEmpty())
        return;
    ui->lineEdit_11->setText(picture);
    const QFileInfo info(picture);
    const QString previewFolder = trelvo::text::fromGbkField(m_config.stCommonConfig.sImagePreviewPath);
    const QString folder = !previewFolder.isEmpty() && QDir(previewFolder).exists() ? previewFolder : info.absolutePath();
    ui->lineEdit_10->setText(folder + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".prn"));
    // Read as the RIP dialog reads its preview: guarded (a picture cut or
    // written over meanwhile fails the preview, not the program), at a
    // preview's size, off the window's thread. Only the last pick shows;
    // until it does, the page shows no picture beside the path picked.
    if (!m_mainTopPreviews) {
        m_mainTopPreviews = new PreviewPicks(PreviewPicks::Read::Preview, this);
        connect(m_mainTopPreviews, &PreviewPicks::sigPreviewRead, this,
                [this](const QString &, const RipPreviewLoader::Preview &preview) {
                    const QPixmap scaled = preview.image.isNull() ? QPixmap()
                                                                  : QPixmap::fromImage(preview.image)
                                                                        .scaled(ui->label_5->size(), Qt::KeepAspectRatio,
                                                                                Qt::SmoothTransformation);
                    if (scaled.isNull()) {
                        XLOG_FOR(XLogger::Error, "onMainTopRipBrowseClicked",
                                 QStringLiteral("Monta RIP preview image failed!"));
                        if (!preview.error.isEmpty())
                            XLOG_FOR(XLogger::Error, "onMainTopRipBrowseClicked", preview.error);
                        // Where the operator looks, in the words every road
                        // says it with.
                        if (preview.refused) {
                            ui->label_5->setWordWrap(true);
                            ui->label_5->setText(PictureRefusal::forOperator(preview.refusal));
                        } else if (preview.tooLarge) {
                            ui->label_5->setText(translate("The picture is too large to preview."));
                        }
                        return;
                    }
                    ui->label_5->setAlignment(Qt::AlignCenter);
                    ui->label_5->setPixmap(scaled);
                });
    }
    ui->label_5->clear();
    m_mainTopPreviews->pick(picture, int(RipDlg::kPreviewSide));
}

void TrelvoPrinterClassic::onMainTopRipOutPathBrowseClicked()
{
    const QString picture = ui->lineEdit_11->text();
    if (picture.isEmpty() || !QFileInfo(picture).isFile()) {
        XLOG_INFO(QStringLiteral("Monta RIP output path is empty!"));
        return;
    }
    const QString folder = QFileDialog::getExistingDirectory(
        this, Translator::instance()->translate(objectName(), QStringLiteral("Directory")),
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // The PRN gets the picture's base name: never the picture's own file name.
    ui->lineEdit_10->setText(folder + QLatin1Char('/') + QFileInfo(picture).completeBaseName() + QStringLiteral(".prn"));
}

void TrelvoPrinterClassic::onMainTopRipStartClicked()
{
    if (!m_mainTopRipManager)
        return;
    ui->label_15->clear();
    // A list left without a choice starts no RIP with a mode of its own.
    for (const QComboBox *list : {ui->comboBox_3, ui->comboBox_4, ui->comboBox_5})
        if (list->currentIndex() < 0) {
            XLOG_ERROR(QStringLiteral("RIP mode not chosen: ") + list->objectName());
            ui->label_15->setText(translate("Invalid parameter!"));
            return;
        }
    if (endUnderWay("MainTop job"))
        return;
    MainTopRipManager *m = m_mainTopRipManager;
    m->setImagePath(ui->lineEdit_11->text());
    m->setOutputPath(ui->lineEdit_10->text());
    m->setDpi(ui->comboBox_3->currentText());
    m->setInk(ui->comboBox_4->currentText());
    m->setPaper(ui->comboBox_5->currentText());
    m->SetMainTopRipStart();
}

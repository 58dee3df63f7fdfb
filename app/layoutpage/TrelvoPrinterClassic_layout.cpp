// The main window's layout page: the canvas in its place on the page, the
// View menu and the canvas shortcuts, the floating tool bar, the context
// menu, the variable codes, and the road of an exported page through the
// RIP into the canvas job table.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppUiConfig.h"
#include "BarcodeDialog.h"
#include "BarcodeEditPlan.h"
#include "BarcodeItem.h"
#include "CanvasPageSize.h"
#include "FloatingToolBar.h"
#include "LayoutPageStyle.h"
#include "PictureRefusal.h"
#include "RipCanvas.h"
#include "RipDlg.h"
#include "RipRequest.h"
#include "ScratchFiles.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QProgressDialog>
#include <QShortcut>
#include <QStandardItemModel>
#include <QUndoStack>

namespace {

constexpr int kFloatingToolBarMargin = 80;

} // namespace

// Run this before initCanvasShortcuts, updateCanvasShortcuts and updateCanvasEditing, which use
// m_canvas without a null check. The View menu is built last because its actions connect straight
// to the canvas made here.
void TrelvoPrinterClassic::initCanvasHost()
{
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    m_canvas = new RipCanvas(ui->widget_canvas);
    m_canvas->setObjectName(QStringLiteral("ripCanvas"));
    auto *host = new QHBoxLayout(ui->widget_canvas);
    host->setContentsMargins(0, 0, 0, 0);
    host->setSpacing(0);
    host->addWidget(m_canvas);
    // With this policy a right click makes the canvas emit customContextMenuRequested, which is
    // what brings up onCanvasContextMenu.
    m_canvas->setContextMenuPolicy(Qt::CustomContextMenu);
    const QSizeF page = CanvasPageSize::fromStored(uiConfig->canvasWidth(), uiConfig->canvasHeight());
    m_canvas->setCanvasSize(page.width(), page.height());
    m_canvas->setRulerVisible(uiConfig->canvasRulerShow());

    connect(m_canvas, &QWidget::customContextMenuRequested, this, &TrelvoPrinterClassic::onCanvasContextMenu);
    connect(m_canvas, &RipCanvas::exportProgress, this, &TrelvoPrinterClassic::onCanvasExportProgress);
    connect(m_canvas, &RipCanvas::exportFinished, this,
            [this](const QString &path, RipCanvas::ErrorCode code) { onCanvasExportFinished(path, code); });
    connect(m_canvas, &RipCanvas::errorOccurred, this,
            [this](RipCanvas::ErrorCode code) { onCanvasErrorOccurred(code); });
    // Pictures the Image button or a layout document named that could not
    // be put on the page: each said, in the words every road says it with.
    connect(m_canvas, &RipCanvas::sigPicturesRefused, this, [this](const QStringList &paths, const QStringList &why) {
        QString text = translate("These pictures could not be put on the page:");
        // The paths lead and the reasons follow by index. value() gives an empty reason when that
        // list is the shorter one, where at() would read past its end.
        for (int i = 0; i < paths.size(); ++i)
            text += QLatin1Char('\n') + QFileInfo(paths.at(i)).fileName() + QStringLiteral(": ")
                    + PictureRefusal::forOperator(why.value(i));
        XLOG_ERROR(text);
        TLDialog::showMessage(translate("warning"), text, translate("Yes"), false, translate("No"), false, 0);
    });
    connect(m_canvas, &RipCanvas::barcodeDoubleClicked, this, &TrelvoPrinterClassic::onEditBarcode);
    initCanvasViewMenu();
}

void TrelvoPrinterClassic::initCanvasViewMenu()
{
    m_viewMenu = new QMenu(this);
    m_viewMenu->setObjectName(QStringLiteral("canvasViewMenu"));
    LayoutPageStyle::prepareMenu(m_viewMenu);
    m_zoomInAction = m_viewMenu->addAction(translate("Zoom in"), m_canvas, &RipCanvas::zoomIn);
    m_zoomOutAction = m_viewMenu->addAction(translate("Zoom out"), m_canvas, &RipCanvas::zoomOut);
    m_fitViewAction = m_viewMenu->addAction(translate("Fit to view"), m_canvas, &RipCanvas::fitView);
    m_viewMenu->addSeparator();
    m_rulerAction = m_viewMenu->addAction(translate("Show or hide ruler"));
    m_rulerAction->setCheckable(true);
    m_rulerAction->setChecked(AppUiEnvConfig::instance()->config()->canvasRulerShow());
    // Connected after setChecked, so that putting the stored state on the action does not run this
    // handler and write the same setting back.
    connect(m_rulerAction, &QAction::toggled, this, [this](bool checked) {
        m_canvas->setRulerVisible(checked);
        AppUiEnvConfig::instance()->config()->setCanvasRulerShow(checked);
    });
    m_viewMenu->addSeparator();
    m_floatingToolBarAction = m_viewMenu->addAction(translate("Show or hide floating toolbar"));
    m_floatingToolBarAction->setCheckable(true);
    m_floatingToolBarAction->setChecked(m_floatingToolBarShown);
    // Also connected after the first setChecked. The operator can toggle this before the bar
    // exists: the flag is kept and setFloatingToolBarVisible returns without doing anything.
    connect(m_floatingToolBarAction, &QAction::toggled, this, [this](bool checked) {
        m_floatingToolBarShown = checked;
        setFloatingToolBarVisible(checked);
    });
    ui->printBtn_view->setText(translate("View"));
    ui->printBtn_view->setMenu(m_viewMenu);
    // InstantPopup opens the menu on a plain press of the button, which has no action of its own
    // here.
    ui->printBtn_view->setPopupMode(QToolButton::InstantPopup);
}

void TrelvoPrinterClassic::initCanvasShortcuts()
{
    // Each row pairs a key with a canvas method that takes no arguments, so one loop can make all
    // the shortcuts. A standard key turned into a QKeySequence takes only the platform's first
    // binding for it; a second binding needs a row of its own.
    const struct
    {
        QKeySequence keys;
        void (RipCanvas::*operation)();
    } shortcuts[] = {
        {QKeySequence::Undo, &RipCanvas::undo},
        {QKeySequence::Redo, &RipCanvas::redo},
        {QKeySequence::Delete, &RipCanvas::deleteSelected},
        {QKeySequence::ZoomIn, &RipCanvas::zoomIn},
        {QKeySequence::ZoomOut, &RipCanvas::zoomOut},
        {QKeySequence(Qt::CTRL + Qt::Key_0), &RipCanvas::fitView},
        {QKeySequence::SelectAll, &RipCanvas::selectAll},
        {QKeySequence::Copy, &RipCanvas::copySelected},
        {QKeySequence::Paste, &RipCanvas::paste},
        {QKeySequence(Qt::CTRL + Qt::Key_D), &RipCanvas::duplicateSelected},
    };
    for (const auto &s : shortcuts) {
        auto *shortcut = new QShortcut(s.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, m_canvas, s.operation);
        m_canvasShortcuts.append(shortcut);
    }
    // Window-wide keys would edit a canvas the operator cannot see (Delete
    // on the task page): they work only while the canvas is shown.
    connect(ui->stackedWidget_content, &QStackedWidget::currentChanged, this,
            &TrelvoPrinterClassic::updateCanvasShortcuts);
    connect(ui->stackedWidget_canvas, &QStackedWidget::currentChanged, this,
            &TrelvoPrinterClassic::updateCanvasShortcuts);
    // currentChanged tells only of later changes, so the state for the page shown now is set by
    // hand.
    updateCanvasShortcuts();
}

void TrelvoPrinterClassic::updateCanvasShortcuts()
{
    // Both stacks must agree: the layout page is in front and its inner stack shows index 0, the
    // canvas. When addCanvasJobRow turns the inner stack to index 1, the task list, currentChanged
    // brings control here and every canvas key goes off.
    const bool shown = ui->stackedWidget_content->currentWidget() == ui->page_RipLayout
                       && ui->stackedWidget_canvas->currentIndex() == 0;
    const bool editable = !m_canvas->isExporting();
    for (QShortcut *shortcut : qAsConst(m_canvasShortcuts))
        shortcut->setEnabled(shown && editable);
}

// Brings the buttons, the view actions, the floating bar and the shortcuts in line with the
// canvas's export state. It asks the canvas rather than taking a flag, so call it after
// isExporting has changed; a call made before that sets the old state again.
void TrelvoPrinterClassic::updateCanvasEditing()
{
    const bool editable = !m_canvas->isExporting();
    for (QWidget *control : {ui->addImageBtn, ui->addTextBtn, ui->addBarcodeBtn, ui->deleteBtn, ui->autoLayoutBtn,
                             ui->canvasSizeBtn, ui->splitBtn, ui->matrixBtn})
        control->setEnabled(editable);
    for (QAction *action : {m_zoomInAction, m_zoomOutAction, m_fitViewAction})
        action->setEnabled(editable);
    // The bar is made on the first visit to the layout page, so it can still be null here.
    if (m_floatingToolBar)
        m_floatingToolBar->setEnabled(editable);
    updateCanvasShortcuts();
}

void TrelvoPrinterClassic::setFloatingToolBarVisible(bool visible)
{
    if (!m_floatingToolBar)
        return;
    m_floatingToolBar->setVisible(visible);
    // The bar is a child of the main window and shares its space with other children; raising it
    // keeps them from covering it.
    if (visible)
        m_floatingToolBar->raise();
}

void TrelvoPrinterClassic::reloadFloatingToolBarStyle()
{
    if (m_floatingToolBar)
        m_floatingToolBar->loadStyleSheet();
    // The View menu is made once too and follows the skin with the tool bar.
    if (m_viewMenu)
        LayoutPageStyle::prepareMenu(m_viewMenu);
}

// The first click on the layout page makes the floating bar, and later clicks only show or hide
// it. The bar belongs on the canvas, so it is hidden while the inner stack shows the task list.
void TrelvoPrinterClassic::onTBtnRipLayoutClicked()
{
    showContentPage(ui->page_RipLayout, ui->btn_RipLayout);
    const bool canvasShown = ui->stackedWidget_canvas->currentIndex() == 0;
    if (m_floatingToolBar) {
        setFloatingToolBarVisible(canvasShown);
        return;
    }
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    const QSizeF page = CanvasPageSize::fromStored(uiConfig->canvasWidth(), uiConfig->canvasHeight());
    m_canvas->setCanvasSize(page.width(), page.height());
    m_floatingToolBar = new FloatingToolBar(this);
    m_floatingToolBar->setCanvas(m_canvas);
    m_floatingToolBar->setAnchor(FloatingToolBar::Anchor::TopRight, kFloatingToolBarMargin, m_canvas);
    // The bar starts out enabled, so it takes the export state before it is shown.
    updateCanvasEditing();
    setFloatingToolBarVisible(canvasShown);
}

void TrelvoPrinterClassic::onDelete()
{
    if (m_canvas)
        m_canvas->deleteSelected();
}

void TrelvoPrinterClassic::onCanvasContextMenu(const QPoint &pos)
{
    if (!m_canvas)
        return;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("canvasContextMenu"));
    LayoutPageStyle::prepareMenu(menu);
    // popup() returns while the menu is still open, so the menu has to live on the heap and delete
    // itself on closing. Without this each right click would leave one more menu with the main
    // window until that is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // What would change the page waits while the page is being exported.
    const bool editable = !m_canvas->isExporting();
    menu->addAction(translate("Add Image"), this, &TrelvoPrinterClassic::onAddImage)->setEnabled(editable);
    menu->addAction(translate("Add Variable Code"), this, &TrelvoPrinterClassic::onAddBarcode)->setEnabled(editable);
    menu->addAction(translate("Add Text"), this, &TrelvoPrinterClassic::onAddText)->setEnabled(editable);
    menu->addAction(translate("Outline"), this, &TrelvoPrinterClassic::onOutLinePreview)->setEnabled(editable);
    menu->addSeparator();
    menu->addAction(translate("Open layout"), this, &TrelvoPrinterClassic::onOpenDocument)->setEnabled(editable);
    menu->addAction(translate("Save layout"), this, &TrelvoPrinterClassic::onSaveDocument);
    // The signal gives pos in the canvas's own coordinates, while popup() wants screen
    // coordinates.
    menu->popup(m_canvas->mapToGlobal(pos));
}

void TrelvoPrinterClassic::onAddBarcode()
{
    if (!m_canvas)
        return;
    BarcodeDialog dialog;
    if (dialog.exec() != QDialog::Accepted)
        return;
    const BarcodeDialogValues v = dialog.values();
    m_canvas->addBarcodeItem(v.codeType, v.symbology, v.mode, v.rows, v.data, v.filePath, v.widthMM, v.heightMM,
                             v.foreground, v.background, v.fontFamily, v.fontSizePt, v.bold, v.italic, v.startRow,
                             v.showHumanReadable);
}

void TrelvoPrinterClassic::onEditBarcode(BarcodeItem *item)
{
    if (!item || !m_canvas)
        return;
    // The dialog opens with the edited code's own values, its data file
    // and rows included, so that OK alone changes nothing.
    const BarcodeDialogValues opened = BarcodeEditPlan::valuesOf(item);
    BarcodeDialog dialog;
    dialog.setWindowTitle(translate("Edit Variable Code"));
    dialog.setValues(opened);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The values the dialog opened with go along with the new ones: the difference between the two
    // is what the operator edited. The canvas's undo stack is handed over as well, together with
    // all the barcodes and the selected ones.
    BarcodeEditPlan::apply(m_canvas->undoStack(), m_canvas->allBarcodes(), m_canvas->selectedBarcodes(), item, opened,
                           dialog.values());
}

// Takes the untranslated title and text, as translate is applied here; a caller that translated
// them first would have the result looked up again.
void TrelvoPrinterClassic::showLayoutMessage(const char *title, const char *text)
{
    TLDialog::showMessage(translate(title), translate(text), translate("Yes"), false, translate("No"), false, 0);
}

// Adds a row for the exported page and brings the task list to the front, keeping the two view
// buttons in step with the stack. The job list is made on first use. The returned number names the
// job in later calls on m_canvasJobs.
int TrelvoPrinterClassic::addCanvasJobRow(const QString &tiffPath, bool automatic)
{
    if (!m_canvasJobs)
        m_canvasJobs = std::make_unique<CanvasJobList>(m_canvasTaskModel);
    ui->btn_taskView->setChecked(true);
    ui->btn_canvasView->setChecked(false);
    ui->stackedWidget_canvas->setCurrentIndex(1);
    return m_canvasJobs->add(tiffPath, QDateTime::currentDateTime(), automatic);
}

// The export signals carry no job number, so the row is remembered here for onCanvasExportProgress
// and onCanvasExportFinished. There is room for one export at a time: a second call before the
// first export ends would turn its signals to the new row.
int TrelvoPrinterClassic::beginCanvasRipJob(const QString &tiffPath, bool automatic)
{
    m_exportJob = addCanvasJobRow(tiffPath, automatic);
    return m_exportJob;
}

// An open progress dialog means the Export button's export and takes the percentage; otherwise it
// goes to the remembered job's row. With neither of them the percentage is dropped.
void TrelvoPrinterClassic::onCanvasExportProgress(int percent)
{
    if (m_exportProgressDialog)
        m_exportProgressDialog->setValue(percent);
    else if (m_exportJob && m_canvasJobs)
        m_canvasJobs->setStatus(m_exportJob, CanvasJobList::exportingText(percent));
}

void TrelvoPrinterClassic::onCanvasExportFinished(const QString &filePath, int code)
{
    // Done before the branches, so the controls are brought up to date on each way out, a failed
    // export included.
    updateCanvasEditing();
    if (m_exportProgressDialog) {
        // The Export button's file: it stays where the operator saved it.
        m_exportProgressDialog->close();
        // The pointer also tells the two kinds of export apart, so it must be null before the next
        // job's export reports.
        m_exportProgressDialog = nullptr;
        return;
    }
    // The number is taken and cleared first, so no return below leaves a finished job behind for
    // the next export's signals.
    const int job = m_exportJob;
    m_exportJob = 0;
    if (!job || !m_canvasJobs)
        return;
    if (code != RipCanvas::NoError) {
        // Only this export's own row goes; the message comes with errorOccurred.
        m_canvasJobs->remove(job);
        return;
    }
    m_canvasJobs->setStatus(job, CanvasJobList::exportFinishedText());
    // The export signal does not say whether the job is automatic, so the answer comes from the
    // job's row.
    startCanvasRip(job, filePath, m_canvasJobs->isAutomatic(job));
}

bool TrelvoPrinterClassic::canvasPrintDeviceReady()
{
    // Starts false, so a call that leaves it unwritten counts as no device.
    bool valid = false;
    tlIsValid(m_deviceHandle, &valid);
    if (!valid)
        showLayoutMessage("information", "Device not connected!");
    return valid;
}

// Sends one exported page to a RIP dialog of its own. An automatic job needs the device and starts
// at once; otherwise the dialog is shown and the operator goes on from there. The caller must have
// made m_canvasJobs, which is used here without a check.
void TrelvoPrinterClassic::startCanvasRip(int job, const QString &tiffPath, bool automatic)
{
    // Made for the RIP in the scratch folder, whatever becomes of the job.
    ScratchFiles::instance().note(tiffPath);
    if (automatic && !canvasPrintDeviceReady())
        return;
    // A state of 1 counts as busy. This has to come before replaceRipDlg, which would otherwise
    // take the place of a dialog whose RIP is still running.
    if (m_ripDlg && m_ripDlg->ripState() == 1) {
        XLOG_ERROR(QStringLiteral("rip busy!"));
        m_canvasJobs->setStatus(job, CanvasJobList::ripBusyText());
        return;
    }
    RipDlg *dialog = replaceRipDlg();
    // Ties the row to the dialog before anything can start, since onCanvasRipProgress and
    // onCanvasRipFinished find their job through this link.
    m_canvasJobs->setRipDialog(job, dialog);
    // The exported page exists for this job alone.
    dialog->removeAfterJob(tiffPath);
    dialog->setImagePath(tiffPath);
    // The signals do not say which dialog sent them, so each lambda carries the pointer that leads
    // back to the job. Both are connected before RipLayoutFileFun, so that nothing it emits while
    // starting is missed.
    connect(dialog, &RipDlg::sigRipProgress, this,
            [this, dialog](double progress) { onCanvasRipProgress(dialog, progress); });
    connect(dialog, &RipDlg::sigRipTaskFinished, this,
            [this, dialog](bool result, int mode, const QString &, const QString &prnPath) {
                onCanvasRipFinished(dialog, result, mode, prnPath);
            });
    if (!automatic) {
        dialog->show();
        return;
    }
    // A refused start is closed off here: the row gets its status and the dialog is released
    // without waiting for sigRipTaskFinished.
    if (!dialog->RipLayoutFileFun(tiffPath)) {
        XLOG_ERROR(QStringLiteral("rip refused:") + tiffPath);
        m_canvasJobs->setStatus(job, CanvasJobList::ripRefusedText());
        releaseRipDlg();
    }
}

void TrelvoPrinterClassic::onCanvasRipProgress(RipDlg *dialog, double progress)
{
    if (m_canvasJobs)
        m_canvasJobs->setStatus(m_canvasJobs->jobOfRipDialog(dialog), CanvasJobList::rippingText(progress));
}

void TrelvoPrinterClassic::onCanvasRipFinished(RipDlg *dialog, bool result, int mode, const QString &prnPath)
{
    // A job of 0 means that no row goes with this dialog; the status and the task are then
    // skipped, but the dialog can still be released below.
    const int job = m_canvasJobs ? m_canvasJobs->jobOfRipDialog(dialog) : 0;
    if (job) {
        m_canvasJobs->setStatus(job, result ? CanvasJobList::ripFinishedText() : CanvasJobList::ripFailedText());
        // The automatic road's PRN goes to the raster server from the
        // engine; a failed job leaves no task, whatever PRN of that name
        // an earlier job left.
        if (result && !m_canvasJobs->isAutomatic(job) && RipRequest::canvasJobMakesTask(mode, prnPath))
            onPreviewItemDoubleClicked(prnPath);
    }
    // A later job may already have put its own dialog in m_ripDlg; a late signal from the old one
    // must not release that.
    if (m_ripDlg == dialog)
        releaseRipDlg();
}

void TrelvoPrinterClassic::onCanvasErrorOccurred(int code)
{
    if (code == RipCanvas::NoError)
        return;
    // errorString gives the untranslated text, which serves as the key for translate. The
    // temporary byte array lives until the end of this statement, so the pointer must not be kept
    // for later use.
    QString text = translate(RipCanvas::errorString(code).toUtf8().constData());
    // What the memory room could not hold, in its own words.
    if (code == RipCanvas::ExportMemoryRoom)
        text += QLatin1Char('\n') + m_canvas->lastExportRefusal();
    TLDialog::showMessage(translate("error"), text, translate("Yes"), false, translate("No"), false, 0);
}

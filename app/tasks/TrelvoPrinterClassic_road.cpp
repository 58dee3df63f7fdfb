// The main window's add road: print files from the thumbnail list, drops,
// hot folders, remote channels, the RIP and the power-loss resume become
// tasks with their preview, row and panel; other files go to the RIP.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "IAppUiConfig.h"
#include "CodeImageStore.h"
#include "PrintTaskManager.h"
#include "PrnToBmpConverter.h"
#include "QtGbk.h"
#include "RecordText.h"
#include "RemoteFiles.h"
#include "RipDlg.h"
#include "TLDialog.h"
#include "TaskConfigManager.h"
#include "TaskRecord.h"
#include "XFileSystemModel.h"
#include "XListWidget.h"
#include "XLogger.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStandardItemModel>

#include <cstring>
#include <vector>

TaskTableModel &TrelvoPrinterClassic::taskTables()
{
    if (!m_taskTables)
        m_taskTables = std::make_unique<TaskTableModel>(m_taskTableModel, m_historyTableModel, translator());
    return *m_taskTables;
}

void TrelvoPrinterClassic::onPreviewItemDoubleClicked(const QString &path)
{
    addTaskFile(path, AddTold::Box);
}

TaskAddRoad::Outcome TrelvoPrinterClassic::addTaskFile(const QString &path, AddTold told)
{
    m_lastAddFault = PrintFileCheck::None;
    // The requests belong to this file alone, whatever becomes of it.
    TaskAddRoad::Requests requests;
    requests.markMemory = m_automaticTask;
    requests.markMemoryLate = m_automaticTaskLate;
    requests.applyRemote = m_remoteParameters;
    requests.resume = m_resumeMode;
    m_automaticTask = m_automaticTaskLate = m_remoteParameters = m_resumeMode = false;

    if (!m_addRoad) {
        m_addRoad = std::make_unique<TaskAddRoad>(*m_taskConfig, *m_printTaskManager,
                                                  AppCenterEnvConfig::instance()->config()->appDirPath());
        m_addRoad->setPreviewMaker([this](const QString &file) {
            PrnToBmpConverter converter;
            converter.setDevice(m_deviceHandle.load());
            converter.converter(file, m_config.stUiConfig.nThumbShowMode == 1);
        });
    }
    const TaskAddRoad::Result r = m_addRoad->add(path, requests, m_remotePrintParams);
    switch (r.outcome) {
    case TaskAddRoad::Outcome::Added:
        // The task page only for a task made: a file refused (one waiting
        // for room is offered again and again) leaves the operator where
        // they are. A margin half typed in the bar stays as typed: an add
        // (a peer's, a hot folder's) is no end of the operator's edit.
        switchContentPage(ui->page_taskSet, ui->btn_taskSet);
        break;
    case TaskAddRoad::Outcome::NotPrintFile:
        ripImageFile(path);
        return r.outcome;
    case TaskAddRoad::Outcome::ListFull:
        m_lastCreatedTaskId.clear();
        if (told != AddTold::HotFolderWaiting)
            tellTaskListFull();
        return r.outcome;
    case TaskAddRoad::Outcome::Unprintable:
        m_lastCreatedTaskId.clear();
        m_lastAddFault = r.fault;
        if (told == AddTold::Box)
            tellUnprintable(path, r.fault);
        else
            noteHotFolderFile(translate(PrintFileCheck::text(r.fault, PrintFileCheck::At::Add))
                                  .arg(QDir::toNativeSeparators(path)));
        return r.outcome;
    case TaskAddRoad::Outcome::CreationFailed:
    case TaskAddRoad::Outcome::ParamsRefused:
        m_lastCreatedTaskId.clear();
        return r.outcome;
    case TaskAddRoad::Outcome::NoFile:
    case TaskAddRoad::Outcome::ResumeRefused:
        return r.outcome;
    }
    TL_PRINT_TASK_EA task = r.task;
    m_lastCreatedTaskId = TaskRecord::taskId(task);
    showTaskPreview(task, false);
    showTaskInfo(task.stTask.stPrnInfo, path, 1, m_lastCreatedTaskId);
    appendTaskRow(task);
    ui->btn_taskSetSave->setEnabled(false);
    return r.outcome;
}

void TrelvoPrinterClassic::tellTaskListFull()
{
    // Refusals repeated while the box is up (files, peers) add none.
    const QString message = translate("The task list is full, please delete a task first.");
    if (!TLDialog::isOwnBoxOpen(0, message))
        TLDialog::showMessage(translate("warning"), message, translate("Yes"), false, QString(), false, 0);
}

void TrelvoPrinterClassic::tellUnprintable(const QString &path, PrintFileCheck::Fault fault)
{
    TLDialog::showMessage(translate("warning"),
                          translate(PrintFileCheck::text(fault, PrintFileCheck::At::Add)).arg(QDir::toNativeSeparators(path)),
                          translate("Yes"), false, QString(), false, 0);
}

void TrelvoPrinterClassic::renderTaskCode(TL_PRINT_TASK_EA &task)
{
    const EncodeInof &code = task.stTask.stEncodeInof;
    if (!code.isFlg || CodeImageStore::instance().hold(code))
        return;
    // The task's own code: one from an earlier run (the history) points at
    // an image of that run.
    if (m_taskConfig->renderTaskCode(task))
        m_printTaskManager->updateTask(task, TaskRecord::taskId(task));
}

void TrelvoPrinterClassic::showTaskPreview(const TL_PRINT_TASK_EA &given, bool region)
{
    TL_PRINT_TASK_EA task = given;
    const TL_PRINT_TASK &t = task.stTask;
    ResizableLabel *label = ui->label_40;
    label->setImageFile(TaskRecord::filePath(t) + QStringLiteral(".bmp"));
    label->setImageSize(QSize(int(t.stPrnInfo.nWidth), int(t.stPrnInfo.nHeight)));
    if (region)
        label->setImageRect(QRect(int(t.Roi.x), int(t.Roi.y), int(t.Roi.w), int(t.Roi.h)));
    QRCodeOverlay overlay;
    if (t.stEncodeInof.isFlg && m_config.stUiConfig.nQrCodeShowMode != 0) {
        renderTaskCode(task);
        const EncodeInof &code = task.stTask.stEncodeInof;
        // The image is copied while its holder keeps it alive.
        const std::shared_ptr<const void> held = CodeImageStore::instance().hold(code);
        if (held) {
            const std::vector<uint8_t> image(code.pData, code.pData + code.nDataSize);
            overlay = {true, image.data(), code.nDataSize, code.nPixelWidth, code.nPixelHeight, code.nXPos, code.nYPos};
            label->setDpi(int(t.stPrnInfo.nXDPI), int(t.stPrnInfo.nYDPI));
            label->setQRCodeImage(overlay);
            return;
        }
    }
    label->setQRCodeImage(overlay);
}

void TrelvoPrinterClassic::ripImageFile(const QString &path)
{
    if (m_ripDlg && m_ripDlg->ripState() == 1) {
        XLOG_ERROR(QStringLiteral("rip busy!"));
        return;
    }
    openRipDialog(path);
}

void TrelvoPrinterClassic::onPreviewAddSelected(const QStringList &paths)
{
    addFilesInTurn(paths);
}

void TrelvoPrinterClassic::addFilesInTurn(const QStringList &paths)
{
    // The RIP dialog takes one picture at a time: the pictures are offered
    // in their order, each once the dialog of the one before is done with.
    for (const QString &path : paths) {
        if (QFileInfo(path).isFile() && !TaskAddRoad::isPrintFile(path))
            m_offeredPictures << path;
        else
            onPreviewItemDoubleClicked(path);
    }
    offerNextPicture();
}

void TrelvoPrinterClassic::offerNextPicture()
{
    if (m_offeredPictures.isEmpty())
        return;
    // A dialog the operator has up, or a job running, keeps the rest
    // waiting: the next is offered once it is closed or its job has ended.
    if (m_ripDlg && (m_ripDlg->ripState() == 1 || m_ripDlg->isVisible())) {
        connect(m_ripDlg, &RipDlg::sigRipTaskFinished, this, &TrelvoPrinterClassic::offerNextPicture,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    onPreviewItemDoubleClicked(m_offeredPictures.takeFirst());
}

void TrelvoPrinterClassic::onPreviewItemPrint(const QString &path)
{
    bool connected = false;
    if (tlIsValid(m_deviceHandle.load(), &connected) != 0 || !connected)
        return;
    onPreviewItemDoubleClicked(path);
    // The task just made, not whatever stands last.
    startNewTask(m_lastCreatedTaskId, true);
}

void TrelvoPrinterClassic::onPreviewItemClicked(const QString &path)
{
    if (!TaskAddRoad::isPrintFile(path))
        return;
    TL_PRN_IMAGE_INFO info{};
    TaskConfigManager::GetPrnFileInfo(path, &info);
    showTaskInfo(info, path, 0);
}

void TrelvoPrinterClassic::onTreeItemClicked(const QModelIndex &)
{
    ui->treeView->collapseAll();
    ui->treeView->clearSelection();
}

QStringList TrelvoPrinterClassic::handOverFolders() const
{
    const QString appDir = AppCenterEnvConfig::instance()->config()->appDirPath();
    QStringList folders = {appDir + QStringLiteral("/temp")};
    // The folder the remote channels take files from.
    if (IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config())
        folders << RemoteFiles(appDir, uiConfig->remoteFilesDir()).folder();
    const TL_AUTO_PRINT &hot = m_config.stFunctionConfig.stAutoPrint;
    return folders + TaskAddRoad::hotFolderRoots(RecordText::read(hot.cImageFilePath),
                                                 RecordText::read(hot.cAutoRipInFilePath), appDir);
}

void TrelvoPrinterClassic::addFileFrom(const QString &path, bool memory, const char *source)
{
    QString why;
    const QString file = TaskAddRoad::confinedPath(path, handOverFolders(), &why);
    if (file.isEmpty()) {
        m_automaticTask = m_automaticTaskLate = m_remoteParameters = m_resumeMode = false;
        m_lastCreatedTaskId.clear();
        XLOG_ERROR(QStringLiteral("%1 file refused, %2: %3").arg(QLatin1String(source), why, path));
        return;
    }
    m_automaticTaskLate = memory;
    onPreviewItemDoubleClicked(file);
}

QString TrelvoPrinterClassic::addRemotePrintFile(const QString &path, QString *refusal, const QString &peerName)
{
    // Only a task this call makes is named, and only this file's refusal.
    m_lastCreatedTaskId.clear();
    m_lastAddFault = PrintFileCheck::None;
    addFileFrom(path, false, "Remote");
    if (refusal)
        *refusal = m_lastAddFault == PrintFileCheck::None
                       ? QString()
                       : QString::fromLatin1(PrintFileCheck::text(m_lastAddFault, PrintFileCheck::At::Add))
                             .arg(peerName.isEmpty() ? path : peerName);
    return m_lastCreatedTaskId;
}

void TrelvoPrinterClassic::onPreviewModeChanged(int index)
{
    IAppUiConfig *ui_ = AppUiEnvConfig::instance()->config();
    if (ui_ && ui_->previewMode() != index)
        ui_->setPreviewMode(index);
    m_previewMode = index;
    syncPreviewList();
}

void TrelvoPrinterClassic::onTreeItemDoubleClicked(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    m_fileTreeModel->fetchMore(index);
    ui->treeView->clearSelection();
    const QString folder = m_fileTreeModel->fileInfo(index).absoluteFilePath();
    if (!m_folderOpened) {
        m_folderOpened = true;
        ui->comboBox_previewMode->setCurrentIndex(m_previewMode == 1 ? 1 : 0);
    }
    showPreviewFolder(folder);
}

void TrelvoPrinterClassic::showPreviewFolder(const QString &folder)
{
    XLOG_INFO(QStringLiteral("preview folder: ") + folder);
    m_previewFolder = folder;
    // A double click on the folder shown reads it again.
    m_previewReload = true;
    syncPreviewList();
}

void TrelvoPrinterClassic::syncPreviewList()
{
    m_previewPending = true;
    applyPreviewRequest();
}

void TrelvoPrinterClassic::applyPreviewRequest()
{
    // The list takes one load at a time: what the operator asked for while
    // it loaded is done when that load ends (its end calls here again).
    XListWidget *list = ui->listWidget_itemPreview;
    if (!m_previewPending)
        return;
    const QString folder = m_previewFolder.isEmpty() ? list->currentFolder() : m_previewFolder;
    const bool reload = m_previewReload;
    const int mode = ui->comboBox_previewMode->currentIndex() == 1 ? 1 : 0;
    const QString search = ui->lineEdit_search->text();
    // A folder whose load was called off is shown in part: read again.
    const bool sameFolder = !reload && list->currentFolder() == folder && !list->wasCalledOff();
    const bool sameMode = list->previewMode() == mode;
    const bool sameSearch = list->searchText() == search;
    if (list->isLoading()) {
        // Nobody waits for the load under way any more: called off, it ends soon.
        if (!folder.isEmpty() && !(sameFolder && sameMode && sameSearch))
            list->callOffLoad();
        return;
    }
    m_previewPending = false;
    m_previewFolder.clear();
    m_previewReload = false;
    if (folder.isEmpty())
        return;
    if (sameFolder && sameMode && sameSearch)
        return;
    if (sameFolder && sameSearch)
        list->setPreviewMode(mode);
    else if (sameFolder && sameMode)
        list->setSearchText(search);
    else
        list->showFolder(folder, mode, search);
}

void TrelvoPrinterClassic::onRipFileInfo(const TL_PRN_IMAGE_INFO &info, const QString &taskId)
{
    // A raster received over the network: its memory task is what the window
    // follows once the receiver hands the print over (1034).
    TL_PRINT_TASK_EA task;
    std::memset(&task, 0, sizeof task);
    TL_PRN_IMAGE_INFO header = info;
    if (!m_taskConfig->createMemoryTask(task, header)) {
        XLOG_ERROR(QStringLiteral("Task creation failed: received raster ") + taskId);
        return;
    }
    trelvo::text::toGbkField(task.szTaskId, taskId);
    handOverPrintTask(task);
    m_lastCreatedTaskId = taskId;
    m_printTracker.holdEndDetection(3);
}

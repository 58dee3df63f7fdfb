/*
 * Lists a folder's print files or pictures as thumbnails without blocking the window. loadFolder
 * copies the settings into a job and starts scan on a pool thread; the scan prepares each
 * thumbnail as a QImage and queues batches back to the GUI thread, where appendThumbnail turns
 * them into items. One load runs at a time: m_loading turns further requests away until the scan's
 * future finishes, and a shared flag asks a running scan to stop early. The menu actions work on
 * the file path each item carries and, after deleting or changing the order, scan the folder anew.
 */
#include "XListWidget.h"

#include "PDFViewManager.h"
#include "PicturePool.h"
#include "PictureRefusal.h"
#include "PrnToBmpConverter.h"
#include "RipPreviewLoader.h"
#include "StyleSheetScale.h"
#include "TLDialog.h"
#include "Translator.h"
#include "XLogger.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>

namespace {

// Holds the file an item stands for, which in print mode is the print file and not its preview.
constexpr int kItemRole = Qt::UserRole;
// Thumbnails go to the GUI thread in small batches, so that no hand-over
// keeps the window busy for long.
constexpr int kBatchItems = 16;
constexpr qint64 kBatchMs = 40;
// A large picture is decoded this many times finer than its thumbnail.
constexpr int kSampling = 4;
// The pause after a rendered PDF cover, before it is listed.
constexpr unsigned long kCoverPauseMs = 100;

QString xtr(const char *text)
{
    return Translator::instance()->translate(QStringLiteral("XListWidget"), QString::fromUtf8(text));
}

bool isImageSuffix(const QString &suffix)
{
    static const QStringList images{"tif", "tiff", "jpg", "jpeg", "png", "bmp"};
    return images.contains(suffix, Qt::CaseInsensitive);
}

} // namespace

// What one scan needs, copied on the GUI thread so that the scan reads no setting of the list
// while it may change. Shared ownership keeps it alive until the last preview task has let go of
// it. The batch and its timer are touched by the scan thread only.
struct XListWidget::ScanJob
{
    QString folder;
    int mode = 0;
    int sortMode = 0;
    QString search;
    bool highQuality = true;
    int side = 200;
    qint64 deviceHandle = 0;
    std::shared_ptr<std::atomic<bool>> cancel;
    XListWidget *list = nullptr;
    PrnToBmpConverter *converter = nullptr;
    PDFViewManager *covers = nullptr;
    QThreadPool *previews = nullptr;
    // Filled by scan before the first preview task starts and only read after that, so the tasks
    // need no lock for it.
    PreviewInkSource inks;

    QVector<Thumbnail> batch;
    QElapsedTimer sinceFlush;

    bool cancelled() const { return cancel->load(); }

    void handOver(const QString &path) { handOver(prepare(path, side, cancel.get())); }
    void handOver(const Thumbnail &thumb)
    {
        // The time is looked at only when a thumbnail arrives, so a partial batch waits for the
        // next one or for the flush at the end of the scan.
        batch.append(thumb);
        if (batch.size() >= kBatchItems || sinceFlush.elapsed() >= kBatchMs)
            flush();
    }
    // A print file's thumbnail: its preview made where missing, read where
    // it is there.
    Thumbnail printFileThumbnail(const QString &prn) const
    {
        const QString preview = prn + QStringLiteral(".bmp");
        // A called-off task returns an empty image, for which appendThumbnail records the path but
        // makes no item.
        if (cancelled() || QFileInfo::exists(preview))
            return cancelled() ? Thumbnail{preview, QImage(), QString()} : prepare(preview, side, cancel.get());
        QImage image;
        if (!converter->convertWith(prn, highQuality, inks, &image))
            return prepare(preview, side, cancel.get()); // what is there, or nothing, logged
        return scaled(preview, image, side);
    }
    void flush()
    {
        sinceFlush.restart();
        if (batch.isEmpty())
            return;
        QVector<Thumbnail> ready;
        ready.swap(batch);
        XListWidget *target = list;
        // Queued on the list itself: the call runs in the GUI thread, and Qt drops it if the list
        // is destroyed first.
        QMetaObject::invokeMethod(
            list, [target, ready] { target->addThumbnails(ready); }, Qt::QueuedConnection);
    }
};

XListWidget::XListWidget(QWidget *parent)
    : QListWidget(parent)
    , m_watcher(new QFutureWatcher<void>(this))
    , m_previewPool(new QThreadPool(this))
    , m_converter(new PrnToBmpConverter(this))
    , m_pdfManager(new PDFViewManager(this))
    , m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    // A pool of its own, because the scan occupies a thread of PicturePool while it waits for
    // these tasks.
    m_previewPool->setMaxThreadCount(QThread::idealThreadCount());
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setTextElideMode(Qt::ElideRight);
    setIconSize(QSize(m_itemWidth - 10, m_itemHeight - 10));
    setSpacing(m_spacing);
    setDragEnabled(false);
    setWordWrap(true);
    setContextMenuPolicy(Qt::CustomContextMenu);
    initAction();
    connect(this, &QListWidget::itemClicked, this, &XListWidget::itemClicked);
    connect(this, &QListWidget::itemDoubleClicked, this, &XListWidget::onItemDoubleClicked);
    connect(m_watcher, &QFutureWatcher<void>::finished, this, &XListWidget::onDisplayFinished);
    connect(this, &QWidget::customContextMenuRequested, this, &XListWidget::onCustomContextMenu);
}

XListWidget::~XListWidget()
{
    // The scan uses the converter and the cover renderer: it ends first.
    m_cancel->store(true);
    // Waiting here, before the child objects are deleted, covers the preview tasks too, since scan
    // does not return until they are done.
    m_watcher->waitForFinished();
}

void XListWidget::initAction()
{
    m_menu = new QMenu(this);
    m_actionPrint = new QAction(this);
    m_actionDel = new QAction(this);
    m_actionPreview = new QAction(this);
    m_actionRefresh = new QAction(this);
    m_actionNameSort = new QAction(this);
    m_actionTimeSort = new QAction(this);
    m_actionVerticalCut = new QAction(this);
    m_actionHorizontalCut = new QAction(this);
    m_actionAddSelected = new QAction(this);
    m_actionDeleteSelected = new QAction(this);
    m_actionNameSort->setCheckable(true);
    m_actionTimeSort->setCheckable(true);
    retranslate();
    m_menu->addActions({m_actionPrint, m_actionDel, m_actionPreview, m_actionRefresh});
    m_menu->addSeparator();
    m_menu->addActions(
        {m_actionNameSort, m_actionTimeSort, m_actionAddSelected, m_actionDeleteSelected, m_actionVerticalCut,
         m_actionHorizontalCut});
    const struct
    {
        QAction *action;
        void (XListWidget::*slot)();
    } entries[] = {
        {m_actionPrint, &XListWidget::onActionPrint},
        {m_actionDel, &XListWidget::onActionDel},
        {m_actionPreview, &XListWidget::onActionPreview},
        {m_actionRefresh, &XListWidget::onActionRefresh},
        {m_actionNameSort, &XListWidget::onActionNameSort},
        {m_actionTimeSort, &XListWidget::onActionTimeSort},
        {m_actionVerticalCut, &XListWidget::onActionVerticalCut},
        {m_actionHorizontalCut, &XListWidget::onActionHorizontalCut},
        {m_actionAddSelected, &XListWidget::onActionAddSelected},
        {m_actionDeleteSelected, &XListWidget::onActionDeleteSelected},
    };
    for (const auto &e : entries)
        connect(e.action, &QAction::triggered, this, e.slot);
}

void XListWidget::retranslate()
{
    m_actionPrint->setText(xtr("Print"));
    m_actionDel->setText(xtr("Delete"));
    m_actionPreview->setText(xtr("Preview"));
    m_actionRefresh->setText(xtr("Refresh"));
    m_actionNameSort->setText(xtr("Name Sort"));
    m_actionTimeSort->setText(xtr("Time Sort"));
    m_actionVerticalCut->setText(xtr("Vertical Cut"));
    m_actionHorizontalCut->setText(xtr("Horizontal Cut"));
    m_actionAddSelected->setText(xtr("Add Selected"));
    m_actionDeleteSelected->setText(xtr("Delete Selected"));
}

QSize XListWidget::sizeHint() const
{
    return QSize(m_itemWidth, m_itemHeight);
}

void XListWidget::setItemWidth(int itemWidth)
{
    resizeItems(itemWidth, m_itemHeight);
}

void XListWidget::setItemHeight(int itemHeight)
{
    resizeItems(m_itemWidth, itemHeight);
}

void XListWidget::resizeItems(int width, int height)
{
    // Thumbnails keep their pictures; only the cells change.
    if (width == m_itemWidth && height == m_itemHeight)
        return;
    m_itemWidth = width;
    m_itemHeight = height;
    for (int row = 0; row < count(); ++row)
        item(row)->setSizeHint(QSize(m_itemWidth, m_itemHeight));
}

void XListWidget::setPuctureSize(const QSize &size)
{
    // The icon stays at least 40 scaled pixels smaller than its cell: with a factor of 1 and a
    // cell 200 wide, a requested width of 180 becomes 160. Call it after the cell size is set,
    // since a later resizeItems does not adjust the icon.
    const double margin = 40 * uiScaleFactor();
    setIconSize(QSize(static_cast<int>(std::min<double>(size.width(), m_itemWidth - margin)),
                      static_cast<int>(std::min<double>(size.height(), m_itemHeight - margin))));
}

void XListWidget::setPuctureSpace(int value)
{
    setSpacing(value);
}

// Refuses the folder already shown, so a repeated request costs no scan. A request during a load
// is dropped, not kept for later.
void XListWidget::loadFolder(const QString &path, int mode)
{
    if (path == m_currentFolder || m_loading)
        return;
    m_previewMode = mode;
    m_loading = true;
    m_calledOff = false;
    m_currentFolder = path;
    clear();
    m_addedPaths.clear();
    // A new flag, not a reset one: the old one may still be set, and a job keeps its own for as
    // long as it lives.
    m_cancel = std::make_shared<std::atomic<bool>>(false);

    auto job = std::make_shared<ScanJob>();
    job->folder = path;
    job->mode = mode;
    job->sortMode = m_sortMode;
    job->search = m_searchText;
    job->highQuality = m_highQuality;
    job->side = m_itemWidth;
    job->deviceHandle = m_deviceHandle;
    job->cancel = m_cancel;
    job->list = this;
    job->converter = m_converter;
    job->covers = m_pdfManager;
    job->previews = m_previewPool;
    m_converter->setDevice(m_deviceHandle);
    m_watcher->setFuture(QtConcurrent::run(PicturePool::instance(), [job] { scan(job); }));
}

void XListWidget::callOffLoad()
{
    if (!m_loading)
        return;
    // m_loading stays set until the scan has really ended, so a new folder can be loaded only once
    // onDisplayFinished has run.
    m_cancel->store(true);
    m_calledOff = true;
}

void XListWidget::reloadFolder()
{
    showFolder(m_currentFolder, m_previewMode, m_searchText);
}

void XListWidget::showFolder(const QString &path, int mode, const QString &search)
{
    if (m_loading || path.isEmpty())
        return;
    // Copies: the path may be the current folder itself.
    const QString folder = path;
    m_searchText = search;
    // Without this, loadFolder would take a reload for the folder already shown and return.
    m_currentFolder.clear();
    loadFolder(folder, mode);
}

void XListWidget::setPreviewMode(int mode)
{
    // appendThumbnail reads m_previewMode for each arriving item, so it must not change while
    // batches are still coming in.
    if (m_loading)
        return;
    m_previewMode = mode;
    reloadFolder();
}

void XListWidget::setSearchText(const QString &text)
{
    if (m_loading)
        return;
    m_searchText = text;
    reloadFolder();
}

// Runs on a pool thread and must not touch widgets. Mode 0 lists print files, with previews made
// in parallel; every other mode lists pictures and PDF covers one after another.
void XListWidget::scan(const std::shared_ptr<ScanJob> &job)
{
    job->sinceFlush.start();
    QDir dir(job->folder);
    if (job->mode == 0) {
        dir.setNameFilters({QStringLiteral("*.prn"), QStringLiteral("*.prt")});
        // QDir::Time puts the newest file first.
        const QDir::SortFlags order = job->sortMode == 1 ? QDir::Name : QDir::Time;
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, order);
        // The search is case-sensitive and runs over the preview's path, folder names included; an
        // empty search keeps every file.
        QStringList files;
        for (const QFileInfo &entry : entries)
            if ((entry.filePath() + QStringLiteral(".bmp")).contains(job->search))
                files.append(entry.filePath());
        // The inks once for the folder; then every core makes or reads
        // thumbnails while this thread hands them over in order.
        job->inks = job->converter->inkSource();
        // The futures stand in the order of the files. Tasks may end in any order, but result()
        // waits for each in turn, so the list keeps the chosen sort.
        QVector<QFuture<Thumbnail>> made;
        made.reserve(files.size());
        for (const QString &file : qAsConst(files))
            made.append(QtConcurrent::run(job->previews, [job, file] { return job->printFileThumbnail(file); }));
        for (QFuture<Thumbnail> &thumb : made) {
            if (job->cancelled())
                break; // the ones not begun return at once
            job->handOver(thumb.result());
        }
        // Also needed after a call-off: tasks already begun still use the converter, and the
        // destructor waits only for the scan.
        for (QFuture<Thumbnail> &thumb : made)
            thumb.waitForFinished();
        if (job->cancelled())
            return;
    } else {
        dir.setNameFilters({QStringLiteral("*.tif"), QStringLiteral("*.tiff"), QStringLiteral("*.jpg"),
                            QStringLiteral("*.jpeg"), QStringLiteral("*.png"), QStringLiteral("*.bmp"),
                            QStringLiteral("*.pdf")});
        const QFileInfoList entries =
            dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        QStringList handed;
        for (const QFileInfo &entry : entries) {
            if (job->cancelled())
                return;
            const QString path = entry.filePath();
            if (path.endsWith(QLatin1String(".prn.bmp")))
                continue;
            if (isImageSuffix(entry.suffix())) {
                if (!handed.contains(path)) {
                    handed.append(path);
                    job->handOver(path);
                }
            } else if (entry.suffix() == QLatin1String("pdf")) {
                const QString cover = PDFViewManager::defaultCoverPath(path);
                if (QFileInfo::exists(cover))
                    continue; // listed as a picture of the folder
                QString why;
                // The cover is made after the folder was read, so it is not among the entries and
                // has to be handed over here.
                if (job->covers->getPDFCover(path, QString(), &why)) {
                    QThread::msleep(kCoverPauseMs);
                    handed.append(cover);
                    job->handOver(cover);
                } else {
                    // Listed all the same, crossed, with why it has no cover.
                    const QString refusal = PictureRefusal::forOperator(why);
                    // The path is the PDF itself, so a click on the crossed item still names the
                    // document.
                    job->handOver(Thumbnail{path, refusedPlaceholder(job->side, refusal), refusal});
                }
            }
        }
    }
    // Sends what the size and time limits left in the batch, before the future finishes.
    job->flush();
}

// Yields one of three results: a scaled picture or blank, a placeholder carrying the reason for a
// refusal, or an empty image after a call-off or a logged failure. With side 200 the loader is
// asked for 800, and scaled brings that down to 200.
XListWidget::Thumbnail XListWidget::prepare(const QString &path, int side, const std::atomic<bool> *callOff)
{
    Thumbnail thumb{path, QImage(), QString()};
    // Every picture is read within the RIP dialog's preview limits: a large
    // one is decoded small, a few times finer than the thumbnail so that it
    // scales down smoothly, and never held whole; a hostile one is refused.
    // One too large to preview that the engine still reads (in rows) is
    // listed all the same, blank, so that it can still be opened and ripped;
    // one the engine refuses is listed with why, on a crossed placeholder.
    // A read the list no longer waits for ends at its next band or row.
    const RipPreviewLoader::Preview preview =
        RipPreviewLoader::load(path, side * kSampling, RipPreviewLoader::kMaxBandBytes, callOff);
    // Tested before the errors, so that an interrupted read is not logged as a broken picture.
    if (callOff && callOff->load())
        return thumb;
    QImage image = preview.image;
    if (preview.refused) {
        XLOG_FOR(XLogger::Error, "ListAddItem", QStringLiteral("Picture refused : %1 (%2)").arg(path, preview.refusal));
        thumb.refusal = PictureRefusal::forOperator(preview.refusal);
        thumb.image = refusedPlaceholder(side, thumb.refusal);
        return thumb;
    }
    if (preview.tooLarge) {
        image = QImage(RipPreviewLoader::fitted(preview.pixels, QSize(side, side)), QImage::Format_RGB32);
        image.fill(Qt::lightGray);
    }
    if (image.isNull()) {
        // Why, in the words every road uses for it.
        XLOG_FOR(XLogger::Error, "ListAddItem",
                 QStringLiteral("Failed to read image data : %1 (%2)").arg(path, preview.error));
        return thumb;
    }
    return scaled(path, image, side);
}

// Painted on a QImage because the scan thread calls this, and a QPixmap belongs to the GUI thread.
// For side 200 the cross is 4 pixels wide and starts 25 from the edge, and the text has a pixel
// size of 14 in a square of 175.
QImage XListWidget::refusedPlaceholder(int side, const QString &why)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(200, 120, 120), std::max(2, side / 50)));
    const int margin = side / 8;
    painter.drawLine(margin, margin, side - margin, side - margin);
    painter.drawLine(margin, side - margin, side - margin, margin);
    // Why, over the cross, as large as the square lets it be read whole.
    QFont font = painter.font();
    font.setPixelSize(std::max(8, side / 14));
    painter.setFont(font);
    painter.setPen(QColor(120, 20, 20));
    painter.drawText(QRect(margin / 2, margin / 2, side - margin, side - margin),
                     Qt::AlignCenter | Qt::TextWordWrap, why);
    return image;
}

// Fits the picture into a square and keeps its proportions, enlarging small ones too: 400 by 200
// becomes 200 by 100 for side 200. A null picture stays null and is logged.
XListWidget::Thumbnail XListWidget::scaled(const QString &path, const QImage &image, int side)
{
    Thumbnail thumb{path, image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation), QString()};
    if (thumb.image.isNull())
        XLOG_FOR(XLogger::Error, "ListAddItem", QStringLiteral("Image data scale failed : ") + path);
    return thumb;
}

// Drops the last suffix only, so job.prn.bmp is shown as job.prn, and takes the cover marker out
// of the name.
QString XListWidget::itemText(const QString &shownPath)
{
    return QFileInfo(shownPath).completeBaseName().remove(QStringLiteral("gswin_cover"));
}

// In mode 0 the path must be a preview's, ending in a suffix of four characters: job.prn.bmp gives
// job.prn. Other modes keep the path.
QString XListWidget::itemFile(const QString &shownPath, int mode)
{
    return mode == 0 ? shownPath.left(shownPath.size() - 4) : shownPath;
}

void XListWidget::ListAddItem(const QString &filePath)
{
    appendThumbnail(prepare(filePath, m_itemWidth));
}

void XListWidget::addThumbnails(const QVector<Thumbnail> &batch)
{
    for (const Thumbnail &thumb : batch)
        appendThumbnail(thumb);
}

void XListWidget::appendThumbnail(const Thumbnail &thumb)
{
    // Recorded before the image is checked, so m_addedPaths also names files that got no item.
    m_addedPaths.append(thumb.path);
    if (thumb.image.isNull())
        return;
    // The conversion waits until here because QPixmap may be used in the GUI thread only.
    const QPixmap pixmap = QPixmap::fromImage(thumb.image);
    if (pixmap.isNull()) {
        XLOG_FOR(XLogger::Error, "ListAddItem", QStringLiteral("Image data read : ") + thumb.path);
        return;
    }
    auto *item = new QListWidgetItem(QIcon(pixmap), itemText(thumb.path));
    // Why it is refused: on its picture, and whole where the pointer rests.
    if (!thumb.refusal.isEmpty())
        item->setToolTip(thumb.refusal);
    item->setSizeHint(QSize(m_itemWidth, m_itemHeight));
    item->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    item->setData(kItemRole, itemFile(thumb.path, m_previewMode));
    QListWidget::addItem(item);
}

void XListWidget::onDisplayFinished()
{
    // Cleared before the signal, so that a receiver may start the next load at once. Called-off
    // scans end here as well.
    m_loading = false;
    emit displayFinished();
}

void XListWidget::updateMenuState()
{
    const int selected = selectedItems().size();
    m_actionPrint->setEnabled(selected == 1);
    m_actionDel->setEnabled(selected == 1);
    m_actionVerticalCut->setEnabled(selected == 1);
    m_actionHorizontalCut->setEnabled(selected == 1);
    m_actionAddSelected->setEnabled(selected > 1);
    m_actionDeleteSelected->setEnabled(selected > 1);
    // Clicking a checkable action flips its mark, so the marks are set again from m_sortMode
    // whenever the menu opens.
    m_actionNameSort->setChecked(m_sortMode != 0);
    m_actionTimeSort->setChecked(m_sortMode == 0);
    m_actionVerticalCut->setVisible(m_cutActionVisible);
    m_actionHorizontalCut->setVisible(m_cutActionVisible);
    m_actionPreview->setEnabled(true);
    m_actionRefresh->setEnabled(true);
}

// The menu stays away while a scan runs, in mode 1 and over an empty list. It opens at the
// pointer, so pos is not needed.
void XListWidget::onCustomContextMenu(const QPoint &pos)
{
    Q_UNUSED(pos)
    if (m_loading || m_previewMode == 1 || count() < 1)
        return;
    updateMenuState();
    m_menu->exec(QCursor::pos());
}

void XListWidget::itemClicked(QListWidgetItem *item)
{
    emit previewItemClicked(item->data(kItemRole).toString());
}

void XListWidget::onItemDoubleClicked(QListWidgetItem *item)
{
    emit previewItemDoubleClicked(item->data(kItemRole).toString());
}

void XListWidget::onActionPrint()
{
    if (QListWidgetItem *item = currentItem())
        emit sigActionPrint(item->data(kItemRole).toString());
}

void XListWidget::onActionVerticalCut()
{
    if (QListWidgetItem *item = currentItem())
        emit sigActionVerticalCut(item->data(kItemRole).toString());
}

void XListWidget::onActionHorizontalCut()
{
    if (QListWidgetItem *item = currentItem())
        emit sigActionHorizontalCut(item->data(kItemRole).toString());
}

QStringList XListWidget::selectedPaths() const
{
    QStringList paths;
    for (QListWidgetItem *item : selectedItems())
        paths.append(item->data(kItemRole).toString());
    return paths;
}

void XListWidget::onActionAddSelected()
{
    emit sigActionAddSelected(selectedPaths());
}

// Only the result 1 counts as consent; any other answer leaves the files alone.
bool XListWidget::askDelete()
{
    return TLDialog::showMessage(xtr("question"), xtr("Are you sure to del?"), xtr("Yes"), true, xtr("No"), true, 0) == 1;
}

void XListWidget::deleteFileAndPreview(const QString &file)
{
    // Permissions stay as they are: a file the operator protected stays.
    for (const QString &path : {file, file + QStringLiteral(".bmp")}) {
        QFile f(path);
        // A missing file is no error, and a failed removal is logged without keeping the other
        // file from being tried.
        if (f.exists() && !f.remove())
            XLOG_WARN(QStringLiteral("remove error:") + f.errorString() + QStringLiteral(" ") + path);
    }
}

void XListWidget::onActionDel()
{
    if (m_loading || !currentItem())
        return;
    const QString file = currentItem()->data(kItemRole).toString();
    if (!askDelete())
        return;
    deleteFileAndPreview(file);
    reloadFolder();
}

void XListWidget::onActionDeleteSelected()
{
    const QStringList files = selectedPaths();
    if (!askDelete())
        return;
    for (const QString &file : files)
        deleteFileAndPreview(file);
    reloadFolder();
}

// Renews the previews by deleting them: printFileThumbnail makes a preview only where none exists,
// so the reload builds them afresh. The search text is not applied, so files it hides lose their
// previews too.
void XListWidget::onActionPreview()
{
    if (m_loading)
        return;
    QDir dir(m_currentFolder);
    dir.setNameFilters({QStringLiteral("*.prn"), QStringLiteral("*.prt")});
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot)) {
        QFile preview(entry.filePath() + QStringLiteral(".bmp"));
        if (preview.exists() && !preview.remove())
            XLOG_WARN(QStringLiteral("remove error:") + preview.errorString() + QStringLiteral(" ") +
                      preview.fileName());
    }
    reloadFolder();
}

void XListWidget::onActionRefresh()
{
    // Unlike onActionPreview this keeps the previews on disk and only reads the folder again.
    reloadFolder();
}

void XListWidget::onActionNameSort()
{
    // Picking the order already in force does no new scan. During a load the mode must not change,
    // since the reload would be refused and the menu would show an order the list does not have.
    if (m_loading || m_sortMode == 1)
        return;
    m_sortMode = 1;
    reloadFolder();
}

void XListWidget::onActionTimeSort()
{
    if (m_loading || m_sortMode == 0)
        return;
    m_sortMode = 0;
    reloadFolder();
}

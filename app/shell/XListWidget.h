#pragma once
#include <QFutureWatcher>
#include <QImage>
#include <QListWidget>
#include <QSize>
#include <QStringList>

#include <atomic>
#include <memory>

class PDFViewManager;
class PrnToBmpConverter;
class QAction;
class QMenu;
class QThreadPool;

// The thumbnail list of the preview page: one folder's print files (mode 0,
// ".prn" and ".prt", with their ".bmp" previews, made where missing) or its
// images and PDF covers (mode 1). A folder is scanned on the picture readers'
// pool; print files' previews are made and read on all cores at once, the
// scan hands the thumbnails over in order and the items are made here, on
// the GUI thread. Clicks and the context menu's entries leave as signals
// carrying the file path.
class XListWidget : public QListWidget
{
    Q_OBJECT
    Q_PROPERTY(int itemWidth READ itemWidth WRITE setItemWidth)
    Q_PROPERTY(int itemHeight READ itemHeight WRITE setItemHeight)
public:
    explicit XListWidget(QWidget *parent = nullptr);
    ~XListWidget() override;

    // Starts loading a folder; nothing while a load runs or for the folder
    // already shown.
    void loadFolder(const QString &path, int mode);
    // Nobody waits for the load under way any more (the operator picked
    // another folder): it ends at its next picture, band or row, and
    // displayFinished comes as at every end. The folder stays the current
    // one, shown in part.
    void callOffLoad();
    // Whether the last load was called off before its end.
    bool wasCalledOff() const { return m_calledOff; }
    // The current folder again (the mode, sort and search text kept); nothing
    // while a load runs.
    void reloadFolder();
    // Loads a folder in a mode with a search text, also the folder already
    // shown (which is then read again); nothing while a load runs or for an
    // empty path.
    void showFolder(const QString &path, int mode, const QString &search);
    void setPreviewMode(int mode);
    void setSearchText(const QString &text);
    void setHighQualityPreview(bool on) { m_highQuality = on; }
    void setCutActionVisible(bool visible) { m_cutActionVisible = visible; }
    void setDevice(qint64 handle) { m_deviceHandle = handle; }

    int itemWidth() const { return m_itemWidth; }
    int itemHeight() const { return m_itemHeight; }
    void setItemWidth(int itemWidth);
    void setItemHeight(int itemHeight);
    void setPuctureSize(const QSize &size);
    void setPuctureSpace(int value);

    // Adds one thumbnail: reads and scales the picture here.
    void ListAddItem(const QString &filePath);
    void retranslate();
    QSize sizeHint() const override;

    bool isLoading() const { return m_loading; }
    int previewMode() const { return m_previewMode; }
    int sortMode() const { return m_sortMode; }
    QString searchText() const { return m_searchText; }
    QString currentFolder() const { return m_currentFolder; }
    const QStringList &addedPaths() const { return m_addedPaths; }
    QMenu *contextMenu() const { return m_menu; }
    // The menu's state as the next opening would show it (also for tests).
    void updateMenuState();

    // A picture made ready for the list: read and scaled; or, refused as
    // the engine refuses it, a placeholder and why (for the operator).
    struct Thumbnail
    {
        QString path;
        QImage image;
        QString refusal;
    };
    // Reads a picture (format from its content) and scales it into a square
    // of side; an empty image, logged, when that fails. callOff, when given
    // and set, ends the read at its next band or row, with no image.
    static Thumbnail prepare(const QString &path, int side, const std::atomic<bool> *callOff = nullptr);
    // The thumbnail of a picture already read.
    static Thumbnail scaled(const QString &path, const QImage &image, int side);
    // What stands for a refused picture: a crossed square saying why.
    static QImage refusedPlaceholder(int side, const QString &why);
    // The item text of a shown file: its complete base name without
    // "gswin_cover".
    static QString itemText(const QString &shownPath);
    // The file an item stands for: the PRN file of a ".bmp" preview in mode
    // 0, the shown picture itself in mode 1.
    static QString itemFile(const QString &shownPath, int mode);

signals:
    void previewItemClicked(const QString &path);
    void previewItemDoubleClicked(const QString &path);
    void sigActionPrint(const QString &path);
    void sigActionAddSelected(const QStringList &paths);
    void sigActionVerticalCut(const QString &path);
    void sigActionHorizontalCut(const QString &path);
    void displayFinished();

public slots:
    void onActionPrint();
    void onActionDel();
    void onActionPreview();
    void onActionRefresh();
    void onActionAddSelected();
    void onActionDeleteSelected();
    void onActionHorizontalCut();
    void onActionVerticalCut();
    void onActionNameSort();
    void onActionTimeSort();
    void onCustomContextMenu(const QPoint &pos);
    void onDisplayFinished();

private slots:
    void initAction();
    void itemClicked(QListWidgetItem *item);
    void onItemDoubleClicked(QListWidgetItem *item);

private:
    struct ScanJob;
    static void scan(const std::shared_ptr<ScanJob> &job);
    void addThumbnails(const QVector<Thumbnail> &batch);
    void resizeItems(int width, int height);
    void appendThumbnail(const Thumbnail &thumb);
    bool askDelete();
    void deleteFileAndPreview(const QString &file);
    QStringList selectedPaths() const;

    int m_itemWidth = 200;
    int m_itemHeight = 200;
    int m_spacing = 5;
    bool m_highQuality = true;
    QMenu *m_menu = nullptr;
    int m_previewMode = 0;
    int m_sortMode = 0;
    QString m_searchText;
    bool m_cutActionVisible = false;
    bool m_loading = false;
    QAction *m_actionPrint = nullptr;
    QAction *m_actionDel = nullptr;
    QAction *m_actionPreview = nullptr;
    QAction *m_actionRefresh = nullptr;
    QAction *m_actionNameSort = nullptr;
    QAction *m_actionTimeSort = nullptr;
    QAction *m_actionVerticalCut = nullptr;
    QAction *m_actionHorizontalCut = nullptr;
    QAction *m_actionAddSelected = nullptr;
    QAction *m_actionDeleteSelected = nullptr;
    QString m_currentFolder;
    QFutureWatcher<void> *m_watcher = nullptr;
    // Where the previews of a scan are made, one a core.
    QThreadPool *m_previewPool = nullptr;
    PrnToBmpConverter *m_converter = nullptr;
    PDFViewManager *m_pdfManager = nullptr;
    QStringList m_addedPaths;
    qint64 m_deviceHandle = 0;
    // The running scan's stop flag (called off, or the list is going).
    std::shared_ptr<std::atomic<bool>> m_cancel;
    bool m_calledOff = false;
};

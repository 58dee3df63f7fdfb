#pragma once
#include <QListWidget>
#include <QSize>

// The thumbnail list of print files on the preview page. Not built yet: the
// form places it and the window sizes its items; the list itself comes later.
class XListWidget : public QListWidget
{
    Q_OBJECT
public:
    explicit XListWidget(QWidget *parent = nullptr);

    // Placeholders until the list is built: they keep the sizes only.
    void setItemWidth(int width);
    void setItemHeight(int height);
    void setPuctureSize(const QSize &size);
    // Placeholders until the list is built: the folder shown (mode 1 shows
    // the thumbnails of the print files), the cut actions of the menu and
    // the thumbnail quality are only kept.
    void loadFolder(const QString &path, int mode);
    QString folder() const { return m_folder; }
    int folderMode() const { return m_folderMode; }
    void setCutActionVisible(bool visible) { m_cutActionVisible = visible; }
    bool isCutActionVisible() const { return m_cutActionVisible; }
    void setHighQualityPreview(bool on) { m_highQualityPreview = on; }
    bool isHighQualityPreview() const { return m_highQualityPreview; }

signals:
    void previewItemClicked(const QString &path);
    void previewItemDoubleClicked(const QString &path);
    void sigActionPrint(const QString &path);
    void sigActionAddSelected(const QStringList &paths);
    void sigActionVerticalCut(const QString &path);
    void sigActionHorizontalCut(const QString &path);

private:
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    QSize m_pictureSize;
    QString m_folder;
    int m_folderMode = 0;
    bool m_cutActionVisible = false;
    bool m_highQualityPreview = false;
};

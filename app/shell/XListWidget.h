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
};

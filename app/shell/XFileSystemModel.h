#pragma once
#include <QFileSystemModel>
#include <QIcon>

// The drive and folder model of the preview page's first folder tree: the
// file-system model with the drive and folder pictures of the current style.
class XFileSystemModel : public QFileSystemModel
{
    Q_OBJECT
public:
    explicit XFileSystemModel(QObject *parent = nullptr);

    // Takes the pictures of the current user-interface style again.
    void loadStyleSheet();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    int styleNumber() const { return m_style; }

private:
    QIcon m_diskIcon;
    QIcon m_folderIcon;
    int m_style = 0;
};

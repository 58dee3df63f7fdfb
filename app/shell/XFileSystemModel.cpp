/*
 * Replaces the base model's icons with the current style's drive and folder pictures, taken at
 * construction and again when loadStyleSheet is called.
 */
#include "XFileSystemModel.h"

#include "TreeIconStyle.h"

XFileSystemModel::XFileSystemModel(QObject *parent)
    : QFileSystemModel(parent)
{
    loadStyleSheet();
}

void XFileSystemModel::loadStyleSheet()
{
    m_style = TreeIconStyle::currentStyle();
    TreeIconStyle::load(m_style, &m_diskIcon, &m_folderIcon);
}

QVariant XFileSystemModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DecorationRole && index.isValid()) {
        const QFileInfo info = fileInfo(index);
        // A root is a directory too, so it is tested first.
        if (info.isRoot())
            return m_diskIcon;
        if (info.isDir())
            return m_folderIcon;
    }
    return QFileSystemModel::data(index, role);
}

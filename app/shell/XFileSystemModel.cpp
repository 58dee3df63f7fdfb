#include "XFileSystemModel.h"

XFileSystemModel::XFileSystemModel(QObject *parent)
    : QFileSystemModel(parent)
{
}

void XFileSystemModel::loadStyleSheet()
{
}

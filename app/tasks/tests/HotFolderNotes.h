#pragma once
// What the message table says of the print hot folder (or the one named), oldest first.
#include <QAbstractItemModel>
#include <QStringList>
#include <QTableView>
#include <QWidget>

inline QStringList hotFolderNotes(const QWidget &window, const QString &folder = "Print hot folder")
{
    QAbstractItemModel *messages = window.findChild<QTableView *>("tableView_log")->model();
    QStringList notes;
    for (int row = 0; row < messages->rowCount(); ++row)
        if (messages->index(row, 1).data().toString() == folder)
            notes.prepend(messages->index(row, 3).data().toString());
    return notes;
}

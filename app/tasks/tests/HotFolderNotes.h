#pragma once
// What the message table says of the print hot folder, oldest first.
#include <QAbstractItemModel>
#include <QStringList>
#include <QTableView>
#include <QWidget>

inline QStringList hotFolderNotes(const QWidget &window)
{
    QAbstractItemModel *messages = window.findChild<QTableView *>("tableView_log")->model();
    QStringList notes;
    for (int row = 0; row < messages->rowCount(); ++row)
        if (messages->index(row, 1).data().toString() == "Print hot folder")
            notes.prepend(messages->index(row, 3).data().toString());
    return notes;
}

/*
 * Asks for file paths through one function, ask(), which either opens the Qt dialog for the kind
 * of request or calls a replacement installed with setAnswer(). The three public methods pack
 * their arguments into a Request and unpack the list that comes back. The replacement is shared by
 * the whole program and stays until it is set again.
 */
#include "FileChooser.h"

#include <QFileDialog>

namespace {

FileChooser::Answer &answer()
{
    static FileChooser::Answer a;
    return a;
}

} // namespace

void FileChooser::setAnswer(Answer a)
{
    answer() = std::move(a);
}

QStringList FileChooser::ask(QWidget *parent, const Request &r)
{
    // The replacement gets the request but not the parent widget.
    if (answer())
        return answer()(r);
    switch (r.kind) {
    case OpenFile: {
        const QString path = QFileDialog::getOpenFileName(parent, r.caption, r.directory, r.filter);
        // A cancelled dialog gives an empty path; it becomes an empty list, so that cancelling
        // looks the same for each kind.
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    case OpenFiles: return QFileDialog::getOpenFileNames(parent, r.caption, r.directory, r.filter);
    case SaveFile: {
        const QString path = QFileDialog::getSaveFileName(parent, r.caption, r.directory, r.filter);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
    }
    return {};
}

QString FileChooser::openFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    // value(0) gives an empty string for an empty list, where at(0) would be out of range.
    return ask(parent, {OpenFile, caption, directory, filter}).value(0);
}

QStringList FileChooser::openFiles(QWidget *parent, const QString &caption, const QString &directory,
                                   const QString &filter)
{
    return ask(parent, {OpenFiles, caption, directory, filter});
}

QString FileChooser::saveFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter)
{
    return ask(parent, {SaveFile, caption, directory, filter}).value(0);
}

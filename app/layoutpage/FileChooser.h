#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// Where the layout page asks the operator for files: the standard file
// dialogs, or an answer that a test puts in their place.
class FileChooser
{
public:
    enum Kind { OpenFile, OpenFiles, SaveFile };
    struct Request
    {
        Kind kind = OpenFile;
        QString caption;
        QString directory;
        QString filter;
    };
    // The chosen paths; empty when the operator cancelled.
    using Answer = std::function<QStringList(const Request &)>;

    static QString openFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter);
    static QStringList openFiles(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter);
    static QString saveFile(QWidget *parent, const QString &caption, const QString &directory, const QString &filter);

    // An answer in place of the dialogs; an empty one brings the dialogs back.
    static void setAnswer(Answer answer);

private:
    static QStringList ask(QWidget *parent, const Request &request);
};

#pragma once
#include <QFile>
#include <QString>

// A new file in a folder others write to as well ("temp" holds peers'
// uploads): made under the first free name "<stem><suffix>",
// "<stem>_1<suffix>", ... "<stem>_<maxNumber><suffix>", exclusively, so a name
// someone takes in between, or a link, is passed over and no file is ever
// replaced.
class NumberedFile
{
public:
    enum Outcome { Created, AllTaken, Failed };

    // Opens file write-only (plus extra) under that name. Failed: the folder
    // refused a new file (file->fileName() and file->errorString() say which
    // and why).
    static Outcome create(QFile *file, const QString &stem, const QString &suffix, int maxNumber,
                          QIODevice::OpenMode extra = QIODevice::NotOpen);
    // "<stem><suffix>" for 0, "<stem>_<n><suffix>" for any other n.
    static QString name(const QString &stem, int n, const QString &suffix);
    // Something is there under path: a file, a folder or a link, dangling or not.
    static bool isTaken(const QString &path);
};

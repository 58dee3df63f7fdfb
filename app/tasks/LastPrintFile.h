#pragma once
#include "TlPrintTask.h"

#include <QString>

// "System/LPI.ini", group LAST_FILE: what the device library notes of the
// print it runs, so that a print cut by a power loss can be resumed. Written
// by the library, only read here. Numbers that are not numbers make the
// whole record unusable: a resume must not start from a guessed page.
struct LastPrintFile
{
    QString path;       // strLastFilePath
    int printEnd = 0;   // bPrintEnd: non-zero while a print has not come to its end
    int copies = 0;     // nRePrintCopys
    int xPages = 0;     // nXPrintNum
    int yPages = 0;     // nYPrintNum
    int doneNum = 0;    // nPrintDoneNum
    int passNum = 0;    // nPassNum

    static QString filePath(const QString &programDir);

    enum Status { Read, Missing, Invalid };
    // Missing: no file. Invalid: a number key holds text (error names it).
    static Status read(const QString &iniPath, LastPrintFile *out, QString *error);

    // A resume is offered for a path and an unfinished print only.
    bool offersResume() const { return !path.isEmpty() && printEnd != 0; }
    // The note is of the print of file and says it did not come to its end.
    // Paths as the board and the task name them: either separator, any case.
    bool leftUnfinished(const QString &file) const;
    // The note as it stands in programDir names file's print unfinished.
    static bool printLeftUnfinished(const QString &programDir, const QString &file);
    // The resume data into a task made for the file: copies, pages and the
    // pass and page to continue from.
    void applyTo(TL_PRINT_TASK &task) const;
};

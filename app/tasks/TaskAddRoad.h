#pragma once
#include "PrintFileCheck.h"
#include "RemotePrintParams.h"
#include "TlPrintTask.h"

#include <QString>
#include <QStringList>

#include <functional>

class PrintTaskManager;
class TaskConfigManager;

// The road from a print file to a task in the task list: the preview next to
// the file, the task record with what was asked for it (marked as the
// program's own, the remote print parameters, the resume data of a print cut
// by a power loss), and the list. The task is in the list before anyone
// shows it, and a file that does not make a whole task leaves nothing behind.
class TaskAddRoad
{
public:
    // One-shot requests for the file being added.
    struct Requests
    {
        bool markMemory = false;     // a hot-folder or received file: removed after printing
        bool markMemoryLate = false; // the same, asked by a memory-file event
        bool applyRemote = false;    // take the remote print parameters
        bool resume = false;         // take the resume data of "System/LPI.ini"
    };

    enum class Outcome {
        Added,
        NoFile,         // empty path, missing or not a regular file
        NotPrintFile,   // another suffix: for the RIP
        CreationFailed, // the header or the configuration could not be read
        Unprintable,    // the file cannot print as it is (Result::fault)
        ResumeRefused,  // resume asked, but no unfinished print noted or the note unreadable
        ParamsRefused,  // a remote parameter out of type or range
        ListFull,
    };
    struct Result
    {
        Outcome outcome = Outcome::NoFile;
        TL_PRINT_TASK_EA task{};
        PrintFileCheck::Fault fault = PrintFileCheck::None;
        QString message; // what went wrong, for the log and the operator
    };

    using PreviewMaker = std::function<void(const QString &path)>;

    TaskAddRoad(TaskConfigManager &config, PrintTaskManager &tasks, const QString &programDir);

    // Makes the "<file>.bmp" preview when it is missing (a no-op by default).
    void setPreviewMaker(PreviewMaker maker) { m_preview = std::move(maker); }

    Result add(const QString &path, const Requests &requests, const RemotePrintParams::Map &params = {});

    // "prn" or "prt", small letters: the files the road takes itself.
    static bool isPrintFile(const QString &path);
    // A path handed over by another program: the canonical path of an
    // existing regular file inside one of the roots (links resolved), or
    // empty with the reason.
    static QString confinedPath(const QString &path, const QStringList &roots, QString *why);
    // What a path of the record's hot folders names: the print hot folder's
    // file, whose folder is watched, or the image hot folder.
    enum class HotPath { File, Folder };
    // A path of the record's hot folders, written on Windows, as a path
    // here; empty when it names nothing here. A drive ("d:S.prn", "d:\", the
    // record's defaults), a drive's root ("\hot") or a share ("\\nas\hot")
    // is none. A relative path names a folder below the program folder,
    // where the PC started from its shortcut found it, never below the
    // working directory; '\' separates like '/', the parts that exist are
    // matched without regard to letter case, and one that climbs out of the
    // program folder, or names the program folder itself, is none.
    static QString hotFolderPath(const QString &recordPath, const QString &programDir, HotPath kind);
    // The folders the record's print hot folder (the folder of its file path)
    // and image hot folder add to those roots.
    static QStringList hotFolderRoots(const QString &printFilePath, const QString &imageFolder,
                                      const QString &programDir);

private:
    TaskConfigManager &m_config;
    PrintTaskManager &m_tasks;
    QString m_programDir;
    PreviewMaker m_preview;
};

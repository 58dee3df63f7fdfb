#pragma once
#include <QJsonObject>
#include <QString>

#include <functional>

// The end of a RIP job that a remote command started: the picture the job
// no longer needs goes, the PRN file becomes a print task, and the command
// gets its one answer, on the channel that asked. Each command's flavour is
// one kind. An answer says "ret" true only when the job did what it was for,
// and carries as "uuid" only the id of a task this job made.
class RipCompletion
{
public:
    enum Kind {
        ServerPicture = 1, // WebSocket server, "add_picture_file"
        ServerUpload,      // WebSocket server, "upload_file"
        ClientPicture,     // WebSocket client, "add_picture_file"
        ClientDownload,    // WebSocket client, "add_network_picture_file"
        SerialPicture,     // serial line, "add_picture_file"
        SerialDownload,    // serial line, "add_network_picture_file"
    };

    struct Steps
    {
        // Adds the PRN file as a task; the id of the task it made, else empty.
        std::function<QString(const QString &prnPath)> addTask;
        // Removes a picture the job was given to keep no longer; false when it stays.
        std::function<bool(const QString &path)> removeFile;
    };

    // The command the kind answers.
    static QString command(Kind kind);
    // The WebSocket server's RIP reports stop with the job.
    static bool stopsRipReports(Kind kind);

    // The job ended (or never started: result false): removes picture (when
    // not empty: a picture this program stored for the job), makes the task
    // and returns the answer's "data".
    static QJsonObject finish(Kind kind, bool result, int mode, const QString &prnPath, const QString &picture,
                              const Steps &steps);
};

#pragma once
#include <QHash>
#include <QString>
#include <QStringList>

// Which command names each JSON channel knows, and the numbers the
// WebSocket-client dispatcher selects its handlers by. Built once, read only.
class RemoteCommandTable
{
public:
    struct Entry
    {
        const char *name;
        int id;
    };
    static constexpr int kIdCount = 34;
    static const Entry kIds[kIdCount];

    // Number of a WebSocket-client command, 0 for a name not in the table
    // (names are compared exactly).
    static int id(const QString &name);

    // Names the WebSocket server hands to the main window ("get_error_info"
    // and "set_error_info_value" it answers itself).
    static const QStringList &webSocketServerCommands();
    // The serial line: the numbered names and five of its own.
    static const QStringList &serialCommands();
    // UDP JSON datagrams.
    static const QStringList &udpJsonCommands();
};

// The process-wide name-to-number map of the WebSocket-client commands.
const QHash<QString, int> &remoteCommandIds();

/*
 * Holds the fixed command names of the JSON channels and answers lookups in them. The numbered
 * table feeds two results: a hash from name to number, and the serial list, which is that table
 * followed by the serial line's own names. The WebSocket server's list and the UDP list are
 * written out separately, so a new numbered name does not reach them by itself. The hash and the
 * lists are built on first use and then handed out by const reference.
 */
#include "RemoteCommandTable.h"

// Keep the row count equal to kIdCount: a missing row still compiles and leaves an entry with a
// null name and number 0. No row may use 0, because id() returns it for an unknown name.
const RemoteCommandTable::Entry RemoteCommandTable::kIds[kIdCount] = {
    {"motor_x_left", 1},     {"motor_x_right", 2},
    {"motor_y_front", 3},    {"motor_y_back", 4},
    {"motor_z_up", 5},       {"motor_z_down", 6},
    {"motor_u_front", 7},    {"motor_u_back", 8},
    {"motor_x_reset", 9},    {"motor_y_reset", 10},
    {"motor_z_reset", 11},   {"clean", 12},
    {"flash", 13},           {"device_state", 14},
    {"connect_state", 15},   {"motor_x_pos", 16},
    {"motor_y_pos", 17},     {"motor_z_pos", 18},
    {"set_motor", 19},       {"task_clean", 20},
    {"print_info", 21},      {"rip_info", 22},
    {"add_picture_file", 23}, {"add_network_picture_file", 24},
    {"add_print_file", 25},  {"print_start", 26},
    {"print_pause", 27},     {"print_cancel", 28},
    {"handle_dialog", 29},   {"set_print_parameters", 30},
    {"clean_print_parameters", 31}, {"get_boardid", 32},
    {"shotdown", 100},       {"reboot", 101},
};

namespace {

const char *const kWebSocketServerNames[] = {
    "motor_x_left", "motor_x_right", "motor_y_front", "motor_y_back", "motor_z_up", "motor_z_down",
    "motor_u_front", "motor_u_back", "motor_x_reset", "motor_y_reset", "motor_z_reset", "motor_x_pos",
    "motor_y_pos", "clean", "connect_state", "device_state", "handle_dialog", "set_motor", "get_motor",
    "task_clear", "upload_file", "add_picture_file", "add_print_file", "print_start", "print_pause",
    "print_resume", "print_cancel", "report_rip_progress", "report_print_progress", "get_boardid",
    "get_mac_address", "shotdown", "reboot"};
static_assert(sizeof kWebSocketServerNames / sizeof kWebSocketServerNames[0] == 33,
              "the WebSocket server knows 33 names besides its own two");

const char *const kSerialOwnNames[] = {"get_version", "get_taskcount", "restart_app", "exit_app",
                                       "get_printprogress"};
static_assert(sizeof kSerialOwnNames / sizeof kSerialOwnNames[0] == 5, "the serial line adds five names");

// N is deduced from the array, so the list follows the array's length without a separate count.
template <std::size_t N>
QStringList toList(const char *const (&names)[N])
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromLatin1(name);
    return list;
}

} // namespace

const QHash<QString, int> &remoteCommandIds()
{
    static const QHash<QString, int> ids = [] {
        QHash<QString, int> map;
        // insert() replaces an existing key, so of two rows with the same name the later number
        // would win.
        for (const RemoteCommandTable::Entry &e : RemoteCommandTable::kIds)
            map.insert(QString::fromLatin1(e.name), e.id);
        return map;
    }();
    return ids;
}

int RemoteCommandTable::id(const QString &name)
{
    return remoteCommandIds().value(name, 0);
}

const QStringList &RemoteCommandTable::webSocketServerCommands()
{
    static const QStringList names = toList(kWebSocketServerNames);
    return names;
}

const QStringList &RemoteCommandTable::serialCommands()
{
    static const QStringList names = [] {
        QStringList list;
        for (const Entry &e : kIds)
            list << QString::fromLatin1(e.name);
        // The numbered names come first, then the serial line's own: 34 + 5 = 39 entries.
        return list + toList(kSerialOwnNames);
    }();
    return names;
}

const QStringList &RemoteCommandTable::udpJsonCommands()
{
    static const QStringList names{QStringLiteral("motor_x_left")};
    return names;
}

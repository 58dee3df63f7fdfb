// The JSON message of the remote channels and the command tables.
#include "RemoteCommandTable.h"
#include "RemoteMessage.h"

#include <QJsonArray>

#include <gtest/gtest.h>

// Pins what the remote channels agree on with their peers: command names and numbers, the command
// list of each channel, and the exact JSON text written. The command tables are compared both as a
// whole and by sample rows, so a change to a name or number shows up here. The message tests then
// follow the path of a received text: parse yields an object or an error, and command, data and
// the heartbeat check read from that object, giving empty results where a member is missing or of
// the wrong type.
TEST(RemoteCommandTableTest, NumbersAreTheDocumentedOnes)
{
    // The table as documented for the WebSocket-client dispatcher.
    const QHash<QString, int> expected{
        {"motor_x_left", 1},   {"motor_x_right", 2},  {"motor_y_front", 3},  {"motor_y_back", 4},
        {"motor_z_up", 5},     {"motor_z_down", 6},   {"motor_u_front", 7},  {"motor_u_back", 8},
        {"motor_x_reset", 9},  {"motor_y_reset", 10}, {"motor_z_reset", 11}, {"clean", 12},
        {"flash", 13},         {"device_state", 14},  {"connect_state", 15}, {"motor_x_pos", 16},
        {"motor_y_pos", 17},   {"motor_z_pos", 18},   {"set_motor", 19},     {"task_clean", 20},
        {"print_info", 21},    {"rip_info", 22},      {"add_picture_file", 23}, {"add_network_picture_file", 24},
        {"add_print_file", 25}, {"print_start", 26},  {"print_pause", 27},   {"print_cancel", 28},
        {"handle_dialog", 29}, {"set_print_parameters", 30}, {"clean_print_parameters", 31},
        {"get_boardid", 32},   {"shotdown", 100},     {"reboot", 101}};
    // Comparing the whole hash makes an added, dropped or renumbered command fail, not just a
    // wrong lookup.
    EXPECT_EQ(remoteCommandIds(), expected);
    // The numbers jump from 32 to 100; this loop names the number that has strayed into the gap.
    for (int id = 33; id < 100; ++id)
        EXPECT_FALSE(remoteCommandIds().values().contains(id)) << id;
}

TEST(RemoteCommandTableTest, NamesAreExactAndEachChannelKnowsItsOwn)
{
    struct Row
    {
        const char *name;
        // 0 means the name has no number, which doesn't make it unknown: task_clear has none, yet
        // the WebSocket server takes it.
        int id;
        bool webSocketServer;
        bool serial;
    };
    // Number and channel are independent, and the rows cover the combinations: task_clean has
    // number 20 but is missing from the server's list, while get_version has no number and is on
    // the serial line alone.
    const Row rows[] = {
        {"motor_x_reset", 9, true, true},
        {"MOTOR_X_LEFT", 0, false, false}, // letter case matters everywhere
        {"task_clean", 20, false, true},
        {"task_clear", 0, true, false},
        {"get_motor", 0, true, false},
        {"upload_file", 0, true, false},
        {"flash", 13, false, true},
        {"get_version", 0, false, true},
        {"get_printprogress", 0, false, true},
        {"get_error_info", 0, false, false}, // the server answers it itself
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        const QString name = QString::fromLatin1(r.name);
        EXPECT_EQ(RemoteCommandTable::id(name), r.id);
        EXPECT_EQ(RemoteCommandTable::webSocketServerCommands().contains(name), r.webSocketServer);
        EXPECT_EQ(RemoteCommandTable::serialCommands().contains(name), r.serial);
    }
    // The rows above are samples, so the sizes catch a command added to or dropped from a list
    // that no row names.
    EXPECT_EQ(RemoteCommandTable::webSocketServerCommands().size(), 33);
    EXPECT_EQ(RemoteCommandTable::serialCommands().size(), 39);
    EXPECT_EQ(RemoteCommandTable::udpJsonCommands(), QStringList{"motor_x_left"});
}

TEST(RemoteMessageTest, WrittenTextIsIndentedWithMembersInKeyOrder)
{
    // The members are given as uuid, ret, message, but QJsonObject keeps its keys sorted, so the
    // text starts with message.
    const QJsonObject reply = RemoteMessage::reply(
        "add_print_file", {{"uuid", "20240101120000123"}, {"ret", true}, {"message", "The task has been added."}});
    // Pinned: four blanks per level, a blank after each colon, keys sorted,
    // a line end after the last brace.
    const char *expected = "{\n"
                           "    \"command\": \"add_print_file\",\n"
                           "    \"data\": {\n"
                           "        \"message\": \"The task has been added.\",\n"
                           "        \"ret\": true,\n"
                           "        \"uuid\": \"20240101120000123\"\n"
                           "    }\n"
                           "}\n";
    // Compared as std::string, so that a failure prints both texts readably.
    EXPECT_EQ(RemoteMessage::toText(reply).toStdString(), expected);
    EXPECT_EQ(RemoteMessage::heartbeatText().toStdString(), "{\n    \"method\": \"heartbeat\"\n}\n");
}

TEST(RemoteMessageTest, OnlyObjectsAreMessages)
{
    struct Row
    {
        const char *what;
        QByteArray text;
        // NotObject means the text parsed but its top level is something other than an object;
        // text that doesn't parse, including empty text, is NotJson.
        RemoteMessage::Error error;
    };
    const Row rows[] = {
        {"object", "{\"command\":\"clean\"}", RemoteMessage::Error::None},
        {"array", "[1,2]", RemoteMessage::Error::NotObject},
        {"number (the parser takes only arrays and objects)", "12", RemoteMessage::Error::NotJson},
        {"not JSON", "clean", RemoteMessage::Error::NotJson},
        {"cut off", "{\"command\":\"cle", RemoteMessage::Error::NotJson},
        {"empty", "", RemoteMessage::Error::NotJson},
        {"bytes that are no UTF-8", "{\"command\":\"\xff\xfe\"", RemoteMessage::Error::NotJson},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(RemoteMessage::parse(r.text).error, r.error);
    }
}

TEST(RemoteMessageTest, DataReadsAsAnEmptyObjectWhenMissingOrNoObject)
{
    // Runs parse and data in a row, as for a received text.
    const auto data = [](const char *text) { return RemoteMessage::data(RemoteMessage::parse(text).object); };
    EXPECT_TRUE(data("{\"command\":\"clean\"}").isEmpty());
    // An array under "data" counts as no data, so code reading parameters gets defaults instead of
    // having to check the type first.
    EXPECT_TRUE(data("{\"command\":\"clean\",\"data\":[1]}").isEmpty());
    EXPECT_EQ(data("{\"command\":\"clean\",\"data\":{\"a\":1}}").value("a").toInt(), 1);
    // A number is not turned into the text "5"; the command reads as empty.
    EXPECT_EQ(RemoteMessage::command(RemoteMessage::parse("{\"command\":5}").object), QString());
    // The "action" member alone decides, even when a command is present, and its letter case must
    // match.
    EXPECT_TRUE(RemoteMessage::isHeartbeatAnswer(RemoteMessage::parse("{\"action\":\"heartbeatok\",\"command\":\"clean\"}").object));
    EXPECT_FALSE(RemoteMessage::isHeartbeatAnswer(RemoteMessage::parse("{\"action\":\"HEARTBEATOK\"}").object));
}

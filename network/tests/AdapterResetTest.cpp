/*
 * Checks how a network adapter's IPv4 settings are listed, changed with ip and dhclient, and put
 * back when a command fails. Tests of a change use a RecordingRunner instead of real commands: it
 * notes commands and reads in order, answers with chosen exit codes, and switches from a before to
 * an after picture of the adapter once a first command has run. applyWith installs it process-wide
 * with a clock and a route scan, then clears all three; some tests hand them to AdapterChange
 * directly. The netlink tests build raw kernel messages for KernelRouteScan, and the ProcessRunner
 * tests start real programs.
 */
#include "AdapterChange.h"
#include "AdapterCommands.h"
#include "AdapterList.h"
#include "AdapterReset.h"
#include "AdapterSnapshot.h"
#include "AdapterTestSupport.h"
#include "KernelRouteScan.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <linux/rtnetlink.h>
#include <net/if.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

using trelvo::test::TempDir;
using Command = AdapterCommands::Command;

namespace {

// How the adapter's settings are read: as "ip" prints them for programs, in
// numbers; then the routes with each of its addresses as source.
const Command kShowAddresses{"ip", "-N", "-4", "-json", "address", "show", "dev", "lo"};
// Asks for all routing tables, not only main, because an adapter's routes also sit in table local
// and in numbered tables, and the tests expect those to be compared or given back too.
// RecordingRunner answers this read only when the words match exactly, so a change to the words
// the code under test uses has to be made here as well.
const Command kShowRoutes{"ip", "-N", "-4", "-json", "-details", "route", "show", "table", "all", "dev", "lo"};
// The source address is the last of eleven words, at index 10. RecordingRunner depends on that
// position: it takes word 10 out of a read it gets, builds this command from it again and compares
// the two, so that one answer serves whatever source address is asked for.
Command showRoutesFrom(const std::string &source)
{
    return {"ip", "-N", "-4", "-json", "-details", "route", "show", "table", "all", "src", source};
}

// What "ip -N" (iproute2 6.1) shows of the loopback of a machine: its own
// address, and the routes the kernel made for it.
const char kLoopbackAddress[] =
    R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"mtu":65536,"qdisc":"noqueue",)"
    R"("operstate":"UNKNOWN","group":"0","txqlen":1000,"addr_info":[{"family":"inet","local":"127.0.0.1",)"
    R"("prefixlen":8,"scope":"254","label":"lo","valid_life_time":4294967295,"preferred_life_time":4294967295}]}])";
const char kLoopbackRoutes[] =
    R"([{"type":"2","dst":"127.0.0.0/8","table":"255","protocol":"2","scope":"254",)"
    R"("prefsrc":"127.0.0.1","flags":[]},{"type":"2","dst":"127.0.0.1","table":"255",)"
    R"("protocol":"2","scope":"254","prefsrc":"127.0.0.1","flags":[]},{"type":"3",)"
    R"("dst":"127.255.255.255","table":"255","protocol":"2","scope":"253",)"
    R"("prefsrc":"127.0.0.1","flags":[]}])";

// The loopback holding two addresses of its own instead.
const char kTwoAddresses[] =
    R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"mtu":65536,"qdisc":"noqueue",)"
    R"("operstate":"UNKNOWN","group":"0","txqlen":1000,"addr_info":[{"family":"inet","local":"10.1.0.5",)"
    R"("prefixlen":24,"broadcast":"10.1.0.255","scope":"0","label":"lo","valid_life_time":4294967295,)"
    R"("preferred_life_time":4294967295},{"family":"inet","local":"10.2.0.5","prefixlen":24,)"
    R"("broadcast":"10.2.0.255","scope":"0","label":"lo","valid_life_time":4294967295,)"
    R"("preferred_life_time":4294967295}]}])";

// Records the commands and their time limits and answers each with exitOf
// (every command succeeds by default); the DHCP client may be missing. What
// the adapter holds is shown as "ip" shows it: by default the loopback's
// address alone, and no route of another adapter from it, and holders the
// adapters holding an address the change sets (none); the kernel's route
// dump shows the routes in scanned. Once a command has changed the
// adapter, "ip" shows what addressesAfter and routesAfter say, and the dump
// what scannedAfter holds, when set; readExitAfter fails the reads then.
class RecordingRunner : public CommandRunner
{
public:
    // A command is noted in two lists: commands holds only what changes the adapter, sequence
    // mixes these with the reads so that a test can check what came before what. The entry in
    // commands also acts as the switch to the after picture, since captureWithin and scan look at
    // whether that list is empty.
    int run(const std::vector<std::string> &argv) override
    {
        commands.push_back(argv);
        sequence.push_back(argv);
        // A function in exitOf takes precedence over exitCode; when exitOf is empty, exitCode
        // answers for all commands alike. The command has been recorded by then, so one that fails
        // still counts as having changed the adapter and still turns the reads to their after
        // values.
        return exitOf ? exitOf(argv) : exitCode;
    }
    // Notes the limit and leaves the rest to run. A command started through run directly would add
    // to commands but not to limits, so a test that finds both lists equally long knows that its
    // commands were all started with a time limit.
    int runWithin(const std::vector<std::string> &argv, int limitMs) override
    {
        limits.push_back(limitMs);
        return run(argv);
    }
    // Reads go to sequence and readLimits but not to commands. This keeps a read from switching
    // the adapter to its after picture, and lets a test that expects no change simply check that
    // commands is empty while the reads still happened.
    int captureWithin(const std::vector<std::string> &argv, int limitMs, std::string &output) override
    {
        sequence.push_back(argv);
        readLimits.push_back(limitMs);
        // Worked out afresh at each read from the commands recorded so far. A test that clears
        // commands between two changes thereby gets the before picture again for the second one,
        // even with the after values still set.
        const bool changed = !commands.empty();
        if (argv == showAddresses)
            output = changed && addressesAfter ? *addressesAfter : addresses;
        else if (argv == showRoutes)
            output = changed && routesAfter ? *routesAfter : routes;
        else if (argv.size() == 8 && argv == AdapterSnapshot::showHolders(argv[7].substr(0, argv[7].find('/'))))
            output = holders;
        else
            output = argv.size() == 11 && argv == showRoutesFrom(argv[10]) ? routesFrom : std::string();
        // The output has been filled in even when the exit code tells of a failure. A test that
        // sets only readExit or readExitAfter thus offers a perfectly readable text with a failed
        // exit, and what it checks rests on the exit code being heeded.
        return changed && readExitAfter ? *readExitAfter : readExit;
    }
    // The scan a change reads the kernel's routes by.
    KernelRouteScan::Scan scan()
    {
        // Holds a pointer to this runner, so the returned function must not be called after the
        // runner is gone; applyWith takes it out of use before returning. Inside it, routes is the
        // parameter to fill and hides the member of the same name, which holds the text of "ip".
        return [this](const std::string &interfaceName, std::vector<KernelRouteScan::Route> &routes) {
            // The scan is no command line, but it is noted as one with the made-up program name
            // "scan". Tests can so check its place between the reads of "ip", for example third,
            // as {"scan", "lo"}.
            sequence.push_back({"scan", interfaceName});
            // Filled in before scanWorks is returned, so a scan that reports failure still leaves
            // routes behind. The code under test has to go by the returned value and not by
            // whether routes arrived.
            routes = !commands.empty() && scannedAfter ? *scannedAfter : scanned;
            return scanWorks;
        };
    }
    // Every program asked for counts as installed except dhclient, whose presence follows
    // dhclientInstalled. A case without the DHCP client thus differs from one with it in this
    // single answer.
    bool hasProgram(const std::string &name) override { return name != "dhclient" || dhclientInstalled; }
    std::vector<Command> commands; // the commands that change the adapter
    std::vector<Command> sequence; // those and the reads, in order
    // One entry for a call of runWithin, in step with commands as long as run is not called
    // directly; readLimits does the same for captureWithin. The scan adds to neither, since it is
    // given no limit that the runner sees.
    std::vector<int> limits;
    std::vector<int> readLimits;
    int exitCode = 0;
    std::function<int(const Command &)> exitOf;
    bool dhclientInstalled = true;
    // The two reads the runner recognises as those of the adapter under test. They name "lo"
    // unless a test replaces them, which it must do for an adapter of another name, or the reads
    // would be answered with an empty string.
    Command showAddresses = kShowAddresses;
    Command showRoutes = kShowRoutes;
    std::string addresses = kLoopbackAddress;
    std::string routes = kLoopbackRoutes;
    std::string routesFrom = "[]";
    std::string holders = "[]";
    // Left unset, these mean that the adapter looks the same after the commands as before, which
    // amounts to a put back that worked. An empty JSON list is something else: it says that
    // nothing of the kind is there any more.
    std::optional<std::string> addressesAfter, routesAfter;
    int readExit = 0;
    std::optional<int> readExitAfter;
    std::vector<KernelRouteScan::Route> scanned;
    std::optional<std::vector<KernelRouteScan::Route>> scannedAfter;
    bool scanWorks = true;

    // What "ip" and the kernel's route dump show of the adapter.
    void show(const std::string &addressesShown, const std::string &routesShown,
              const std::vector<KernelRouteScan::Route> &routesScanned = {})
    {
        // Replaces all three parts of the before picture at once. Leaving out the third argument
        // empties scanned rather than keeping an earlier value. The after values are not touched
        // and have to be set separately.
        addresses = addressesShown;
        routes = routesShown;
        scanned = routesScanned;
    }
};

// A clock that stands still, or moves on by step at each reading.
AdapterChange::Clock clockMovingBy(std::chrono::seconds step)
{
    // The time lives behind a shared pointer because a std::function copies the lambda it holds:
    // with the time inside the lambda, each copy would run on its own, while this way all copies
    // of one clock advance together. It starts at the zero point of steady_clock, as only
    // differences between readings matter.
    auto now = std::make_shared<std::chrono::steady_clock::time_point>();
    return [now, step] {
        // Gives the time before moving on, so the first reading is the starting point itself. With
        // a step of 100 seconds the readings are 0, 100 and 200 seconds after it, and with a step
        // of 0 they are all equal.
        const auto reading = *now;
        *now += step;
        return reading;
    };
}

// Applies the record with runner in the real runner's place, by a clock
// that stands still unless clock says otherwise.
bool applyWith(RecordingRunner &runner, const MacAdapterInfo &change, AdapterFailure &failure,
               AdapterChange::Clock clock = clockMovingBy(std::chrono::seconds(0)))
{
    // The runner, clock and scan are process-wide, so they are set just before the call. The
    // default clock is made anew for each call that leaves the argument out, as C++ evaluates
    // default arguments at the call; one test's time cannot run on into the next.
    adapterreset::setCommandRunner(&runner);
    adapterreset::setClock(clock);
    adapterreset::setRouteScan(runner.scan());
    const bool ok = adapterreset::applySettingsWithFailure(change, &failure);
    // Cleared before the caller's runner can go out of scope: the first setting is a pointer to
    // it, and the scan holds another inside its function. Left in place, either would point to a
    // destroyed object when a later test applies a change.
    adapterreset::setCommandRunner(nullptr);
    adapterreset::setClock({});
    adapterreset::setRouteScan({});
    return ok;
}

// Exit code 2 for the commands listed, 0 for the others.
std::function<int(const Command &)> failing(std::vector<Command> which, int code = 2)
{
    // Keeps its own copy of the list, so the function stays usable after the caller's commands are
    // gone. A command fails only when all its words equal a listed one; failing the route that is
    // added does not fail the one that takes it away. A code of -1 plays a program that did not
    // finish.
    return [which, code](const Command &c) {
        return std::find(which.begin(), which.end(), c) != which.end() ? code : 0;
    };
}

// Objects "ip -json" shows, as the array it shows them in.
std::string jsonArray(const std::vector<std::string> &objects)
{
    // Opens the bracket in front of the first entry and puts a comma in front of the later ones.
    // An entry may itself be several objects with commas between them, as the strings of the
    // kernel's routes further down are, since the text is only joined and not looked into.
    std::string json;
    for (const std::string &one : objects)
        json += (json.empty() ? "[" : ",") + one;
    return json.empty() ? std::string("[]") : json + "]";
}

} // namespace

TEST(AdapterCommands, StaticAndDhcp)
{
    std::vector<Command> cmds;
    // The name in the record and the name passed beside it differ on purpose: the commands must
    // carry "Ethernet", the second one, and not the record's "eth0".
    ASSERT_TRUE(AdapterCommands::build(record("eth0", "192.168.0.10", "255.255.255.0", "192.168.0.1", 0),
                                       "Ethernet", cmds));
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0], (Command{"ip", "-4", "address", "flush", "dev", "Ethernet"}));
    EXPECT_EQ(cmds[1], (Command{"ip", "-4", "address", "add", "192.168.0.10/24", "dev", "Ethernet"}));
    EXPECT_EQ(cmds[2], (Command{"ip", "-4", "route", "append", "default", "via", "192.168.0.1", "dev", "Ethernet",
                                "metric", "1"}));

    // DHCP ignores the address fields, even hostile ones.
    ASSERT_TRUE(AdapterCommands::build(record("eth0", "x\"; reboot", "", "", 1), "eth0", cmds));
    // The vector still holds the three commands of the call before. Expecting exactly these two
    // shows that build replaces what it is given instead of adding to it.
    EXPECT_EQ(cmds, (std::vector<Command>{{"ip", "-4", "address", "flush", "dev", "eth0"},
                                          {"dhclient", "-4", "-1", "eth0"}}));

    // A gateway at the far end of a small subnet is still on the link.
    ASSERT_TRUE(AdapterCommands::build(record("eth0", "192.168.50.7", "255.255.255.128", "192.168.50.126", 0), "eth0",
                                       cmds));
    EXPECT_EQ(cmds.back()[6], "192.168.50.126");

    // No gateway (empty or 0.0.0.0): no route change.
    for (const char *gw : {"", "0.0.0.0"}) {
        ASSERT_TRUE(AdapterCommands::build(record("eth0", "10.0.0.2", "255.0.0.0", gw, 0), "eth0", cmds));
        ASSERT_EQ(cmds.size(), 2u) << gw;
        EXPECT_EQ(cmds[1][4], "10.0.0.2/8");
    }
}

// Each row must be refused with nothing to run and with a reason given. The address, mask and
// gateway have to be plain dotted numbers that fit together, and the adapter name has to be one
// the kernel could hold: "-eth0" would be read as an option by a program, "../eth0" would lead out
// of a folder, and Linux allows at most 15 characters.
TEST(AdapterCommands, HostileFieldsAreRefused)
{
    struct Case
    {
        const char *name, *ip, *mask, *gw;
    } cases[] = {
        {"eth0", "192.168.0.10; rm -rf /", "255.255.255.0", ""},
        {"eth0", "256.1.1.1", "255.255.255.0", ""},
        {"eth0", "1.2.3", "255.255.255.0", ""},
        {"eth0", "01.2.3.4", "255.255.255.0", ""},
        {"eth0", "1.2.3.4 ", "255.255.255.0", ""},
        {"eth0", "", "255.255.255.0", ""},
        {"eth0", "1.2.3.4", "255.0.255.0", ""},
        {"eth0", "1.2.3.4", "255.255.255.0", "1.2.3.4\"&&x"},
        {"eth0", "1.2.3.4", "24", ""},
        {"eth0", "192.168.50.7", "255.255.255.0", "10.9.9.9"}, // a gateway the link cannot reach
        {"eth0", "192.168.50.7", "255.255.255.128", "192.168.50.129"},
        {"eth0", "0.0.0.0", "0.0.0.0", ""}, // an adapter listed without an address
        {"eth0", "10.0.0.2", "0.0.0.0", ""},
        {"eth0", "0.0.0.0", "255.255.255.0", ""},
        {"eth\"0", "1.2.3.4", "255.255.255.0", ""},
        {"eth 0", "1.2.3.4", "255.255.255.0", ""},
        {"eth0\n", "1.2.3.4", "255.255.255.0", ""},
        {"-eth0", "1.2.3.4", "255.255.255.0", ""},
        {"../eth0", "1.2.3.4", "255.255.255.0", ""},
        {"averyveryverylongname", "1.2.3.4", "255.255.255.0", ""},
        {"", "1.2.3.4", "255.255.255.0", ""},
    };
    for (const Case &c : cases) {
        std::vector<Command> cmds;
        AdapterFailure failure;
        EXPECT_FALSE(AdapterCommands::build(record(c.name, c.ip, c.mask, c.gw, 0), c.name, cmds, &failure))
            << c.name << " " << c.ip << " " << c.mask << " " << c.gw;
        // A refused record must leave no part of the commands behind. Had the flush been left in
        // the vector, a caller that ran it would clear the adapter without giving it an address.
        EXPECT_TRUE(cmds.empty());
        EXPECT_NE(failure.kind, AdapterFailure::Kind::None);
        EXPECT_FALSE(failure.text.empty());
    }
    // A field without its terminator is never read past its end.
    MacAdapterInfo r = record("eth0", "", "255.255.255.0", "", 0);
    // Overwrites the field to its last byte, including the zero that ended the empty string.
    // Digits are used so that the reading meets no character at which it would stop anyway; only
    // the size of the field can end it.
    std::memset(r.szIpAddress, '1', sizeof r.szIpAddress);
    std::vector<Command> cmds;
    EXPECT_FALSE(AdapterCommands::build(r, "eth0", cmds));
}

TEST(AdapterCommands, MasksAndAddresses)
{
    struct Case
    {
        const char *mask;
        int prefix;
    } cases[] = {{"255.255.255.255", 32}, {"255.255.255.0", 24}, {"255.255.128.0", 17},
                 {"0.0.0.0", 0},         {"255.255.0.255", -1}, {"255.255.255", -1}};
    for (const Case &c : cases)
        EXPECT_EQ(AdapterCommands::prefixLength(c.mask), c.prefix) << c.mask;
}

// The routes are text in the layout of /proc/net/route, where an address is the hexadecimal form
// of a number whose lowest byte comes first in the address. 0100A8C0 is thus read from its end:
// C0, A8, 00, 01 gives 192.168.0.1. A gateway counts only on a default route whose flags include
// the gateway bit, 0003 having it and 0001 not.
TEST(AdapterList, ParsesRoutesAndHardwareAddresses)
{
    const std::string routes =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
        "eth1\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"
        "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\n"
        "eth1\t00000000\t0101A8C0\t0001\t0\t0\t100\t00000000\n"; // no gateway flag
    EXPECT_EQ(AdapterList::gatewayOf(routes, "eth0"), "192.168.0.1");
    EXPECT_EQ(AdapterList::gatewayOf(routes, "eth1"), "");
    // The start of a listed name is not a match: "eth" must not pick up the route of eth0.
    EXPECT_EQ(AdapterList::gatewayOf(routes, "eth"), "");
    EXPECT_EQ(AdapterList::formatMac("52:54:00:ab:cd:ef"), "52-54-00-AB-CD-EF");
    // An adapter without a hardware address is given as six zero pairs, so the text has the same
    // shape for the readers of the field as any other.
    EXPECT_EQ(AdapterList::formatMac(""), "00-00-00-00-00-00");
}

// An adapter counts as connected only when its state is "up" and both counters of sent traffic are
// large enough. The rows change one thing at a time from the first: 100 bytes are too few where
// 5000 suffice, 50 packets are too few where 60 suffice, and a counter that is no number counts as
// not connected.
TEST(AdapterList, ConnectionFromOperstateAndTraffic)
{
    TempDir sys("sysnet");
    struct Case
    {
        const char *name, *oper, *bytes, *packets;
        bool connected;
    } cases[] = {{"up0", "up", "5000", "60", true},   {"few0", "up", "100", "60", false},
                 {"pk0", "up", "5000", "50", false},  {"down0", "down", "5000", "60", false},
                 {"bad0", "up", "lots", "60", false}};
    for (const Case &c : cases) {
        trelvo::test::writeFile(sys.file(std::string(c.name) + "/operstate"), std::string(c.oper) + "\n");
        trelvo::test::writeFile(sys.file(std::string(c.name) + "/statistics/tx_bytes"), c.bytes);
        trelvo::test::writeFile(sys.file(std::string(c.name) + "/statistics/tx_packets"), c.packets);
        EXPECT_EQ(AdapterList::isConnected(c.name, sys.path()), c.connected) << c.name;
    }
    // With few0 as the folder, the name "../up0" would lead back to up0, whose files say
    // connected. The expected false therefore comes from refusing the name, and not from files
    // that are missing.
    EXPECT_FALSE(AdapterList::isConnected("../up0", sys.path() + "/few0"));
    EXPECT_FALSE(AdapterList::isConnected("missing0", sys.path()));
}

// The names are chosen so that sorting by name would give a2 before b1, the reverse of the order
// by ifindex. Only a list sorted by index passes. The description is made of a kind or driver and
// the name, the driver being taken from the DRIVER line of device/uevent.
TEST(AdapterList, ListsTheFakeSysfsInIndexOrder)
{
    TempDir sys("sysnet");
    trelvo::test::writeFile(sys.file("b1/ifindex"), "1\n");
    trelvo::test::writeFile(sys.file("b1/address"), "00:00:00:00:00:00\n");
    trelvo::test::writeFile(sys.file("b1/type"), "772\n");
    trelvo::test::writeFile(sys.file("a2/ifindex"), "2\n");
    trelvo::test::writeFile(sys.file("a2/address"), "52:54:00:12:34:56\n");
    trelvo::test::writeFile(sys.file("a2/device/uevent"), "DRIVER=virtio_net\nPCI_ID=1\n");
    AdapterList::Sources src;
    src.sysNet = sys.path();
    // No file of that name exists in the folder. The scan has to go on without routes and still
    // list both adapters. a2 lacks a type file as well and is listed all the same.
    src.routes = sys.file("none");
    auto list = AdapterList::scan(src);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_STREQ(list[0].szAdapterName, "b1");
    EXPECT_STREQ(list[0].szDescription, "Loopback b1");
    EXPECT_STREQ(list[1].szAdapterName, "a2");
    EXPECT_STREQ(list[1].szDescription, "virtio_net a2");
    EXPECT_STREQ(list[1].szMacAddress, "52-54-00-12-34-56");
    EXPECT_STREQ(list[1].szIpAddress, "0.0.0.0");
}

// Expects that MacInit has not yet run in this process, which is why it stands ahead of the tests
// that call it. Before that call, the count is zero and both reading and applying index 0 fail.
TEST(AdapterResetExports, BeforeInitNothingIsListed)
{
    MacAdapterInfo info{};
    EXPECT_EQ(MacGetCount(), 0);
    EXPECT_FALSE(MacGetInfo(0, &info));
    EXPECT_FALSE(MacSetItemInfo(0));
}

TEST(AdapterResetExports, ListsThisMachineAndFindsByName)
{
    ASSERT_TRUE(MacInit());
    ASSERT_GT(MacGetCount(), 0);
    MacAdapterInfo info{};
    // Indexes run from 0 to the count less one, so the count itself is the first that must fail. A
    // null target fails too, even though the index is valid.
    EXPECT_FALSE(MacGetInfo(uint32_t(MacGetCount()), &info));
    EXPECT_FALSE(MacGetInfo(0, nullptr));
    ASSERT_TRUE(MacAdapterNameInfo("LO", &info)); // whatever the case
    EXPECT_STREQ(info.szAdapterName, "lo");
    EXPECT_STREQ(info.szIpAddress, "127.0.0.1");
    EXPECT_STREQ(info.szSubnetMask, "255.0.0.0");
    EXPECT_STREQ(info.szMacAddress, "00-00-00-00-00-00");
    EXPECT_EQ(info.dwDhcpEnabled, 0u);
    EXPECT_FALSE(MacAdapterNameInfo("no-such-adapter", &info));
    EXPECT_FALSE(MacAdapterNameInfo(nullptr, &info));
    EXPECT_FALSE(MacCheckAdaptersIsConnect("lo")); // the loopback's state is not "up"
    EXPECT_FALSE(MacCheckAdaptersIsConnect(nullptr));
}

// Follows one MacSetInfo call after another on the loopback with a single runner whose answers are
// changed in between. The runner is installed before MacInit and taken out at the end; the first
// change succeeds, the next two fail and must report it, and the last ones must not reach a
// command.
TEST(AdapterResetExports, SetInfoRunsTheCommandsAndReportsTheirExit)
{
    RecordingRunner runner;
    adapterreset::setCommandRunner(&runner);
    ASSERT_TRUE(MacInit());
    // Written "LO" in the record while the command below has "lo": the adapter is found whatever
    // the case, and the name as listed is what goes into the commands.
    MacAdapterInfo lo = record("LO", "192.168.50.7", "255.255.255.0", "192.168.50.1", 0);
    EXPECT_TRUE(MacSetInfo(&lo));
    ASSERT_EQ(runner.commands.size(), 3u);
    EXPECT_EQ(runner.commands[1], (Command{"ip", "-4", "address", "add", "192.168.50.7/24", "dev", "lo"}));

    // Emptying the list does more than make counting easier. As the runner tells before from after
    // by whether a command was recorded, the next change finds the loopback's address in place
    // again when it reads the adapter.
    runner.commands.clear();
    runner.exitCode = 2; // the command failed: reported, no further command but the address put back
    // Every command failing, the adapter is left without its address.
    runner.addressesAfter = R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"addr_info":[]}])";
    runner.routesAfter = "[]";
    EXPECT_FALSE(MacSetInfo(&lo));
    // The flush fails, so the address and the route are not tried and there is nothing to take
    // away. That leaves the flush and the put back, in this order.
    ASSERT_EQ(runner.commands.size(), 2u);
    EXPECT_EQ(runner.commands[1],
              (Command{"ip", "-4", "address", "replace", "127.0.0.1/8", "scope", "254", "label", "lo", "dev", "lo"}));

    // The English text alone, as MacSetInfo logs it (here the address is not back).
    runner.commands.clear();
    // Runs the same failing change a second time, through the function that hands back its text.
    // The text has three parts: the command that failed and its exit code, the outcome of the put
    // back, and what is not back.
    std::string error;
    EXPECT_FALSE(adapterreset::applySettings(lo, &error));
    EXPECT_EQ(error, "ip exited with 2; the adapter could not be set back to its previous settings; "
                     "not put back: 127.0.0.1/8");

    runner.commands.clear();
    // The commands would succeed again from here on. That the following calls return false is then
    // owed to the checks made ahead of the commands: an adapter that is not listed, an address
    // that is no address, and a null record.
    runner.exitCode = 0;
    MacAdapterInfo unknown = record("nosuch0", "192.168.50.7", "255.255.255.0", "", 0);
    EXPECT_FALSE(MacSetInfo(&unknown));
    MacAdapterInfo hostile = record("lo", "192.168.50.7 && reboot", "255.255.255.0", "", 0);
    EXPECT_FALSE(MacSetInfo(&hostile));
    EXPECT_FALSE(MacSetInfo(nullptr));
    EXPECT_TRUE(runner.commands.empty());

    // Applying a listed record again: loopback as the system lists it keeps
    // its address and has no default route, so nothing changes.
    int64_t count = MacGetCount();
    // Looks for the loopback by name, since its place in the list depends on the machine. Only
    // this one is applied, as the runner answers the reads of "lo" and would show nothing for
    // another adapter.
    for (uint32_t i = 0; i < count; ++i) {
        MacAdapterInfo info{};
        ASSERT_TRUE(MacGetInfo(i, &info));
        if (std::strcmp(info.szAdapterName, "lo") == 0) {
            EXPECT_TRUE(MacSetItemInfo(i));
            EXPECT_TRUE(runner.commands.empty());
        }
    }
    EXPECT_FALSE(MacSetItemInfo(uint32_t(MacGetCount())));
    // The runner is a local object and the setting a bare pointer to it, so it has to be cleared
    // before the test returns.
    adapterreset::setCommandRunner(nullptr);
}

// DHCP: nothing changes without the DHCP client; a command that fails after
// the adapter was cleared (no lease came, the address or the route was
// refused) takes away what the change added and puts the adapter's listed
// address back; a gateway the new address cannot reach is refused before
// anything changes; every command runs with a time limit. The loopback
// adapter stands in, with a recording runner: nothing is changed.
TEST(AdapterResetExports, TheAdapterIsNeverLeftWithoutItsAddress)
{
    ASSERT_TRUE(MacInit());
    MacAdapterInfo listed{};
    ASSERT_TRUE(MacAdapterNameInfo("lo", &listed));
    ASSERT_STREQ(listed.szGateway, "0.0.0.0"); // so the loopback's put back is its address alone
    using Kind = AdapterFailure::Kind;
    using Restore = AdapterFailure::Restore;
    // The commands of the rows below, named once so that a row reads as a sequence. A comparison
    // covers every word, so each of them also fixes how a step is put to the program.
    const Command flush{"ip", "-4", "address", "flush", "dev", "lo"};
    const Command dhcp{"dhclient", "-4", "-1", "lo"};
    const Command add{"ip", "-4", "address", "add", "192.168.50.7/24", "dev", "lo"};
    const Command route{"ip", "-4", "route", "append", "default", "via", "192.168.50.1", "dev", "lo", "metric", "1"};
    const Command takeAway{"ip", "-4", "address", "del", "192.168.50.7/24", "dev", "lo"};
    // Repeats the gateway, adapter and metric of the route that was added. A default route with
    // another gateway or metric does not fit this description and stays where it is.
    const Command routeTakenAway{"ip", "-4", "route", "del", "default", "via", "192.168.50.1", "dev", "lo", "metric",
                                 "1"};
    // Uses "replace" and not "add", which also works when the address is still on the adapter, for
    // example because the flush itself had failed. The scope stays the number that "ip -N" showed.
    const Command putBack{"ip", "-4", "address", "replace", "127.0.0.1/8", "scope", "254", "label", "lo", "dev", "lo"};
    // In a row, exitOf and addressesAfter set the scene and the rest is what must follow. The
    // flush comes first wherever anything is run. A step that failed is still taken back: with the
    // address refused the list is flush, add, takeAway, putBack, and with the route refused the
    // route goes first and the address after it. Steps that were not reached are not taken back.
    const struct
    {
        const char *what;
        bool dhcp;
        const char *gateway;
        bool dhclientInstalled;
        // Empty means that all commands succeed. In the row of the hanging DHCP client the code is
        // -1, which must be told as "did not finish" and not as an exit code, but counts as a
        // failed command like the others.
        std::function<int(const Command &)> exitOf;
        bool ok;
        std::vector<Command> commands;
        const char *error; // part of the error text
        Kind kind;
        Restore restore;
        std::optional<std::string> addressesAfter = {}; // what "ip" shows afterwards, when not as before
    } cases[] = {
        {"no DHCP client: nothing is touched", true, "", false, {}, false, {}, "\"dhclient\" is not installed",
         Kind::NoDhcpClient, Restore::None},
        {"a lease", true, "", true, {}, true, {flush, dhcp}, "", Kind::None, Restore::None},
        {"no lease", true, "", true, failing({dhcp}, 2), false, {flush, dhcp, putBack}, "dhclient exited with 2",
         Kind::CommandFailed, Restore::Done},
        {"the DHCP client hangs", true, "", true, failing({dhcp}, -1), false, {flush, dhcp, putBack}, "did not finish",
         Kind::CommandFailed, Restore::Done},
        {"a static address refused", false, "", true, failing({add}, 2), false, {flush, add, takeAway, putBack},
         "put back",
         Kind::CommandFailed, Restore::Done},
        {"a static address with its gateway", false, "192.168.50.1", true, {}, true, {flush, add, route}, "",
         Kind::None, Restore::None},
        {"the route refused: the new address is taken away", false, "192.168.50.1", true, failing({route}, 2), false,
         {flush, add, route, routeTakenAway, takeAway, putBack},
         "ip exited with 2; the adapter's previous settings were put back: 127.0.0.1/8", Kind::CommandFailed,
         Restore::Done},
        {"taking the new address away fails too", false, "192.168.50.1", true, failing({route, takeAway}, 2), false,
         {flush, add, route, routeTakenAway, takeAway, putBack},
         "ip exited with 2; the adapter could not be set back to its previous settings; "
         "not taken away: 192.168.50.7/24",
         Kind::CommandFailed, Restore::Failed,
         R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"addr_info":[{"family":"inet",)"
         R"("local":"127.0.0.1","prefixlen":8,"scope":"254","label":"lo","valid_life_time":4294967295,)"
         R"("preferred_life_time":4294967295},{"family":"inet","local":"192.168.50.7","prefixlen":24,)"
         R"("scope":"0","label":"lo","valid_life_time":4294967295,"preferred_life_time":4294967295}]}])"},
        {"a gateway outside the new subnet: nothing is touched", false, "10.9.9.9", true, {}, false, {},
         "gateway 10.9.9.9 is outside the subnet 192.168.50.0/24 of IP address 192.168.50.7",
         Kind::GatewayOutsideSubnet, Restore::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.dhclientInstalled = c.dhclientInstalled;
        runner.exitOf = c.exitOf;
        runner.addressesAfter = c.addressesAfter;
        adapterreset::setCommandRunner(&runner);
        AdapterFailure failure;
        EXPECT_EQ(adapterreset::applySettingsWithFailure(
                      record("lo", "192.168.50.7", "255.255.255.0", c.gateway, c.dhcp ? 1 : 0), &failure),
                  c.ok);
        EXPECT_EQ(runner.commands, c.commands);
        // Equal lengths mean that no command was started without a limit. It is asserted because
        // the loop after it uses one index for both lists. The DHCP client has a limit of its own,
        // as it has to wait for an answer from the network.
        ASSERT_EQ(runner.limits.size(), runner.commands.size());
        for (std::size_t i = 0; i < runner.commands.size(); ++i)
            EXPECT_EQ(runner.limits[i], runner.commands[i] == dhcp ? adapterreset::kDhcpLimitMs
                                                                   : adapterreset::kCommandLimitMs);
        // Looks for a part of the text only. The rows that succeed have an empty part, which is
        // found in any text, so for them the kind and the restore state checked below carry the
        // result.
        EXPECT_NE(failure.text.find(c.error), std::string::npos) << failure.text;
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.restore, c.restore);
        // Has to happen within the loop, as the runner is made anew for each row and is gone at
        // the end of it.
        adapterreset::setCommandRunner(nullptr);
    }
}

// An adapter holding two addresses and a default route of metric 100: what
// it holds is read before the first command, and when the change fails
// every address and the route with its own metric are given back; then it
// is read again, and the failure says "put back" only when all of that is
// there as it was, and otherwise what is not. What "ip -N" shows is copied
// from iproute2 6.1.
TEST(AdapterResetExports, AFailedChangeGivesBackEverythingTheAdapterHeld)
{
    using Restore = AdapterFailure::Restore;
    // As "ip -N" gives it, with numbers for the table, the protocol and the scope. On the way
    // back, table 254 becomes the word "main", while protocol 4 and scope 0 are passed on as the
    // numbers they are; compare oldRoute below.
    const std::string metric100 =
        R"([{"type":"1","dst":"default","gateway":"10.1.0.1","table":"254","protocol":"4",)"
        R"("scope":"0","metric":100,"flags":[]}])";
    const Command flush{"ip", "-4", "address", "flush", "dev", "lo"};
    const Command add{"ip", "-4", "address", "add", "192.168.50.7/24", "dev", "lo"};
    const Command newRoute{"ip",  "-4", "route",  "append", "default", "via",
                           "192.168.50.1", "dev", "lo", "metric", "1"};
    const Command takeAway{"ip", "-4", "address", "del", "192.168.50.7/24", "dev", "lo"};
    const Command newRouteTakenAway{"ip", "-4", "route", "del", "default", "via", "192.168.50.1", "dev", "lo",
                                    "metric", "1"};
    // The words follow from what is shown of the address: prefix, broadcast address, scope and
    // label. The lifetimes are 4294967295, the largest 32-bit number, by which the kernel means no
    // limit, so the command has no words for them.
    const Command first{"ip",    "-4",    "address", "replace", "10.1.0.5/24", "broadcast", "10.1.0.255",
                        "scope", "0", "label",  "lo",      "dev",         "lo"};
    const Command second{"ip",    "-4",    "address", "replace", "10.2.0.5/24", "broadcast", "10.2.0.255",
                         "scope", "0", "label",  "lo",      "dev",         "lo"};
    // Appended and not replaced, so that it is set beside any other route to the same destination
    // instead of taking its place. The metric is given as it was, 100, which is what tells it from
    // the new route of metric 1.
    const Command oldRoute{"ip",   "-4",   "route", "append", "default", "via",    "10.1.0.1", "dev",    "lo",
                           "table", "main", "proto", "4",  "scope",   "0", "metric",   "100"};
    // The same settings in the form the failure reports them, with the text first and then the
    // further words in the order of the command. Tests compare them as whole values, so a missing
    // label or scope would show.
    const AdapterSetting a1 = address("10.1.0.5/24", {"broadcast", "10.1.0.255", "scope", "0", "label", "lo"});
    const AdapterSetting a2 = address("10.2.0.5/24", {"broadcast", "10.2.0.255", "scope", "0", "label", "lo"});
    const AdapterSetting r100 = route("default", "10.1.0.1", 100, "main", {"proto", "4", "scope", "0"});
    const std::string firstAndNewAddress =
        R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"addr_info":[{"family":"inet",)"
        R"("local":"10.1.0.5","prefixlen":24,"broadcast":"10.1.0.255","scope":"0","label":"lo",)"
        R"("valid_life_time":4294967295,"preferred_life_time":4294967295},{"family":"inet",)"
        R"("local":"192.168.50.7","prefixlen":24,"scope":"0","label":"lo","valid_life_time":4294967295,)"
        R"("preferred_life_time":4294967295}]}])";
    // What is reported rests on reading the adapter again and not on the exit codes of the put
    // back. One row shows it plainly: the commands for the second address and the old route fail,
    // but both are seen on the adapter afterwards, so the restore is Done and names them as put
    // back.
    const struct
    {
        const char *what;
        std::string routes; // as "ip" shows them
        std::optional<std::string> addressesAfter, routesAfter; // when the adapter read again is not as before
        std::function<int(const Command &)> exitOf;
        std::vector<Command> commands;
        const char *error;
        Restore restore;
        // Together the first two lists make up all that was held, and an entry stands in just one
        // of them. The third holds what the change added and could not remove. Their order is that
        // of the put back, addresses before routes.
        std::vector<AdapterSetting> putBack, notPutBack, notTakenAway;
    } cases[] = {
        {"the route step fails: both addresses and the metric-100 route put back", metric100, {}, {},
         failing({newRoute}),
         {flush, add, newRoute, newRouteTakenAway, takeAway, first, second, oldRoute},
         "ip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, 10.2.0.5/24 and "
         "the default route via 10.1.0.1 (metric 100)",
         Restore::Done, {a1, a2, r100}, {}, {}},
        {"the address step fails: nothing to take away", metric100, {}, {}, failing({add}),
         {flush, add, takeAway, first, second, oldRoute},
         "ip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, 10.2.0.5/24 and "
         "the default route via 10.1.0.1 (metric 100)",
         Restore::Done, {a1, a2, r100}, {}, {}},
        {"the old route cannot be put back", metric100, {}, "[]", failing({newRoute, oldRoute}),
         {flush, add, newRoute, newRouteTakenAway, takeAway, first, second, oldRoute},
         "ip exited with 2; the adapter could not be set back to its previous settings; "
         "not put back: the default route via 10.1.0.1 (metric 100)",
         Restore::Failed, {a1, a2}, {r100}, {}},
        {"the second address cannot be put back, nor the new one taken away", metric100, firstAndNewAddress, {},
         failing({newRoute, takeAway, second}), {flush, add, newRoute, newRouteTakenAway, takeAway, first, second, oldRoute},
         "ip exited with 2; the adapter could not be set back to its previous settings; not put back: 10.2.0.5/24; "
         "not taken away: 192.168.50.7/24",
         Restore::Failed, {a1, r100}, {a2}, {address("192.168.50.7/24", {"scope", "0", "label", "lo"})}},
        {"the commands of the route and the second address fail, yet both are there: put back", metric100, {}, {},
         failing({newRoute, second, oldRoute}), {flush, add, newRoute, newRouteTakenAway, takeAway, first, second, oldRoute},
         "ip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, 10.2.0.5/24 and the default "
         "route via 10.1.0.1 (metric 100)",
         Restore::Done, {a1, a2, r100}, {}, {}},
        {"a default route without a gateway and without a metric",
         R"([{"type":"1","dst":"default","table":"254","protocol":"3","scope":"253",)"
         R"("flags":[]}])",
         {}, {}, failing({newRoute}),
         {flush, add, newRoute, newRouteTakenAway, takeAway, first, second,
          {"ip", "-4", "route", "append", "default", "dev", "lo", "table", "main", "proto", "3", "scope", "253",
           "metric", "0"}},
         "ip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, 10.2.0.5/24 and "
         "the default route on the link (metric 0)",
         Restore::Done, {a1, a2, route("default", "", 0, "main", {"proto", "3", "scope", "253"})}, {}, {}},
    };
    // Fills the list in which the adapter of a record is looked up; without it a change to "lo"
    // would find no adapter.
    ASSERT_TRUE(MacInit());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.addresses = kTwoAddresses;
        runner.routes = c.routes;
        runner.addressesAfter = c.addressesAfter;
        runner.routesAfter = c.routesAfter;
        runner.exitOf = c.exitOf;
        AdapterFailure failure;
        EXPECT_FALSE(applyWith(runner, record("lo", "192.168.50.7", "255.255.255.0", "192.168.50.1", 0), failure));
        // Read before anything changes, and again after the put back, within the command time limit: the
        // adapter's addresses and routes, the kernel's route dump, the routes from each address; then the
        // adapters that hold the new address.
        const std::vector<Command> reads = {kShowAddresses,
                                            kShowRoutes,
                                            {"scan", "lo"},
                                            showRoutesFrom("10.1.0.5"),
                                            showRoutesFrom("10.2.0.5"),
                                            {"ip", "-N", "-4", "-json", "address", "show", "to", "192.168.50.7/32"}};
        // Asserted before positions in the sequence are formed, as these must not lie past its
        // end. The sum is six reads, the commands of the row and the three reads of the check that
        // follows.
        ASSERT_GE(runner.sequence.size(), reads.size() + c.commands.size() + 3);
        // For the first row, with eight commands, the reads fill places 0 to 5 and the commands 6
        // to 13, so this points to place 14, where the adapter is read again.
        const auto commandsEnd = runner.sequence.begin() + 6 + long(c.commands.size());
        EXPECT_EQ(std::vector<Command>(runner.sequence.begin(), runner.sequence.begin() + 6), reads);
        EXPECT_EQ(std::vector<Command>(runner.sequence.begin() + 6, commandsEnd), c.commands);
        EXPECT_EQ(std::vector<Command>(commandsEnd, commandsEnd + 3),
                  std::vector<Command>(reads.begin(), reads.begin() + 3));
        // Builds a list of the same length filled with the one limit, which compares all entries
        // at once. The scan is not among them, as it does not pass through captureWithin.
        EXPECT_EQ(runner.readLimits, std::vector<int>(runner.readLimits.size(), adapterreset::kCommandLimitMs));
        // Adds to the check of the sequence that no command came at any other place, for instance
        // after the adapter had been read again.
        EXPECT_EQ(runner.commands, c.commands);
        EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed);
        EXPECT_EQ(failure.text, c.error);
        EXPECT_EQ(failure.restore, c.restore);
        EXPECT_EQ(failure.putBack, c.putBack);
        EXPECT_EQ(failure.notPutBack, c.notPutBack);
        EXPECT_EQ(failure.notTakenAway, c.notTakenAway);
    }
}

// A change that succeeded names each address the adapter held that the new
// address does not take the place of, and MacSetInfo writes each: a static
// address takes the place of the first and of one of its own IP, a lease
// of those the adapter holds again after it (none is named when it cannot
// be read again). The loopback stands in, with a recording runner.
TEST(AdapterResetExports, TheAddressesAChangeDoesNotKeepAreNamed)
{
    // The loopback read again after a lease: holding the address given.
    const auto leased = [](const char *address) {
        // Shows one address only, so whatever else the adapter held counts as not held again. It
        // is marked dynamic with 3600 seconds left, as an address from a lease is.
        return std::string(R"([{"ifindex":1,"ifname":"lo","addr_info":[{"family":"inet","local":")") + address
               + R"(","prefixlen":24,"scope":"0","dynamic":true,"label":"lo","valid_life_time":3600,)"
                 R"("preferred_life_time":3600}]}])";
    };
    const struct
    {
        const char *what;
        MacAdapterInfo change;
        std::optional<std::string> addressesAfter;
        std::vector<std::string> notKept;
        // Makes the reads after the first command fail. With the adapter unknown after the lease,
        // the list stays empty although addresses may be gone: the change itself succeeded, and
        // nothing is claimed that was not seen.
        std::optional<int> readExitAfter = {};
    } cases[] = {
        {"a static address", record("lo", "192.168.50.7", "255.255.255.0", "", 0), {}, {"10.2.0.5/24"}},
        {"the second address's IP with another mask", record("lo", "10.2.0.5", "255.255.0.0", "", 0), {}, {}},
        {"the first address with its mask", record("lo", "10.1.0.5", "255.255.255.0", "10.1.0.1", 0), {}, {}},
        {"a lease of the second address", record("lo", "", "", "", 1), leased("10.2.0.5"), {"10.1.0.5/24"}},
        {"a lease of a new address", record("lo", "", "", "", 1), leased("10.1.0.77"), {"10.1.0.5/24", "10.2.0.5/24"}},
        {"a lease, the adapter not read again", record("lo", "", "", "", 1), leased("10.1.0.77"), {}, 1},
    };
    ASSERT_TRUE(MacInit());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.show(kTwoAddresses, "[]");
        runner.addressesAfter = c.addressesAfter;
        runner.readExitAfter = c.readExitAfter;
        AdapterFailure failure;
        EXPECT_TRUE(applyWith(runner, c.change, failure)) << failure.text;
        EXPECT_EQ(texts(failure.notKept), c.notKept);
    }

    // The same for MacSetInfo, which has no failure record to fill and writes the addresses to the
    // error output. The runner and scan are installed by hand because applyWith calls another
    // function.
    RecordingRunner runner;
    runner.show(kTwoAddresses, "[]");
    adapterreset::setCommandRunner(&runner);
    adapterreset::setRouteScan(runner.scan());
    const MacAdapterInfo change = record("lo", "192.168.50.7", "255.255.255.0", "", 0);
    // GoogleTest keeps one capture of the error output at a time, so this must be followed by the
    // call that fetches the text and ends it. The whole text is compared: one line for one address
    // and nothing beside it.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(MacSetInfo(&change));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "AdapterReset: not kept with the new address: 10.2.0.5/24\n");
    // Both settings refer to the local runner, the scan through the pointer inside its function,
    // so both are cleared here.
    adapterreset::setCommandRunner(nullptr);
    adapterreset::setRouteScan({});
}

// An adapter holding a lease's address (broadcast, remaining lifetimes), a
// link-local address with a label of its own, a default route of the DHCP
// client with its source address, a static route and a default route in
// another routing table. When the change fails, each comes back with all of
// it: the lease's address with what is left of its lifetimes when it is put
// back (the kernel shows it "dynamic" again), every route in its own table
// (those through a gateway after those on the link they need), and the
// failure names each; what is not given back is named as not put back,
// never as put back. What "ip -N" shows is copied from iproute2 6.1, of a
// loopback adapter holding these in a network namespace.
TEST(AdapterResetExports, EveryAddressAndRouteComesBackWithItsAttributes)
{
    using Restore = AdapterFailure::Restore;
    // What "ip" shows of each: the addresses, and the routes (the kernel's in table local after those of the
    // address they are for).
    const std::string loopbackShown =
        R"({"family":"inet","local":"127.0.0.1","prefixlen":8,"scope":"254","label":"lo",)"
        R"("valid_life_time":4294967295,"preferred_life_time":4294967295})";
    // Its label "lo:ll" differs from the adapter's name, so a put back that took the name for the
    // label would show up as a difference.
    const std::string linkLocalShown =
        R"({"family":"inet","local":"169.254.7.7","prefixlen":16,"scope":"253","label":"lo:ll",)"
        R"("valid_life_time":4294967295,"preferred_life_time":4294967295})";
    // The one address with an end to its lifetimes, 3600 seconds valid and 1800 preferred. The
    // rows below choose the time a change takes so that it falls before the end of both, between
    // the two, and at the end of the first.
    const std::string leaseShown =
        R"({"family":"inet","local":"10.1.0.5","prefixlen":24,"broadcast":"10.1.0.255","scope":"0","dynamic":true,)"
        R"("label":"lo","valid_life_time":3600,"preferred_life_time":1800})";
    const auto addressesShown = [](const std::string &shown) {
        return R"([{"ifindex":1,"ifname":"lo","flags":["LOOPBACK","UP","LOWER_UP"],"mtu":65536,"qdisc":"noqueue",)"
               R"("operstate":"UNKNOWN","group":"0","txqlen":1000,"addr_info":[)"
               + shown + "]}]";
    };
    // The order matters to the expected commands: the addresses are put back as they are listed
    // here, the lease last, and the routes after them.
    const std::string addresses = addressesShown(loopbackShown + "," + linkLocalShown + "," + leaseShown);
    const std::string otherTableShown =
        R"({"type":"1","dst":"default","gateway":"10.1.0.2","table":"100","protocol":"3","scope":"0","flags":[]})";
    const std::string dhcpDefaultShown =
        R"({"type":"1","dst":"default","gateway":"10.1.0.1","table":"254","protocol":"16","scope":"0",)"
        R"("prefsrc":"10.1.0.5","metric":100,"flags":[]})";
    const std::string staticShown = R"({"type":"1","dst":"10.9.0.0/16","gateway":"10.1.0.254","table":"254",)"
                                    R"("protocol":"3","scope":"0","flags":[]})";
    // The kernel's routes for the lease's address, which nobody gives back, as they come with it.
    // On a loopback adapter the route to the subnet is of the local type in table 255 too, which
    // is why no subnet route in table 254 appears here.
    const std::string leaseRoutesShown =
        R"({"type":"2","dst":"10.1.0.0/24","table":"255","protocol":"2","scope":"254","prefsrc":"10.1.0.5",)"
        R"("flags":[]},{"type":"2","dst":"10.1.0.5","table":"255","protocol":"2","scope":"254",)"
        R"("prefsrc":"10.1.0.5","flags":[]},{"type":"3","dst":"10.1.0.255","table":"255","protocol":"2",)"
        R"("scope":"253","prefsrc":"10.1.0.5","flags":[]})";
    const std::string loopbackRoutesShown =
        R"({"type":"2","dst":"127.0.0.0/8","table":"255","protocol":"2","scope":"254","prefsrc":"127.0.0.1",)"
        R"("flags":[]},{"type":"2","dst":"127.0.0.1","table":"255","protocol":"2","scope":"254",)"
        R"("prefsrc":"127.0.0.1","flags":[]},{"type":"3","dst":"127.255.255.255","table":"255","protocol":"2",)"
        R"("scope":"253","prefsrc":"127.0.0.1","flags":[]})";
    const std::string linkLocalRoutesShown =
        R"({"type":"2","dst":"169.254.0.0/16","table":"255","protocol":"2","scope":"254","prefsrc":"169.254.7.7",)"
        R"("flags":[]},{"type":"2","dst":"169.254.7.7","table":"255","protocol":"2","scope":"254",)"
        R"("prefsrc":"169.254.7.7","flags":[]},{"type":"3","dst":"169.254.255.255","table":"255",)"
        R"("protocol":"2","scope":"253","prefsrc":"169.254.7.7","flags":[]})";
    // The three routes to give back come first and in the order in which they are expected again.
    // All three go through a gateway, so no sorting between routes on the link and others changes
    // it.
    const std::string routes = jsonArray({otherTableShown, dhcpDefaultShown, staticShown, leaseRoutesShown,
                                            loopbackRoutesShown, linkLocalRoutesShown});
    const Command flush{"ip", "-4", "address", "flush", "dev", "lo"};
    const Command add{"ip", "-4", "address", "add", "192.168.50.7/24", "dev", "lo"};
    const Command newRoute{"ip",  "-4", "route",  "append", "default", "via",
                           "192.168.50.1", "dev", "lo", "metric", "1"};
    const Command takeAway{"ip", "-4", "address", "del", "192.168.50.7/24", "dev", "lo"};
    const Command newRouteTakenAway{"ip", "-4", "route", "del", "default", "via", "192.168.50.1", "dev", "lo",
                                    "metric", "1"};
    const Command loopback{"ip",   "-4", "address", "replace", "127.0.0.1/8", "scope",
                           "254", "label", "lo",  "dev",     "lo"};
    const Command linkLocal{"ip",    "-4",   "address", "replace", "169.254.7.7/16", "scope",
                            "253",  "label", "lo:ll",  "dev",     "lo"};
    // Builds the command for the lease with the lifetimes a row expects. Unlike the addresses
    // without an end, it has the words valid_lft and preferred_lft, which stand after the label
    // and before the adapter.
    const auto lease = [](const char *valid, const char *preferred) {
        return Command{"ip",        "-4",  "address",       "replace", "10.1.0.5/24", "broadcast", "10.1.0.255",
                       "scope",     "0", "label",     "lo",      "valid_lft",   valid,       "preferred_lft",
                       preferred, "dev",   "lo"};
    };
    // The table stays the number 100, as only main and local have words here. No metric was shown
    // for the route, and the command still says "metric 0" in so many words.
    const Command otherTable{"ip",    "-4",    "route", "append", "default", "via",    "10.1.0.2", "dev",
                             "lo",    "table", "100",   "proto",   "3",    "scope",  "0",   "metric",
                             "0"};
    const Command dhcpDefault{"ip",   "-4",    "route", "append", "default", "via", "10.1.0.1", "dev",
                              "lo",   "table", "main",  "proto",   "16",    "scope", "0", "src",
                              "10.1.0.5", "metric", "100"};
    const Command staticRoute{"ip",   "-4",    "route", "append", "10.9.0.0/16", "via",   "10.1.0.254",
                              "dev",  "lo",    "table", "main",    "proto",       "3",  "scope",
                              "0", "metric", "0"};
    const AdapterSetting loopbackHeld = address("127.0.0.1/8", {"scope", "254", "label", "lo"});
    const AdapterSetting linkLocalHeld = address("169.254.7.7/16", {"scope", "253", "label", "lo:ll"});
    // Holds the lifetimes as they were read, 3600 and 1800. The failure names the setting in this
    // form even when the command that puts it back has smaller numbers.
    const AdapterSetting leaseHeld =
        address("10.1.0.5/24", {"broadcast", "10.1.0.255", "scope", "0", "label", "lo"}, 3600, 1800);
    const AdapterSetting otherTableHeld = route("default", "10.1.0.2", 0, "100", {"proto", "3", "scope", "0"});
    const AdapterSetting dhcpDefaultHeld =
        route("default", "10.1.0.1", 100, "main", {"proto", "16", "scope", "0", "src", "10.1.0.5"});
    const AdapterSetting staticHeld =
        route("10.9.0.0/16", "10.1.0.254", 0, "main", {"proto", "3", "scope", "0"});
    // How a list is worded: commas between the entries, "and" before the last, and the table named
    // only where it is not main.
    const char *const everything = "127.0.0.1/8, 169.254.7.7/16, 10.1.0.5/24, the default route via 10.1.0.2 "
                                   "(metric 0) in table 100, the default route via 10.1.0.1 (metric 100) and the "
                                   "route to 10.9.0.0/16 via 10.1.0.254 (metric 0)";
    const struct
    {
        const char *what;
        // The clock moves by this much at each reading, and the time between the first two
        // readings is taken off the lifetimes. 100 seconds turn 3600 and 1800 into 3500 and 1700.
        // 1900 seconds leave 1700 valid and none preferred, given as 0 and not as a negative
        // number. After 3600 seconds nothing is left, so no command for the address is expected at
        // all.
        std::chrono::seconds taken; // by the change, between the read and the put back
        std::function<int(const Command &)> exitOf;
        // What follows the five commands common to all rows. When the lease has run out its
        // address is left out, but the default route that has it as source is still tried; the
        // adapter read again then shows whether it took.
        std::vector<Command> putBack;
        std::string error;
        Restore restore;
        std::vector<AdapterSetting> notPutBack;
        // An address that is missing takes the kernel's routes for it along, so the rows drop both
        // from what is shown, and only the address is named. The last row has the lease back with
        // 60 and 30 seconds where no time has passed, which is less than the 3600 and 1800 it
        // should have, so it does not count as put back. Lifetimes longer than expected do count.
        std::optional<std::string> addressesAfter = {}, routesAfter = {}; // when not as before
    } cases[] = {
        {"everything comes back at once", std::chrono::seconds(0), failing({newRoute}),
         {loopback, linkLocal, lease("3600", "1800"), otherTable, dhcpDefault, staticRoute},
         std::string("ip exited with 2; the adapter's previous settings were put back: ") + everything, Restore::Done,
         {}},
        {"the lease's lifetimes, shorter by the time the change took", std::chrono::seconds(100),
         failing({newRoute}), {loopback, linkLocal, lease("3500", "1700"), otherTable, dhcpDefault, staticRoute},
         std::string("ip exited with 2; the adapter's previous settings were put back: ") + everything, Restore::Done,
         {}},
        {"past the preferred lifetime", std::chrono::seconds(1900), failing({newRoute}),
         {loopback, linkLocal, lease("1700", "0"), otherTable, dhcpDefault, staticRoute},
         std::string("ip exited with 2; the adapter's previous settings were put back: ") + everything, Restore::Done,
         {}},
        {"the lease ran out while the change was made: it and the route from it are not back, and named",
         std::chrono::seconds(3600), failing({newRoute}), {loopback, linkLocal, otherTable, dhcpDefault, staticRoute},
         "ip exited with 2; the adapter could not be set back to its previous settings; not put back: 10.1.0.5/24 and "
         "the default route via 10.1.0.1 (metric 100)",
         Restore::Failed, {leaseHeld, dhcpDefaultHeld}, addressesShown(loopbackShown + "," + linkLocalShown),
         jsonArray({otherTableShown, staticShown, loopbackRoutesShown, linkLocalRoutesShown})},
        {"the static route and the other table's route refused", std::chrono::seconds(0),
         failing({newRoute, staticRoute, otherTable}),
         {loopback, linkLocal, lease("3600", "1800"), otherTable, dhcpDefault, staticRoute},
         "ip exited with 2; the adapter could not be set back to its previous settings; not put back: the default "
         "route via 10.1.0.2 (metric 0) in table 100 and the route to 10.9.0.0/16 via 10.1.0.254 (metric 0)",
         Restore::Failed, {otherTableHeld, staticHeld}, {},
         jsonArray({dhcpDefaultShown, leaseRoutesShown, loopbackRoutesShown, linkLocalRoutesShown})},
        {"the link-local address refused", std::chrono::seconds(0), failing({newRoute, linkLocal}),
         {loopback, linkLocal, lease("3600", "1800"), otherTable, dhcpDefault, staticRoute},
         "ip exited with 2; the adapter could not be set back to its previous settings; not put back: "
         "169.254.7.7/16",
         Restore::Failed, {linkLocalHeld}, addressesShown(loopbackShown + "," + leaseShown),
         jsonArray({otherTableShown, dhcpDefaultShown, staticShown, leaseRoutesShown, loopbackRoutesShown})},
        {"a lease read again with lifetimes shorter than the time passed allows: not put back", std::chrono::seconds(0),
         failing({newRoute}), {loopback, linkLocal, lease("3600", "1800"), otherTable, dhcpDefault, staticRoute},
         "ip exited with 2; the adapter could not be set back to its previous settings; not put back: 10.1.0.5/24",
         Restore::Failed, {leaseHeld},
         addressesShown(loopbackShown + "," + linkLocalShown + ","
                        + R"({"family":"inet","local":"10.1.0.5","prefixlen":24,"broadcast":"10.1.0.255",)"
                          R"("scope":"0","dynamic":true,"label":"lo","valid_life_time":60,"preferred_life_time":30})")},
    };
    ASSERT_TRUE(MacInit());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.addresses = addresses;
        runner.routes = routes;
        runner.addressesAfter = c.addressesAfter;
        runner.routesAfter = c.routesAfter;
        runner.exitOf = c.exitOf;
        AdapterFailure failure;
        // The change reads the clock once after the read, once before the put back and once when it reads the
        // adapter again.
        EXPECT_FALSE(applyWith(runner, record("lo", "192.168.50.7", "255.255.255.0", "192.168.50.1", 0), failure,
                               clockMovingBy(c.taken)));
        // These five are the same in every row: the change up to the route that fails, then the
        // route and the address taken back in the reverse of the order they were added.
        std::vector<Command> expected{flush, add, newRoute, newRouteTakenAway, takeAway};
        expected.insert(expected.end(), c.putBack.begin(), c.putBack.end());
        EXPECT_EQ(runner.commands, expected);
        EXPECT_EQ(failure.text, c.error);
        EXPECT_EQ(failure.restore, c.restore);
        EXPECT_EQ(failure.notPutBack, c.notPutBack);
        // Everything held is named either way.
        std::vector<AdapterSetting> named = failure.putBack;
        // Joins the two lists to check that nothing held is passed over in silence. The count of
        // six, three addresses and three routes, also rules out that a setting stands in both
        // lists or that one of the kernel's own routes has slipped in.
        named.insert(named.end(), failure.notPutBack.begin(), failure.notPutBack.end());
        EXPECT_EQ(named.size(), 6u);
        for (const AdapterSetting &held :
             {loopbackHeld, linkLocalHeld, leaseHeld, otherTableHeld, dhcpDefaultHeld, staticHeld})
            EXPECT_NE(std::find(named.begin(), named.end(), held), named.end()) << held.text();
    }
}

// An adapter may be named like a word of what "ip" shows ("inet" is a
// legal name): its settings are still read and given back. What "ip -N" shows
// is copied from iproute2 6.1, of a virtual adapter named so in a network
// namespace.
TEST(AdapterChange, AnAdapterNamedLikeAWordOfIpIsChangedAndGivenBack)
{
    RecordingRunner runner;
    // The runner knows only the loopback's reads until told otherwise. The adapter's name takes
    // the place of the last word in both commands.
    runner.showAddresses = {"ip", "-N", "-4", "-json", "address", "show", "dev", "inet"};
    runner.showRoutes = {"ip", "-N", "-4", "-json", "-details", "route", "show", "table", "all", "dev", "inet"};
    runner.addresses =
        R"([{"ifindex":3,"link":"peer0","ifname":"inet","flags":["BROADCAST","MULTICAST","UP","LOWER_UP"],)"
        R"("mtu":1500,"qdisc":"noqueue","operstate":"UP","group":"0","txqlen":1000,"addr_info":[{)"
        R"("family":"inet","local":"192.168.7.20","prefixlen":24,"broadcast":"192.168.7.255","scope":"0",)"
        R"("label":"inet","valid_life_time":4294967295,"preferred_life_time":4294967295}]}])";
    runner.routes =
        R"([{"type":"1","dst":"10.20.0.0/16","gateway":"192.168.7.1","table":"254",)"
        R"("protocol":"3","scope":"0","flags":[]},{"type":"1","dst":"192.168.7.0/24",)"
        R"("table":"254","protocol":"2","scope":"253","prefsrc":"192.168.7.20","flags":[]},{"type":"2",)"
        R"("dst":"192.168.7.20","table":"255","protocol":"2","scope":"254",)"
        R"("prefsrc":"192.168.7.20","flags":[]},{"type":"3","dst":"192.168.7.255",)"
        R"("table":"255","protocol":"2","scope":"253","prefsrc":"192.168.7.20","flags":[]}])";
    const Command add{"ip", "-4", "address", "add", "192.168.50.7/24", "dev", "inet"};
    runner.exitOf = failing({add});
    AdapterFailure failure;
    // Goes to AdapterChange directly, as the exported functions look the adapter up in the list of
    // this machine, where none of this name needs to exist. The record has no gateway, so the
    // failing address is the last step of the change and no route has to be taken away.
    EXPECT_FALSE(AdapterChange(runner, clockMovingBy(std::chrono::seconds(0)), runner.scan())
                     .apply(record("inet", "192.168.50.7", "255.255.255.0", "", 0), "inet", failure));
    EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed);
    EXPECT_EQ(runner.commands,
              (std::vector<Command>{{"ip", "-4", "address", "flush", "dev", "inet"},
                                    add,
                                    {"ip", "-4", "address", "del", "192.168.50.7/24", "dev", "inet"},
                                    {"ip", "-4", "address", "replace", "192.168.7.20/24", "broadcast",
                                     "192.168.7.255", "scope", "0", "label", "inet", "dev", "inet"},
                                    {"ip", "-4", "route", "append", "10.20.0.0/16", "via", "192.168.7.1", "dev",
                                     "inet", "table", "main", "proto", "3", "scope", "0", "metric", "0"}}));
    EXPECT_EQ(failure.text, "ip exited with 2; the adapter's previous settings were put back: 192.168.7.20/24 and "
                            "the route to 10.20.0.0/16 via 192.168.7.1 (metric 0)");
}

// What is read of "ip -N"'s output of the adapter's own routes, and what is
// left to the kernel: the routes it makes again for the addresses given
// back, which are only checked. An address without a prefix route (as a
// network manager gives one) and a secondary address get none from it, so
// the route to their subnet that was there is given back, whatever its
// protocol. Flags the kernel sets of itself are not given back as words.
// Routes on the link come before those through a gateway.
TEST(AdapterSnapshot, ReadsWhatCanBeGivenBackAndLeavesTheRest)
{
    // The first address has noprefixroute, the second is secondary with a metric and a label of
    // its own. The list ends with an empty object, which has to be passed over and not taken for
    // an adapter that cannot be read.
    const std::string addresses =
        R"([{"ifindex":3,"ifname":"eth0","addr_info":[{"family":"inet","local":"10.1.0.5","prefixlen":24,)"
        R"("scope":"0","noprefixroute":true,"label":"eth0","valid_life_time":4294967295,)"
        R"("preferred_life_time":4294967295},{"family":"inet","local":"10.1.0.6","prefixlen":24,"metric":50,)"
        R"("scope":"0","secondary":true,"deprecated":true,"dynamic":true,"label":"eth0:1",)"
        R"("valid_life_time":100,"preferred_life_time":0}]},{}])";
    const std::string routes =
        R"([{"type":"1","dst":"10.52.0.0/16","gateway":"10.77.0.1","table":"254",)"
        R"("protocol":"3","scope":"0","flags":["onlink","linkdown"]},{"type":"1","dst":"10.1.0.0/24",)"
        R"("table":"254","protocol":"2","scope":"253","prefsrc":"10.1.0.5","flags":[]},)"
        R"({"type":"1","dst":"10.1.0.254","table":"254","protocol":"4","scope":"253",)"
        R"("flags":[]},{"type":"2","dst":"10.1.0.5","table":"255","protocol":"2","scope":"254",)"
        R"("prefsrc":"10.1.0.5","flags":[]},{"type":"2","dst":"10.1.0.6","table":"255","protocol":"2",)"
        R"("scope":"254","prefsrc":"10.1.0.5","flags":[]},{"type":"3","dst":"10.1.0.255","table":"255",)"
        R"("protocol":"2","scope":"253","prefsrc":"10.1.0.5","flags":[]}])";
    AdapterSnapshot snapshot;
    // The addresses are read into the snapshot first, because parseRoutes goes by them: which
    // routes the kernel will make by itself can only be told from the addresses that the same
    // snapshot already holds.
    ASSERT_TRUE(AdapterSnapshot::parseAddresses(addresses, "eth0", snapshot));
    ASSERT_TRUE(AdapterSnapshot::parseRoutes(routes, "eth0", {}, snapshot));
    EXPECT_EQ(snapshot.held, (std::vector<AdapterSetting>{
                        address("10.1.0.5/24", {"scope", "0", "label", "eth0", "noprefixroute"}),
                        address("10.1.0.6/24", {"scope", "0", "label", "eth0:1", "metric", "50"}, 100, 0),
                        route("10.1.0.0/24", "", 0, "main", {"proto", "2", "scope", "253", "src", "10.1.0.5"}),
                        route("10.1.0.254", "", 0, "main", {"proto", "4", "scope", "253"}),
                        route("10.52.0.0/16", "10.77.0.1", 0, "main", {"proto", "3", "scope", "0", "onlink"}),
                    }));
    EXPECT_EQ(snapshot.kept,
              (std::vector<AdapterSetting>{
                  route("10.1.0.5", "", 0, "local", {"local", "proto", "2", "scope", "254", "src", "10.1.0.5"}),
                  route("10.1.0.6", "", 0, "local", {"local", "proto", "2", "scope", "254", "src", "10.1.0.5"}),
                  route("10.1.0.255", "", 0, "local", {"broadcast", "proto", "2", "scope", "253", "src", "10.1.0.5"}),
              }));
    // Nothing is noted for removal: with one address marked noprefixroute and the other secondary,
    // the kernel makes no subnet route when they are given back.
    EXPECT_TRUE(snapshot.unheld.empty());
    EXPECT_TRUE(snapshot.unrestorable.empty());
    AdapterSnapshot none;
    // An empty list is a good answer and means an adapter that holds nothing. An empty text is
    // not, as a later test has it.
    EXPECT_TRUE(AdapterSnapshot::parseAddresses("[]", "eth0", none));
    EXPECT_TRUE(AdapterSnapshot::parseRoutes("[]", "eth0", {}, none));
    EXPECT_TRUE(none.held.empty());
    EXPECT_TRUE(none.kept.empty());
}

// Which route of the kernel's protocol the kernel makes again when the
// addresses are given back, and which is given back: only one exactly as the
// kernel makes it for an address that gets one is left to it. The route to
// its subnet the kernel makes for such an address, and that the adapter did
// not hold, is noted to be taken away again.
TEST(AdapterSnapshot, LeavesOutOnlyTheRoutesTheKernelMakesAgain)
{
    const auto shown = [](const std::string &addresses) {
        return R"([{"ifindex":3,"ifname":"eth0","addr_info":[)" + addresses + "]}]";
    };
    const std::string primary = R"({"family":"inet","local":"10.1.0.5","prefixlen":24,"broadcast":"10.1.0.255",)"
                                R"("scope":"0","label":"eth0"})";
    const std::string secondary = R"({"family":"inet","local":"10.1.0.6","prefixlen":24,"scope":"0",)"
                                  R"("secondary":true,"label":"eth0"})";
    const std::string metric50 = R"({"family":"inet","local":"10.1.0.5","prefixlen":24,"metric":50,)"
                                 R"("scope":"0","label":"eth0"})";
    const std::string noPrefixRoute = R"({"family":"inet","local":"10.1.0.5","prefixlen":24,"scope":"0",)"
                                      R"("noprefixroute":true,"label":"eth0"})";
    // The subnet route the kernel makes for the primary address, with more of it.
    const auto subnetRoute = [](const std::string &more) {
        // The argument is put behind the last field and before the closing brace, so it has to
        // begin with a comma, or be empty for the plain route.
        return R"({"type":"1","dst":"10.1.0.0/24","table":"254","protocol":"2","scope":"253",)"
               R"("prefsrc":"10.1.0.5","flags":[])"
               + more + "}";
    };
    const auto subnet = [](unsigned long metric, const char *source, const char *table = "main",
                           const char *scope = "253") {
        return route("10.1.0.0/24", "", metric, table, {"proto", "2", "scope", scope, "src", source});
    };
    // A route of the kernel's protocol is compared in full with the one the kernel would make.
    // With an address of metric 50 and a route of metric 100, the route is given back, and the one
    // of metric 50, which will appear along with the address, is noted in unheld to be removed.
    // When they agree, both lists stay empty.
    const struct
    {
        const char *what;
        std::string addresses, routes;
        std::vector<AdapterSetting> givenBack, unheld;
    } cases[] = {
        {"the primary address's subnet route", primary, subnetRoute(""), {}, {}},
        {"the same while the link is down", primary,
         R"({"type":"1","dst":"10.1.0.0/24","table":"254","protocol":"2","scope":"253",)"
         R"("prefsrc":"10.1.0.5","flags":["linkdown"]})",
         {}, {}},
        {"the subnet route a network manager made for an address without one", noPrefixRoute,
         subnetRoute(R"(,"metric":100)"), {subnet(100, "10.1.0.5")}, {}},
        {"the subnet route with the address's metric", metric50, subnetRoute(R"(,"metric":50)"), {}, {}},
        {"a subnet route with another metric than the address's", metric50, subnetRoute(R"(,"metric":100)"),
         {subnet(100, "10.1.0.5")}, {subnet(50, "10.1.0.5")}},
        {"a subnet route without the address's metric", metric50, subnetRoute(""), {subnet(0, "10.1.0.5")},
         {subnet(50, "10.1.0.5")}},
        {"a subnet route from a secondary address", primary + "," + secondary,
         R"({"type":"1","dst":"10.1.0.0/24","table":"254","protocol":"2","scope":"253",)"
         R"("prefsrc":"10.1.0.6","flags":[]})",
         {subnet(0, "10.1.0.6")}, {subnet(0, "10.1.0.5")}},
        {"a route to a /32 address",
         R"({"family":"inet","local":"10.1.0.7","prefixlen":32,"scope":"0","label":"eth0"})",
         R"({"type":"1","dst":"10.1.0.7","table":"254","protocol":"2","scope":"253",)"
         R"("prefsrc":"10.1.0.7","flags":[]})",
         {route("10.1.0.7", "", 0, "main", {"proto", "2", "scope", "253", "src", "10.1.0.7"})}, {}},
        {"a route to the network 0.0.0.0",
         R"({"family":"inet","local":"0.1.2.3","prefixlen":8,"scope":"0","label":"eth0"})",
         R"({"type":"1","dst":"0.0.0.0/8","table":"254","protocol":"2","scope":"253",)"
         R"("prefsrc":"0.1.2.3","flags":[]})",
         {route("0.0.0.0/8", "", 0, "main", {"proto", "2", "scope", "253", "src", "0.1.2.3"})}, {}},
        {"a subnet route in another table", primary,
         R"({"type":"1","dst":"10.1.0.0/24","table":"100","protocol":"2","scope":"253",)"
         R"("prefsrc":"10.1.0.5","flags":[]})",
         {subnet(0, "10.1.0.5", "100")}, {subnet(0, "10.1.0.5")}},
        {"a subnet route of another scope", primary,
         R"({"type":"1","dst":"10.1.0.0/24","table":"254","protocol":"2","scope":"0",)"
         R"("prefsrc":"10.1.0.5","flags":[]})",
         {subnet(0, "10.1.0.5", "main", "0")}, {subnet(0, "10.1.0.5")}},
        {"a subnet route with a metric of its own", primary, subnetRoute(R"(,"metrics":[{"mtu":1400}])"),
         {route("10.1.0.0/24", "", 0, "main", {"proto", "2", "scope", "253", "src", "10.1.0.5", "mtu", "1400"})},
         {subnet(0, "10.1.0.5")}},
        {"an address labelled like a flag", R"({"family":"inet","local":"10.1.0.5","prefixlen":24,)"
                                            R"("scope":"0","label":"noprefixroute"})",
         subnetRoute(""), {}, {}},
        {"the local and broadcast routes of the addresses, the subnet route deleted", primary + "," + secondary,
         R"({"type":"2","dst":"10.1.0.5","table":"255","protocol":"2","scope":"254",)"
         R"("prefsrc":"10.1.0.5","flags":[]},{"type":"2","dst":"10.1.0.6","table":"255",)"
         R"("protocol":"2","scope":"254","prefsrc":"10.1.0.5","flags":[]},{"type":"3",)"
         R"("dst":"10.1.0.255","table":"255","protocol":"2","scope":"253","prefsrc":"10.1.0.5","flags":[]})",
         {}, {subnet(0, "10.1.0.5")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        AdapterSnapshot snapshot;
        ASSERT_TRUE(AdapterSnapshot::parseAddresses(shown(c.addresses), "eth0", snapshot));
        ASSERT_TRUE(AdapterSnapshot::parseRoutes("[" + c.routes + "]", "eth0", {}, snapshot));
        std::vector<AdapterSetting> routes = snapshot.held;
        // Leaves only the routes, as held has the addresses in it too and the rows list what is
        // expected of the routes alone.
        routes.erase(std::remove_if(routes.begin(), routes.end(), [](const AdapterSetting &s) { return !s.isRoute(); }),
                     routes.end());
        EXPECT_EQ(routes, c.givenBack);
        EXPECT_EQ(snapshot.unheld, c.unheld);
        EXPECT_TRUE(snapshot.unrestorable.empty());
    }
}

// Every attribute of a route that "ip" can set comes back with the route
// as it was, each lock on a metric too: "ip -json" shows no lock, the
// kernel's route dump does. What "ip -N" shows is copied from iproute2 6.1, of
// routes made with these attributes in a network namespace.
TEST(AdapterChange, ARouteComesBackWithItsAttributesAndLocks)
{
    // The argument goes between the destination and the gateway, without a comma at either end. As
    // JSON fields have no order, it makes no difference to the reading where they stand.
    const auto shown = [](const std::string &more) {
        return R"([{"type":"1","dst":"10.20.0.0/16",)" + more
               + R"(,"gateway":"127.0.0.2","table":"254","protocol":"3","scope":"0","flags":[]}])";
    };
    // Makes the entry of the kernel's dump that belongs to the route of shown. It has to agree
    // with it in destination, gateway and protocol, RTPROT_BOOT being the 3 in the text, since
    // this is how a lock finds its route; locks alone differ.
    const auto locked = [](std::vector<int> metrics) {
        KernelRouteScan::Route r;
        r.destination = "10.20.0.0/16";
        r.gateway = "127.0.0.2";
        r.protocol = RTPROT_BOOT;
        r.onAdapter = true;
        // A metric is a bit at the place of its number, so several locks fit in one value: with
        // Mtu being 2 it is 1 << 2 = 4, and Mtu together with Window, which is 3, gives 4 + 8 =
        // 12.
        for (int m : metrics)
            r.locked |= 1u << m;
        return r;
    };
    // The words of a row stand between the scope and the metric, the place where the command has a
    // route's further attributes. An empty list gives the plain route, and another gateway can be
    // named for the row with two routes.
    const auto givenBack = [](std::vector<std::string> words, const char *gateway = "127.0.0.2") {
        Command c{"ip", "-4", "route", "append", "10.20.0.0/16", "via", gateway, "dev", "lo", "table", "main",
                  "proto", "3", "scope", "0"};
        c.insert(c.end(), words.begin(), words.end());
        c.insert(c.end(), {"metric", "0"});
        return c;
    };
    // RTAX_ numbers of the metrics, as the kernel numbers them.
    enum { Mtu = 2, Window, Rtt, Rttvar, Ssthresh, Cwnd, Advmss, Reordering, Hoplimit, Initcwnd, Features, RtoMin,
           Initrwnd, Quickack, CcAlgo };
    // A row pairs the text of "ip" with the command expected from it. A realm without "from" is
    // given as "0/5"; times have their unit, 2000 becoming "2000ms". A lock puts the word "lock"
    // in front of the value, even for an mtu of 0. rto_min has none although the dump shows it
    // locked, as ip sets that lock unasked. "ecn" has no value and comes last, as a feature.
    const struct
    {
        const char *what;
        std::string routes;
        // Empty where no lock is at stake, and the routes are then given back without any. In the
        // row of two routes alike but for their metrics, nothing but the order can pair the
        // entries: the first has no lock and belongs to the mtu of 1400, the second has one and
        // belongs to 1300.
        std::vector<KernelRouteScan::Route> scanned;
        std::vector<Command> putBack; // the last commands
    } cases[] = {
        {"mtu, initcwnd and a realm", shown(R"("flow":{"to":"5"},"metrics":[{"mtu":1400,"initcwnd":10}])"), {},
         {givenBack({"realms", "0/5", "mtu", "1400", "initcwnd", "10"})}},
        {"every other metric ip sets, and realms from and to",
         shown(R"("flow":{"from":"3","to":"4"},"metrics":[{"mtu":1300,"window":1000,"rtt":12,"rttvar":12,)"
               R"("ssthresh":20,"cwnd":10,"advmss":1200,"reordering":4,"hoplimit":60,"initrwnd":12,"quickack":1,)"
               R"("fastopen_no_cookie":1}])"),
         {},
         {givenBack({"realms", "3/4", "mtu", "1300", "window", "1000", "rtt", "12ms", "rttvar", "12ms", "ssthresh",
                     "20", "cwnd", "10", "advmss", "1200", "reordering", "4", "hoplimit", "60", "initrwnd", "12",
                     "quickack", "1", "fastopen_no_cookie", "1"})}},
        {"locked metrics, a congestion control and ECN",
         shown(R"("flow":{"to":"7"},"metrics":[{"window":1000,"rtt":12,"rttvar":12,"ssthresh":20,"cwnd":10,)"
               R"("advmss":1100,"reordering":3,"hoplimit":64,"initcwnd":5,"ecn":null,"initrwnd":6,)"
               R"("congestion":"cubic"}])"),
         {locked({Window, Rtt, Rttvar, Ssthresh, Cwnd, Advmss, Reordering, Hoplimit, Initcwnd, Initrwnd})},
         {givenBack({"realms", "0/7", "window", "lock", "1000", "rtt", "lock", "12ms", "rttvar", "lock", "12ms",
                     "ssthresh", "lock", "20", "cwnd", "lock", "10", "advmss", "lock", "1100", "reordering", "lock",
                     "3", "hoplimit", "lock", "64", "initcwnd", "lock", "5", "initrwnd", "lock", "6", "congctl",
                     "cubic", "features", "ecn"})}},
        {"a locked mtu of 0, times of seconds and rto_min, which ip always locks",
         shown(R"("metrics":[{"mtu":0,"rtt":2000,"rttvar":1500,"rto_min":300}])"), {locked({Mtu, RtoMin})},
         {givenBack({"mtu", "lock", "0", "rtt", "2000ms", "rttvar", "1500ms", "rto_min", "300ms"})}},
        {"a locked congestion control", shown(R"("metrics":[{"congestion":"cubic"}])"), {locked({CcAlgo})},
         {givenBack({"congctl", "lock", "cubic"})}},
        {"a type of service", shown(R"("tos":"0x10")"), {}, {givenBack({"tos", "0x10"})}},
        // Alike but for their metrics, the kernel's dump and "ip" list them in the same order.
        {"two routes of one key alike but for their metrics, the second one's locked: each with its own",
         R"([{"type":"1","dst":"10.20.0.0/16","gateway":"127.0.0.2","table":"254","protocol":"3","scope":"0",)"
         R"("flags":[],"metrics":[{"mtu":1400}]},{"type":"1","dst":"10.20.0.0/16","gateway":"127.0.0.2",)"
         R"("table":"254","protocol":"3","scope":"0","flags":[],"metrics":[{"mtu":1300}]}])",
         {locked({}), locked({Mtu})},
         {givenBack({"mtu", "1400"}), givenBack({"mtu", "lock", "1300"})}},
        {"two routes of one key, each appended in the order listed",
         R"([{"type":"1","dst":"10.20.0.0/16","gateway":"127.0.0.3","table":"254","protocol":"3","scope":"0",)"
         R"("flags":[]},{"type":"1","dst":"10.20.0.0/16","gateway":"127.0.0.2","table":"254","protocol":"3",)"
         R"("scope":"0","flags":[]}])",
         {}, {givenBack({}, "127.0.0.3"), givenBack({})}},
    };
    ASSERT_TRUE(MacInit());
    const Command newRoute{"ip",  "-4", "route",  "append", "default", "via",
                           "192.168.50.1", "dev", "lo", "metric", "1"};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.routes = c.routes;
        runner.scanned = c.scanned;
        // Only the new default route fails, so all steps of the put back succeed. What is shown
        // stays the same throughout, locks included, and the restore must come out as Done.
        runner.exitOf = failing({newRoute});
        AdapterFailure failure;
        EXPECT_FALSE(applyWith(runner, record("lo", "192.168.50.7", "255.255.255.0", "192.168.50.1", 0), failure));
        EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed);
        EXPECT_EQ(failure.restore, AdapterFailure::Restore::Done) << failure.text;
        // Asserted because the next line counts back from the end of the list. Only the last
        // commands are compared, as the routes to give back come after all else.
        ASSERT_GE(runner.commands.size(), c.putBack.size());
        EXPECT_EQ(std::vector<Command>(runner.commands.end() - long(c.putBack.size()), runner.commands.end()),
                  c.putBack);
    }
}

// After the put back the adapter is read again and compared with what it
// held: what stays through a change (a route through a nexthop object, a
// route of several next hops with one through another adapter, the
// kernel's routes of the addresses) is named only when it is not as it was,
// the kernel's routes of an address that is missing with the address; a
// route to its subnet that the adapter did not hold is taken away after the
// address, and named when it stays; when the adapter cannot be read again,
// nothing is named put back. What "ip -N" shows is copied from iproute2
// 6.1, of an adapter holding these in a network namespace.
TEST(AdapterChange, TheAdapterReadAgainIsComparedWithWhatItHeld)
{
    using Restore = AdapterFailure::Restore;
    // Within this test the name stands for a text and hides the helper function that builds an
    // address setting.
    const std::string address =
        R"([{"ifindex":3,"ifname":"lo","addr_info":[{"family":"inet","local":"10.1.0.5","prefixlen":24,)"
        R"("scope":"0","label":"lo","valid_life_time":4294967295,"preferred_life_time":4294967295}]}])";
    const std::string noAddress = R"([{"ifindex":3,"ifname":"lo","addr_info":[]}])";
    const std::string subnet = R"({"type":"1","dst":"10.1.0.0/24","table":"254","protocol":"2","scope":"253",)"
                               R"("prefsrc":"10.1.0.5","flags":[]})";
    const std::string throughObject =
        R"({"type":"1","dst":"10.60.0.0/16","nhid":7,"gateway":"10.1.0.254","table":"254","protocol":"3",)"
        R"("scope":"0","flags":[],"nh_info":{"id":7,"gateway":"10.1.0.254","dev":"lo","scope":"253",)"
        R"("protocol":"0","flags":[]}})";
    const std::string local = R"({"type":"2","dst":"10.1.0.5","table":"255","protocol":"2","scope":"254",)"
                              R"("prefsrc":"10.1.0.5","flags":[]},{"type":"3","dst":"10.1.0.255","table":"255",)"
                              R"("protocol":"2","scope":"253","prefsrc":"10.1.0.5","flags":[]})";
    // The same, the kernel's local route of the address alone.
    const std::string localOnly = R"({"type":"2","dst":"10.1.0.5","table":"255","protocol":"2","scope":"254",)"
                                  R"("prefsrc":"10.1.0.5","flags":[]})";
    // Its two hops lead through different adapters, and everyHop keeps its default, so the change
    // is not refused as it is for a route whose hops all go through the adapter. It is held to be
    // compared afterwards.
    KernelRouteScan::Route multipath;
    multipath.destination = "10.8.0.0/16";
    multipath.protocol = RTPROT_BOOT;
    multipath.multipath = true;
    multipath.hops = {{"10.1.0.254", 3, 1, 0}, {"10.2.0.254", 4, 1, 0}};
    // The same route with one hop marked dead and its link down. Seen after the put back it is not
    // the route as it was, so it counts as missing, and it must be named a single time although
    // the old and the new form both differ from each other.
    KernelRouteScan::Route multipathDead = multipath;
    multipathDead.hops[0].flags = RTNH_F_DEAD | RTNH_F_LINKDOWN;
    const Command newRoute{"ip", "-4", "route", "append", "default", "via", "10.1.0.99", "dev", "lo", "metric", "1"};
    const Command putBack{"ip", "-4", "address", "replace", "10.1.0.5/24", "scope", "0", "label", "lo", "dev", "lo"};
    // Describes the kernel's route with all its words, source, scope and protocol included, so
    // that only this one is taken away and not another route to the same subnet.
    const Command takeAwaySubnet{"ip",     "-4",  "route", "del",   "10.1.0.0/24", "dev", "lo",  "table", "main",
                                 "proto", "2",   "scope", "253",   "src",         "10.1.0.5", "metric", "0"};
    const std::string putBackText = "ip exited with 2; the adapter's previous settings were put back: ";
    const std::string notBackText = "ip exited with 2; the adapter could not be set back to its previous settings; ";
    // The five fields from routes on set what is seen before and after, the rest is expected. An
    // address that is back but lacks the kernel's route to its subnet is a failed restore, and the
    // route is named. With the address itself missing, its routes are not named beside it.
    const struct
    {
        const char *what;
        std::string routes;                                    // before
        std::optional<std::string> addressesAfter, routesAfter; // when not as before
        std::optional<std::vector<KernelRouteScan::Route>> scannedAfter;
        std::vector<Command> failingToo;
        // True where the adapter held the address without the kernel's route to its subnet.
        // Putting the address back brings that route along, so it has to be removed to end where
        // the adapter began.
        bool takesAwayTheSubnetRoute;
        std::string text;
        Restore restore;
        // With the adapter unreadable afterwards only the exit codes are left to go by. They show
        // that the address failed, so it is named as not put back, and the restore state is
        // Unchecked, which is neither Done nor Failed.
        std::optional<int> readExitAfter = {};
    } cases[] = {
        {"everything as it was", jsonArray({subnet, throughObject, local}), {}, {}, {}, {}, false,
         putBackText + "10.1.0.5/24", Restore::Done},
        {"the route through a nexthop object is gone", jsonArray({subnet, throughObject, local}), {},
         jsonArray({subnet, local}), {}, {}, false,
         notBackText + "not put back: the route to 10.60.0.0/16 via 10.1.0.254 (metric 0)", Restore::Failed},
        {"the route of several next hops is gone", jsonArray({subnet, local}), {}, {},
         std::vector<KernelRouteScan::Route>{}, {}, false,
         notBackText + "not put back: the multipath route to 10.8.0.0/16", Restore::Failed},
        {"a next hop of the route of several is still dead: named once", jsonArray({subnet, local}), {}, {},
         std::vector<KernelRouteScan::Route>{multipathDead}, {}, false,
         notBackText + "not put back: the multipath route to 10.8.0.0/16", Restore::Failed},
        {"the kernel's route to the subnet is gone, the address back", jsonArray({subnet, local}), {},
         jsonArray({local}), {}, {}, false,
         notBackText + "not put back: the route to 10.1.0.0/24 on the link (metric 0)", Restore::Failed},
        {"the kernel's local and broadcast routes of the address are gone, the address back",
         jsonArray({subnet, local}), {}, jsonArray({subnet}), {}, {}, false,
         notBackText + "not put back: the local route to 10.1.0.5 in table local and the broadcast route to "
                       "10.1.0.255 in table local",
         Restore::Failed},
        {"the kernel's broadcast route of the address is gone", jsonArray({subnet, local}), {},
         jsonArray({subnet, localOnly}), {}, {}, false,
         notBackText + "not put back: the broadcast route to 10.1.0.255 in table local", Restore::Failed},
        {"the address is gone, and its routes with it", jsonArray({subnet, local}), noAddress, "[]", {}, {putBack},
         false, notBackText + "not put back: 10.1.0.5/24", Restore::Failed},
        {"the route to the subnet the adapter did not hold is taken away", jsonArray({local}), {}, {}, {}, {}, true,
         putBackText + "10.1.0.5/24", Restore::Done},
        {"the route to the subnet the adapter did not hold stays", jsonArray({local}), {},
         jsonArray({subnet, local}), {}, {takeAwaySubnet}, true,
         notBackText + "not taken away: the route to 10.1.0.0/24 on the link (metric 0)", Restore::Failed},
        {"the adapter cannot be read again", jsonArray({subnet, local}), {}, {}, {}, {putBack}, false,
         "ip exited with 2; the adapter could not be read again to check that its previous settings are back; not "
         "put back: 10.1.0.5/24",
         Restore::Unchecked, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.showAddresses = {"ip", "-N", "-4", "-json", "address", "show", "dev", "lo"};
        runner.show(address, c.routes, {multipath});
        runner.addressesAfter = c.addressesAfter;
        runner.routesAfter = c.routesAfter;
        runner.scannedAfter = c.scannedAfter;
        runner.readExitAfter = c.readExitAfter;
        std::vector<Command> failingCommands = {newRoute};
        failingCommands.insert(failingCommands.end(), c.failingToo.begin(), c.failingToo.end());
        runner.exitOf = failing(failingCommands);
        AdapterFailure failure;
        EXPECT_FALSE(AdapterChange(runner, clockMovingBy(std::chrono::seconds(0)), runner.scan())
                         .apply(record("lo", "10.1.0.50", "255.255.255.0", "10.1.0.99", 0), "lo", failure));
        EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed);
        EXPECT_EQ(failure.text, c.text);
        EXPECT_EQ(failure.restore, c.restore);
        // Counts the command in both directions: once where the route has to go, and not at all
        // where the adapter held it, as taking it away there would do harm.
        EXPECT_EQ(std::count(runner.commands.begin(), runner.commands.end(), takeAwaySubnet),
                  c.takesAwayTheSubnetRoute ? 1 : 0);
        if (c.takesAwayTheSubnetRoute) {
            // The kernel makes the route when the address is put back. Removing it any sooner
            // would leave it to appear afterwards.
            EXPECT_EQ(runner.commands.back(), takeAwaySubnet); // after the address it comes with
        }
    }
}

// What the adapter holds must be known before it is changed: when "ip" or
// the kernel's route dump fails, or "ip" shows what is not understood,
// nothing is changed.
TEST(AdapterResetExports, AnAdapterWhoseSettingsCannotBeReadIsNotChanged)
{
    // An address of the adapter as "ip" shows it, with fields in place of its usual ones.
    const auto addressShown = [](const std::string &fields) {
        // The fields are given without a comma at their end, as the text that follows starts with
        // one.
        return R"([{"ifindex":1,"ifname":"lo","addr_info":[{"family":"inet",)" + fields
               + R"(,"label":"lo","valid_life_time":4294967295,"preferred_life_time":4294967295}]}])";
    };
    // Each row has one thing that cannot be understood, and that must be enough to stop: skipping
    // an odd entry would mean losing it when the adapter is flushed. The label "lo:0123456789abc"
    // has 16 characters, one more than Linux holds. "\t" in the other label is JSON's escape and
    // becomes a control character only when read. A noprefixroute of "yes" is refused, as the flag
    // is true or absent.
    const struct
    {
        const char *what;
        int readExit;
        std::string addresses, routes;
        bool scanWorks = true;
    } cases[] = {
        {"ip fails", 1, "", ""},
        {"ip does not finish", -1, "", ""},
        {"an ip that shows no JSON", 0,
         "1: lo    inet 127.0.0.1/8 scope host lo\\       valid_lft forever preferred_lft forever\n", "[]"},
        {"nothing shown", 0, "", "[]"},
        {"the kernel's route dump cannot be read", 0, kLoopbackAddress, "[]", false},
        {"an address without its address", 0, addressShown(R"("prefixlen":24,"scope":"0")"), "[]"},
        {"an address without its prefix", 0, addressShown(R"("local":"10.0.0.1","scope":"0")"), "[]"},
        {"a prefix beyond 32", 0, addressShown(R"("local":"10.0.0.1","prefixlen":33,"scope":"0")"), "[]"},
        {"a scope that is no word", 0, addressShown(R"("local":"10.0.0.1","prefixlen":24,"scope":"-x y")"), "[]"},
        {"a flag that is not set", 0,
         addressShown(R"("local":"10.0.0.1","prefixlen":24,"scope":"0","noprefixroute":"yes")"), "[]"},
        {"a label with a control character", 0,
         R"([{"ifindex":1,"ifname":"lo","addr_info":[{"family":"inet","local":"10.0.0.1","prefixlen":24,)"
         R"("scope":"0","label":"lo:a\tb"}]}])",
         "[]"},
        {"a label longer than the kernel holds one", 0,
         R"([{"ifindex":1,"ifname":"lo","addr_info":[{"family":"inet","local":"10.0.0.1","prefixlen":24,)"
         R"("scope":"0","label":"lo:0123456789abc"}]}])",
         "[]"},
        {"another adapter's addresses", 0,
         R"([{"ifindex":2,"ifname":"eth0","addr_info":[{"family":"inet","local":"10.0.0.1","prefixlen":24}]}])",
         "[]"},
        {"a metric that is no number", 0, kLoopbackAddress,
         R"([{"type":"1","dst":"default","gateway":"10.1.0.1","table":"254","protocol":"3",)"
         R"("scope":"0","metric":"high","flags":[]}])"},
        {"a route's flags that are no list", 0, kLoopbackAddress,
         R"([{"type":"1","dst":"10.9.0.0/16","gateway":"10.1.0.254","table":"254","protocol":"3",)"
         R"("scope":"0","flags":"onlink"}])"},
        {"a route metric that is no number", 0, kLoopbackAddress,
         R"([{"type":"1","dst":"10.51.0.0/16","gateway":"10.1.0.1","table":"254","protocol":"3",)"
         R"("scope":"0","flags":[],"metrics":[{"mtu":"large"}]}])"},
        {"another adapter's route", 0, kLoopbackAddress,
         R"([{"type":"1","dst":"10.3.0.0/24","dev":"eth1","table":"254","protocol":"3","scope":"253",)"
         R"("flags":[]}])"},
    };
    ASSERT_TRUE(MacInit());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.readExit = c.readExit;
        runner.scanWorks = c.scanWorks;
        // Where "ip" fails, the runner keeps its default texts, which are perfectly readable. The
        // refusal can then come only from the exit code and not from an empty output.
        if (c.readExit == 0)
            runner.show(c.addresses, c.routes);
        AdapterFailure failure;
        EXPECT_FALSE(applyWith(runner, record("lo", "192.168.50.7", "255.255.255.0", "192.168.50.1", 0), failure));
        EXPECT_TRUE(runner.commands.empty());
        // Told apart from settings that are understood but cannot be given back: the kind differs,
        // and the list of such settings stays empty, as nothing certain was read.
        EXPECT_EQ(failure.kind, AdapterFailure::Kind::SettingsUnread);
        EXPECT_EQ(failure.value, "lo");
        EXPECT_EQ(failure.text, "the present settings of adapter lo cannot be read");
        EXPECT_TRUE(failure.unrestorable.empty());
    }
}

// What "ip" shows clearly but a failed change could not give back as it
// was is named, each thing, and the change is refused before anything
// changes. Routes of several next hops, every one through the adapter, are
// found in the kernel's route dump ("ip" lists none for an adapter); those
// of other adapters from one of its addresses among the routes from it.
TEST(AdapterResetExports, AnAdapterHoldingWhatCannotBeGivenBackIsRefusedAndEachIsNamed)
{
    using What = UnrestorableSetting::What;
    const auto addressShown = [](const std::string &fields) {
        return R"([{"ifindex":1,"ifname":"lo","addr_info":[{"family":"inet",)" + fields
               + R"(,"label":"lo","valid_life_time":4294967295,"preferred_life_time":4294967295}]}])";
    };
    // everyHop makes the difference: such a route disappears when the adapter loses its address,
    // and is therefore refused. The table is given as a number, 254 coming out as main in the
    // expected settings.
    const auto multipath = [](const char *destination, uint32_t table) {
        KernelRouteScan::Route r;
        r.destination = destination;
        r.table = table;
        r.protocol = 3;
        r.multipath = true;
        r.everyHop = true;
        return r;
    };
    // An entry of the dump for the route of mtuRoute with a single lock. Destination, gateway,
    // table and protocol have to be those in the text, or the lock would be taken for that of
    // another route.
    const auto lockedRoute = [](uint32_t table, int metric) {
        KernelRouteScan::Route r;
        r.destination = "10.51.0.0/16";
        r.gateway = "10.1.0.1";
        r.table = table;
        r.protocol = RTPROT_BOOT;
        r.onAdapter = true;
        r.locked = 1u << metric;
        return r;
    };
    const KernelRouteScan::Route multipathRoute = multipath("10.8.0.0/16", 254);
    // Has the two metrics quickack and rto_min. They meet a lock on quickack alone, which is wrong
    // for both: ip has no way to lock quickack, and it would lock rto_min, which was not locked.
    const std::string mtuRoute =
        R"([{"type":"1","dst":"10.51.0.0/16","gateway":"10.1.0.1","table":"254","protocol":"3",)"
        R"("scope":"0","flags":[],"metrics":[{"quickack":1,"rto_min":300}]}])";
    AdapterSetting peer;
    peer.address = "10.0.0.1";
    AdapterSetting onLink;
    onLink.address = "10.0.0.1/24";
    // The settings here are all well formed; what is missing is a way to set them again with "ip".
    // A field that is not known, such as "encap", counts among them, as dropping it would give
    // back a different route. The last row has three at once and all must be named, addresses
    // before the multipath route.
    const struct
    {
        const char *what;
        std::string addresses, routes;
        std::vector<KernelRouteScan::Route> scanned;
        std::vector<UnrestorableSetting> named;
        const char *text;
        std::string routesFrom = "[]"; // the routes from the adapter's address
    } cases[] = {
        {"a peer address", addressShown(R"("local":"10.0.0.1","address":"10.0.0.2","prefixlen":32,"scope":"0")"),
         "[]", {}, {unrestorable(What::PeerAddress, peer, "10.0.0.2/32")},
         "adapter lo holds the peer address 10.0.0.1 peer 10.0.0.2/32, which a failed change could not give back: "
         "the change is refused"},
        {"a flag ip cannot set", addressShown(R"("local":"10.0.0.1","prefixlen":24,"scope":"0","tentative":true)"),
         "[]", {}, {unrestorable(What::AddressFlag, onLink, "tentative")},
         "adapter lo holds the address 10.0.0.1/24 with the flag tentative, which a failed change could not give "
         "back: the change is refused"},
        {"an anycast address",
         addressShown(R"("local":"10.0.0.1","prefixlen":24,"anycast":"10.0.0.9","scope":"0")"), "[]", {},
         {unrestorable(What::AnycastAddress, onLink, "10.0.0.9")},
         "adapter lo holds the address 10.0.0.1/24 with the anycast address 10.0.0.9, which a failed change could "
         "not give back: the change is refused"},
        {"an address's setting not known here",
         addressShown(R"("local":"10.0.0.1","prefixlen":24,"scope":"0","protocol":"kernel_ll")"), "[]", {},
         {unrestorable(What::AddressKey, onLink, "protocol")},
         "adapter lo holds the address 10.0.0.1/24 with the setting protocol, which a failed change could not give "
         "back: the change is refused"},
        {"a route of two next hops, one through the adapter", kLoopbackAddress, "[]", {multipathRoute},
         {unrestorable(What::MultipathRoute, route("10.8.0.0/16", "", 0, "main", {}))},
         "adapter lo holds the multipath route to 10.8.0.0/16, which a failed change could not give back: the "
         "change is refused"},
        {"a default route of several next hops in another table", kLoopbackAddress, "[]", {multipath("default", 100)},
         {unrestorable(What::MultipathRoute, route("default", "", 0, "100", {}))},
         "adapter lo holds the multipath default route in table 100, which a failed change could not give back: the "
         "change is refused"},
        {"a route through an IPv6 next hop", kLoopbackAddress,
         R"([{"type":"1","dst":"default","via":{"family":"inet6","host":"fe80::1"},"table":"254",)"
         R"("protocol":"3","scope":"0","flags":[]}])",
         {}, {unrestorable(What::RouteKey, route("default", "", 0, "main", {}), "via")},
         "adapter lo holds the default route on the link (metric 0) with the setting via, which a failed change "
         "could not give back: the change is refused"},
        {"a local route the adapter was given", kLoopbackAddress,
         R"([{"type":"2","dst":"10.70.0.0/16","table":"255","protocol":"3","scope":"254",)"
         R"("flags":[]}])",
         {}, {unrestorable(What::RouteType, route("10.70.0.0/16", "", 0, "local", {}), "local")},
         "adapter lo holds the route to 10.70.0.0/16 on the link (metric 0) in table local of type local, which a "
         "failed change could not give back: the change is refused"},
        {"a route flag ip cannot set", kLoopbackAddress,
         R"([{"type":"1","dst":"10.9.0.0/16","gateway":"10.1.0.254","table":"254",)"
         R"("protocol":"3","scope":"0","flags":["offload"]}])",
         {}, {unrestorable(What::RouteFlag, route("10.9.0.0/16", "10.1.0.254", 0, "main", {}), "offload")},
         "adapter lo holds the route to 10.9.0.0/16 via 10.1.0.254 (metric 0) with the flag offload, which a failed "
         "change could not give back: the change is refused"},
        {"a lock ip cannot set, and rto_min without the lock ip always sets", kLoopbackAddress, mtuRoute,
         {lockedRoute(254, 15 /* quickack */)},
         {unrestorable(What::UnlockedMetric, route("10.51.0.0/16", "10.1.0.1", 0, "main", {}), "rto_min"),
          unrestorable(What::LockedMetric, route("10.51.0.0/16", "10.1.0.1", 0, "main", {}), "quickack")},
         "adapter lo holds the route to 10.51.0.0/16 via 10.1.0.1 (metric 0) with its metric rto_min unlocked and "
         "the route to 10.51.0.0/16 via 10.1.0.1 (metric 0) with its metric quickack locked, which a failed change "
         "could not give back: the change is refused"},
        {"a route's setting not known here", kLoopbackAddress,
         R"([{"type":"1","dst":"10.9.0.0/16","encap":"mpls","gateway":"10.1.0.254","table":"254",)"
         R"("protocol":"3","scope":"0","flags":[]}])",
         {}, {unrestorable(What::RouteKey, route("10.9.0.0/16", "10.1.0.254", 0, "main", {}), "encap")},
         "adapter lo holds the route to 10.9.0.0/16 via 10.1.0.254 (metric 0) with the setting encap, which a failed "
         "change could not give back: the change is refused"},
        {"a peer address, a multipath route and a flag, all named",
         R"([{"ifindex":1,"ifname":"lo","addr_info":[{"family":"inet","local":"10.0.0.1","address":"10.0.0.2",)"
         R"("prefixlen":32,"scope":"0","label":"lo"},{"family":"inet","local":"10.5.0.1","prefixlen":24,)"
         R"("scope":"0","label":"lo","tentative":true}]}])",
         "[]", {multipathRoute},
         {unrestorable(What::PeerAddress, peer, "10.0.0.2/32"),
          unrestorable(What::AddressFlag, [] { AdapterSetting a; a.address = "10.5.0.1/24"; return a; }(), "tentative"),
          unrestorable(What::MultipathRoute, route("10.8.0.0/16", "", 0, "main", {}))},
         "adapter lo holds the peer address 10.0.0.1 peer 10.0.0.2/32, the address 10.5.0.1/24 with the flag "
         "tentative and the multipath route to 10.8.0.0/16, which a failed change could not give back: the change is "
         "refused"},
    };
    ASSERT_TRUE(MacInit());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.show(c.addresses, c.routes, c.scanned);
        runner.routesFrom = c.routesFrom;
        AdapterFailure failure;
        EXPECT_FALSE(applyWith(runner, record("lo", "192.168.50.7", "255.255.255.0", "192.168.50.1", 0), failure));
        EXPECT_TRUE(runner.commands.empty());
        // Read, then the routes from each address: nothing else.
        ASSERT_GE(runner.sequence.size(), 4u);
        EXPECT_EQ(std::vector<Command>(runner.sequence.begin(), runner.sequence.begin() + 3),
                  (std::vector<Command>{kShowAddresses, kShowRoutes, {"scan", "lo"}}));
        // Takes the last word of an entry as the source and builds the read from it, so the check
        // holds for whichever addresses a row has. Any other read, such as the one for holders of
        // the new address, would differ and fail.
        for (std::size_t i = 3; i < runner.sequence.size(); ++i)
            EXPECT_EQ(runner.sequence[i], showRoutesFrom(runner.sequence[i].back()));
        EXPECT_EQ(failure.kind, AdapterFailure::Kind::Unrestorable);
        EXPECT_EQ(failure.value, "lo");
        EXPECT_EQ(failure.unrestorable, c.named);
        EXPECT_EQ(failure.text, c.text);
    }
}

// A gateway that is the new address itself, or its subnet's network or
// broadcast address, is refused before any command (the kernel would take
// it and route nowhere). A /31 has no network or broadcast address, so its
// other address is a gateway; a /32 leaves no address for one.
TEST(AdapterResetExports, AGatewayThatLeadsNowhereIsRefusedBeforeAnyCommand)
{
    using Kind = AdapterFailure::Kind;
    const struct
    {
        const char *what, *ip, *mask, *gateway;
        Kind kind;
        const char *error;
    } cases[] = {
        {"the address itself", "192.168.60.7", "255.255.255.0", "192.168.60.7", Kind::GatewayIsAddress,
         "gateway 192.168.60.7 is the IP address itself"},
        {"the network address", "192.168.60.7", "255.255.255.0", "192.168.60.0", Kind::GatewayIsNetwork,
         "gateway 192.168.60.0 is the network address of the subnet 192.168.60.0/24"},
        {"the broadcast address", "192.168.60.7", "255.255.255.0", "192.168.60.255", Kind::GatewayIsBroadcast,
         "gateway 192.168.60.255 is the broadcast address of the subnet 192.168.60.0/24"},
        {"the network address of a /30", "10.0.0.1", "255.255.255.252", "10.0.0.0", Kind::GatewayIsNetwork,
         "gateway 10.0.0.0 is the network address of the subnet 10.0.0.0/30"},
        {"the broadcast address of a /30", "10.0.0.1", "255.255.255.252", "10.0.0.3", Kind::GatewayIsBroadcast,
         "gateway 10.0.0.3 is the broadcast address of the subnet 10.0.0.0/30"},
        {"the other host of a /30", "10.0.0.1", "255.255.255.252", "10.0.0.2", Kind::None, ""},
        {"a /31's other address, though it ends in 0", "10.0.0.1", "255.255.255.254", "10.0.0.0", Kind::None, ""},
        {"a /31's other address, though it ends in 1", "10.0.0.0", "255.255.255.254", "10.0.0.1", Kind::None, ""},
        {"a /31's own address", "10.0.0.1", "255.255.255.254", "10.0.0.1", Kind::GatewayIsAddress,
         "gateway 10.0.0.1 is the IP address itself"},
        {"a /32's own address", "10.0.0.1", "255.255.255.255", "10.0.0.1", Kind::GatewayIsAddress,
         "gateway 10.0.0.1 is the IP address itself"},
        {"beside a /32", "10.0.0.1", "255.255.255.255", "10.0.0.2", Kind::GatewayOutsideSubnet,
         "gateway 10.0.0.2 is outside the subnet 10.0.0.1/32 of IP address 10.0.0.1"},
    };
    ASSERT_TRUE(MacInit());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        AdapterFailure failure;
        const bool ok = applyWith(runner, record("lo", c.ip, c.mask, c.gateway, 0), failure);
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.text, c.error);
        if (c.kind == Kind::None) {
            EXPECT_TRUE(ok);
            ASSERT_EQ(runner.commands.size(), 3u);
            // The third command is the route, and its word 6 the gateway after "via"; the size
            // asserted above makes both positions valid.
            EXPECT_EQ(runner.commands[2][6], c.gateway);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(failure.value, c.gateway);
            // The sequence has the reads in it too, so it being empty says more than an empty list
            // of commands: the gateway is judged from the record alone.
            EXPECT_TRUE(runner.sequence.empty()); // not even read
        }
    }
}

// One message of the kernel's route dump, as bytes: the route's family and
// destination prefix length, then its attributes (type and payload).
using Attributes = std::vector<std::pair<unsigned short, std::vector<unsigned char>>>;
// Lays out the bytes as netlink does: the message header, the rtmsg, then the attributes. The
// header is written last, when the total length is known. Each structure is copied in by memcpy,
// as the vector holds plain bytes and not objects of those types.
std::vector<unsigned char> routeMessage(unsigned char family, unsigned char prefix, const Attributes &attributes)
{
    std::vector<unsigned char> bytes(NLMSG_LENGTH(sizeof(rtmsg)));
    for (const auto &a : attributes) {
        rtattr header{static_cast<unsigned short>(RTA_LENGTH(a.second.size())), a.first};
        const std::size_t at = bytes.size();
        // Grows by the padded size, while the attribute's own length is without padding. The
        // gateway of two bytes has a length of 4 + 2 = 6 but takes up 8, so that the next
        // attribute starts on a multiple of four.
        bytes.resize(at + RTA_SPACE(a.second.size()));
        std::memcpy(&bytes[at], &header, sizeof header);
        std::memcpy(&bytes[at + RTA_LENGTH(0)], a.second.data(), a.second.size());
    }
    nlmsghdr header{};
    header.nlmsg_len = uint32_t(bytes.size());
    header.nlmsg_type = RTM_NEWROUTE;
    rtmsg route{};
    route.rtm_family = family;
    route.rtm_dst_len = prefix;
    // The table is one byte here, so a larger number has to come in an RTA_TABLE attribute. The
    // row with table 1000 has both and expects the attribute to win.
    route.rtm_table = RT_TABLE_MAIN;
    route.rtm_protocol = RTPROT_BOOT;
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + NLMSG_HDRLEN, &route, sizeof route);
    return bytes;
}

// Gives the bytes in the order of this machine, which is right for numbers such as an adapter's
// index. Addresses are in network order and pass through htonl first. Fit only for types that may
// be copied as plain bytes.
template <typename T>
std::vector<unsigned char> bytesOf(const T &value)
{
    std::vector<unsigned char> bytes(sizeof value);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

// Next hops through the adapters of those indexes, each hop len bytes long
// as it says of itself.
std::vector<unsigned char> hops(std::vector<int> adapters, unsigned short len = sizeof(rtnexthop))
{
    std::vector<unsigned char> bytes;
    for (int adapter : adapters) {
        rtnexthop hop{};
        // Only what the hop says of itself changes with len; the bytes written remain those of one
        // rtnexthop. With 200 it claims more than the list has, and with 2 less than its own
        // header, which a reader stepping by this length would not get past properly.
        hop.rtnh_len = len;
        hop.rtnh_ifindex = adapter;
        const std::vector<unsigned char> one = bytesOf(hop);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

// What is kept of the kernel's route messages for the adapter of index 7,
// and that a message never leads the reading past its own bytes.
TEST(KernelRouteScan, KeepsTheRoutesThroughTheAdapterThatIpCannotShowWhole)
{
    const auto address = [](uint32_t a) { return bytesOf(htonl(a)); };
    // Metrics are attributes within an attribute. This one holds a single entry, RTAX_LOCK, whose
    // value has a bit for each locked metric; for the mtu, number 2, it is 1 << 2 = 4. With the
    // entry's header of four bytes the whole is 8 bytes long.
    const std::vector<unsigned char> lockedMtu = [] {
        const rtattr lock{RTA_LENGTH(sizeof(uint32_t)), RTAX_LOCK};
        const uint32_t mtuBit = 1u << RTAX_MTU;
        std::vector<unsigned char> bytes = bytesOf(lock);
        const std::vector<unsigned char> value = bytesOf(mtuBit);
        bytes.insert(bytes.end(), value.begin(), value.end());
        return bytes;
    }();
    // Builds a proper message and then changes the length of its only attribute, which sits right
    // behind the rtmsg, to 200, where 8 bytes are left. The route would be kept if the index in it
    // were believed.
    const std::vector<unsigned char> overlong = [] {
        std::vector<unsigned char> bytes = routeMessage(AF_INET, 32, {{RTA_OIF, bytesOf(uint32_t(7))}});
        rtattr header;
        std::memcpy(&header, &bytes[NLMSG_LENGTH(sizeof(rtmsg))], sizeof header);
        header.rta_len = 200;
        std::memcpy(&bytes[NLMSG_LENGTH(sizeof(rtmsg))], &header, sizeof header);
        return bytes;
    }();
    // Kept are the routes on adapter 7, those with a hop through it, and those of another adapter
    // that have both a preferred source and a lock; with one of the two alone the route is
    // dropped. Lengths that do not fit drop the message, but a gateway too short for an address is
    // only left out. The fields after kept are compared for kept routes only.
    const struct
    {
        const char *what;
        std::vector<unsigned char> message;
        std::size_t cut; // bytes left out of the end
        bool kept;
        const char *destination, *gateway, *source;
        uint32_t table, metric, locked;
        bool onAdapter, multipath, everyHop;
        std::vector<unsigned> hopDevices;
    } cases[] = {
        {"a route of two next hops, one through the adapter",
         routeMessage(AF_INET, 16, {{RTA_DST, address(0x0A080000)}, {RTA_TABLE, bytesOf(uint32_t(1000))},
                                    {RTA_MULTIPATH, hops({8, 7})}}),
         0, true, "10.8.0.0/16", "", "", 1000, 0, 0, false, true, false, {8, 7}},
        {"a route of two next hops, both through the adapter",
         routeMessage(AF_INET, 16, {{RTA_DST, address(0x0A080000)}, {RTA_MULTIPATH, hops({7, 7})}}), 0, true,
         "10.8.0.0/16", "", "", 254, 0, 0, false, true, true, {7, 7}},
        {"a default route of two next hops through other adapters",
         routeMessage(AF_INET, 0, {{RTA_MULTIPATH, hops({8, 9})}}), 0, false, "", "", "", 0, 0, 0, false, false, false,
         {}},
        {"a route on the adapter with a locked mtu",
         routeMessage(AF_INET, 32, {{RTA_DST, address(0x0A01004D)}, {RTA_GATEWAY, address(0x0A010001)},
                                    {RTA_OIF, bytesOf(uint32_t(7))}, {RTA_PRIORITY, bytesOf(uint32_t(100))},
                                    {RTA_METRICS, lockedMtu}}),
         0, true, "10.1.0.77", "10.1.0.1", "", 254, 100, 1u << RTAX_MTU, true, false, false, {}},
        {"a route on the adapter without locks",
         routeMessage(AF_INET, 24, {{RTA_DST, address(0x0A010000)}, {RTA_OIF, bytesOf(uint32_t(7))},
                                    {RTA_PREFSRC, address(0x0A010005)}}),
         0, true, "10.1.0.0/24", "", "10.1.0.5", 254, 0, 0, true, false, false, {}},
        {"a locked route of another adapter", routeMessage(AF_INET, 24, {{RTA_OIF, bytesOf(uint32_t(8))},
                                                                         {RTA_METRICS, lockedMtu}}),
         0, false, "", "", "", 0, 0, 0, false, false, false, {}},
        {"a locked route of another adapter with a preferred source",
         routeMessage(AF_INET, 16, {{RTA_DST, address(0x0A320000)}, {RTA_OIF, bytesOf(uint32_t(8))},
                                    {RTA_PREFSRC, address(0x0A010005)}, {RTA_METRICS, lockedMtu}}),
         0, true, "10.50.0.0/16", "", "10.1.0.5", 254, 0, 1u << RTAX_MTU, false, false, false, {}},
        {"a route of another adapter with a preferred source, not locked",
         routeMessage(AF_INET, 16, {{RTA_DST, address(0x0A320000)}, {RTA_OIF, bytesOf(uint32_t(8))},
                                    {RTA_PREFSRC, address(0x0A010005)}}),
         0, false, "", "", "", 0, 0, 0, false, false, false, {}},
        {"an IPv6 route", routeMessage(AF_INET6, 0, {{RTA_MULTIPATH, hops({7})}}), 0, false, "", "", "", 0, 0, 0,
         false, false, false, {}},
        {"a next hop that says it is longer than the list",
         routeMessage(AF_INET, 0, {{RTA_MULTIPATH, hops({8, 7}, 200)}}), 0, false, "", "", "", 0, 0, 0, false, false,
         false, {}},
        {"a next hop that says it is shorter than a hop",
         routeMessage(AF_INET, 0, {{RTA_MULTIPATH, hops({8, 7}, 2)}}), 0, false, "", "", "", 0, 0, 0, false, false,
         false, {}},
        {"an attribute that says it is longer than the message", overlong, 0, false, "", "", "", 0, 0, 0, false,
         false, false, {}},
        {"a message cut short of what it says", routeMessage(AF_INET, 0, {{RTA_MULTIPATH, hops({7})}}), 4, false, "",
         "", "", 0, 0, 0, false, false, false, {}},
        {"a gateway too short for an address",
         routeMessage(AF_INET, 0, {{RTA_GATEWAY, {10, 1}}, {RTA_OIF, bytesOf(uint32_t(7))}, {RTA_METRICS, lockedMtu}}),
         0, true, "default", "", "", 254, 0, 1u << RTAX_MTU, true, false, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Copied, so that a read past the end is one past what was given.
        const std::vector<unsigned char> given(c.message.begin(), c.message.end() - long(c.cut));
        KernelRouteScan::Route route;
        // Asserted, so that the fields of a route that was unexpectedly dropped are not looked at.
        // 7 is the index of the adapter that the messages are about.
        ASSERT_EQ(KernelRouteScan::take(given.data(), given.size(), 7, route), c.kept);
        if (!c.kept)
            continue;
        EXPECT_EQ(route.destination, c.destination);
        EXPECT_EQ(route.gateway, c.gateway);
        EXPECT_EQ(route.source, c.source);
        EXPECT_EQ(route.table, c.table);
        EXPECT_EQ(route.protocol, unsigned(RTPROT_BOOT));
        EXPECT_EQ(route.metric, c.metric);
        EXPECT_EQ(route.locked, c.locked);
        EXPECT_EQ(route.onAdapter, c.onAdapter);
        EXPECT_EQ(route.multipath, c.multipath);
        EXPECT_EQ(route.everyHop, c.everyHop);
        std::vector<unsigned> devices;
        // The hops of a kept route are all there in their order, those through other adapters too:
        // {8, 7} for the first row. This is what makes it possible to see later that any one of
        // them has changed.
        for (const KernelRouteScan::Hop &hop : route.hops)
            devices.push_back(hop.device);
        EXPECT_EQ(devices, c.hopDevices);
    }
}

// A message of a dump as the kernel sends it: of the request's sequence,
// with these flags.
std::vector<unsigned char> dumped(std::vector<unsigned char> message, uint16_t flags = NLM_F_MULTI)
{
    nlmsghdr header;
    std::memcpy(&header, message.data(), sizeof header);
    header.nlmsg_seq = KernelRouteScan::kSequence;
    // Replaces the flags and adds to none that were there. A caller that wants the mark of an
    // interrupted dump has to pass NLM_F_MULTI along with it.
    header.nlmsg_flags = flags;
    std::memcpy(message.data(), &header, sizeof header);
    return message;
}

// The dump's end (NLMSG_DONE), or an error reply (NLMSG_ERROR).
std::vector<unsigned char> control(uint16_t type)
{
    // The size depends on the type: the end of a dump carries a number, an error reply an nlmsgerr
    // with a negative errno. What is not written stays zero. Both go through dumped for the
    // sequence number, without which they would not belong to the request.
    std::vector<unsigned char> bytes(NLMSG_LENGTH(type == NLMSG_ERROR ? sizeof(nlmsgerr) : sizeof(int)));
    nlmsghdr header{};
    header.nlmsg_len = uint32_t(bytes.size());
    header.nlmsg_type = type;
    std::memcpy(bytes.data(), &header, sizeof header);
    if (type == NLMSG_ERROR) {
        nlmsgerr error{};
        error.error = -EBUSY;
        std::memcpy(bytes.data() + NLMSG_HDRLEN, &error, sizeof error);
    }
    return dumped(bytes);
}

// The bytes of the messages one after another, as one receive gets them.
std::vector<unsigned char> joined(std::vector<std::vector<unsigned char>> messages)
{
    // Adds no padding between messages. Netlink wants each to start on a multiple of four, which
    // holds here because the builders above only give such lengths: 28 bytes and padded attributes
    // for a route, and 20 for the end of a dump.
    std::vector<unsigned char> bytes;
    for (const std::vector<unsigned char> &m : messages)
        bytes.insert(bytes.end(), m.begin(), m.end());
    return bytes;
}

// The scan's refusals, each through the receive it is given in the
// kernel's place: the parts of the dump one receive after another, then
// nothing (a time-out). Routes on the loopback adapter are what it keeps.
TEST(KernelRouteScan, ADumpIsTakenOnlyWholeFromTheKernel)
{
    // The scan finds the adapter by name, so the messages need the index that it really has on
    // this machine.
    const unsigned lo = if_nametoindex("lo");
    ASSERT_NE(lo, 0u);
    const auto onLo = [lo](uint32_t destination) {
        return dumped(routeMessage(AF_INET, 24, {{RTA_DST, bytesOf(htonl(destination))}, {RTA_OIF, bytesOf(lo)}}));
    };
    const std::vector<unsigned char> a = onLo(0x0A010000), b = onLo(0x0A020000);
    const std::vector<unsigned char> done = control(NLMSG_DONE);
    // One receive: its bytes, the size it says (-1: theirs), its sender, or the errno of a receive that fails.
    struct Part
    {
        std::vector<unsigned char> bytes;
        // Lets a receive claim another size than the bytes it hands over, which is how a datagram
        // larger than the buffer shows itself. sender 0 is the kernel, as on any netlink socket.
        long size = -1;
        uint32_t sender = 0;
        int error = 0;
    };
    // As many interrupted parts as there are attempts, then a whole dump that would succeed. It
    // must stay untouched: the count of parts received has to be the number of attempts exactly.
    const auto interruptedParts = [&] {
        std::vector<Part> parts(KernelRouteScan::kDumpAttempts, Part{dumped(a, NLM_F_MULTI | NLM_F_DUMP_INTR)});
        parts.push_back({joined({b, done})});
        return parts;
    };
    // The first message is whole and the second has its header and four bytes more, 20 where its
    // header says 44. The first route must not be returned on the strength of that, as the dump is
    // not whole.
    const auto cutShort = [&] {
        std::vector<unsigned char> bytes = joined({a, b});
        bytes.resize(a.size() + NLMSG_HDRLEN + 4);
        return bytes;
    };
    const struct
    {
        const char *what;
        std::vector<Part> parts;
        bool whole;
        std::vector<std::string> destinations;
        std::size_t received; // parts
    } cases[] = {
        {"a whole dump in two parts", {{joined({a})}, {joined({b, done})}}, true, {"10.1.0.0/24", "10.2.0.0/24"}, 2},
        {"a dump interrupted by a change of the routes is read again",
         {{dumped(a, NLM_F_MULTI | NLM_F_DUMP_INTR)}, {joined({b, done})}}, true, {"10.2.0.0/24"}, 2},
        {"a dump interrupted each time it is read", interruptedParts(), false, {},
         std::size_t(KernelRouteScan::kDumpAttempts)},
        {"a part larger than the buffer, cut short", {{done, 32768 + 1}, {joined({a, done})}}, false, {}, 1},
        {"a message cut short of the length it says", {{cutShort()}, {done}}, false, {}, 1},
        {"an error reply", {{joined({a, control(NLMSG_ERROR)})}, {done}}, false, {}, 1},
        {"no part within the receive's time limit", {{{}, -1, 0, EAGAIN}, {joined({a, done})}}, false, {}, 1},
        {"a receive interrupted by a signal", {{{}, -1, 0, EINTR}, {joined({a, done})}}, true, {"10.1.0.0/24"}, 2},
        {"a part of another sender than the kernel", {{done, -1, 4242}, {joined({a, done})}}, true, {"10.1.0.0/24"},
         2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::size_t received = 0;
        const KernelRouteScan::Receive receive = [&](int, void *buffer, std::size_t size, uint32_t &sender) -> long {
            // Past the last part it answers like a receive whose time has run out. A scan that
            // goes on too long therefore ends with a failure instead of reading outside the list
            // or waiting for ever.
            if (received == c.parts.size()) {
                errno = EAGAIN;
                return -1;
            }
            const Part &p = c.parts[received++];
            if (p.error != 0) {
                errno = p.error;
                return -1;
            }
            // Copies no more than the buffer takes, whatever size the part claims further down.
            std::memcpy(buffer, p.bytes.data(), std::min(size, p.bytes.size()));
            sender = p.sender;
            return p.size >= 0 ? p.size : long(p.bytes.size());
        };
        // Starts with one entry in it, to see that the scan empties what it is given. In the rows
        // that fail the list must be empty in the end, the old entry gone too.
        std::vector<KernelRouteScan::Route> routes = {KernelRouteScan::Route()};
        EXPECT_EQ(KernelRouteScan::scan("lo", routes, 100, receive), c.whole);
        std::vector<std::string> destinations;
        for (const KernelRouteScan::Route &r : routes)
            destinations.push_back(r.destination);
        EXPECT_EQ(destinations, c.destinations);
        EXPECT_EQ(received, c.received);
    }
}

// Starts real programs. An exit code is passed on as it is, while -1 stands both for a program
// ended at its limit and for one that could not be started. The limits of 5000 ms are ample for
// programs that end at once, so a slow machine does not matter.
TEST(ProcessRunner, AProgramOverItsTimeLimitIsEndedAndFails)
{
    ProcessRunner runner;
    EXPECT_EQ(runner.runWithin({"true"}, 5000), 0);
    EXPECT_EQ(runner.runWithin({"false"}, 5000), 1);
    // The limit is 100 ms against the 30 seconds the program would take, so a runner that only
    // waited would show in the running time as well as in the result.
    EXPECT_EQ(runner.runWithin({"sleep", "30"}, 100), -1); // ended long before its 30 s
    EXPECT_EQ(runner.runWithin({"/nonexistent/program"}, 100), -1);
    EXPECT_TRUE(runner.hasProgram("sh"));
    // Needs "ip" to be installed on the machine that runs the tests, though it is not started
    // here.
    EXPECT_TRUE(runner.hasProgram("ip")); // a system folder program
    EXPECT_FALSE(runner.hasProgram("no-such-program-of-ours"));
    EXPECT_FALSE(runner.hasProgram(""));
}

// Pairs an exit code with what is in output afterwards. A program that ends by itself leaves its
// output, also with exit code 3. Where the result is -1 the output is empty, even if the program
// had written something before: half a text must not be taken for an answer of "ip".
TEST(ProcessRunner, CapturesTheOutputWithinTheTimeLimit)
{
    ProcessRunner runner;
    // The row with "exec >&-" closes the output and goes on running, so the end of the output must
    // not be taken for the end of the program. "exec sleep" puts the sleep in the place of the
    // shell, leaving one process to end. The last row writes 2000000 bytes, more than the runner
    // takes, and fails although the program itself would not.
    const struct
    {
        const char *what;
        Command argv;
        int limitMs, exit;
        const char *output;
    } cases[] = {
        {"output", {"printf", "a b\\nc"}, 5000, 0, "a b\nc"},
        {"output of a failed program", {"sh", "-c", "echo x; exit 3"}, 5000, 3, "x\n"},
        {"no program", {"/nonexistent/program"}, 5000, -1, ""},
        {"over the limit while writing", {"sh", "-c", "echo x; exec sleep 30"}, 100, -1, ""},
        {"over the limit after its output ended", {"sh", "-c", "echo x; exec >&-; exec sleep 30"}, 100, -1, ""},
        {"too much output", {"head", "-c", "2000000", "/dev/zero"}, 5000, -1, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Filled beforehand, so that a runner which leaves the text alone, or adds to it, is found
        // out in each row.
        std::string output = "left over";
        EXPECT_EQ(runner.captureWithin(c.argv, c.limitMs, output), c.exit);
        EXPECT_EQ(output, c.output);
    }
}

// A shell would take "a;b" for two commands. Handed over as one word it reaches test unchanged,
// and the comparison of the two equal words gives 0. An empty list has no program to start and
// gives -1.
TEST(ProcessRunner, ArgumentsAreNeverShellText)
{
    ProcessRunner runner;
    EXPECT_EQ(runner.run({"true"}), 0);
    EXPECT_EQ(runner.run({"false"}), 1);
    EXPECT_EQ(runner.run({"test", "a;b", "=", "a;b"}), 0); // one argument, untouched
    EXPECT_NE(runner.run({"/nonexistent/program"}), 0);
    EXPECT_EQ(runner.run({}), -1);
}

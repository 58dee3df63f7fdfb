#include "AdapterCommands.h"
#include "AdapterList.h"
#include "AdapterReset.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>

using trelvo::test::TempDir;
using Command = AdapterCommands::Command;

namespace {

MacAdapterInfo record(const char *name, const char *ip, const char *mask, const char *gw, uint32_t dhcp)
{
    MacAdapterInfo r{};
    std::strncpy(r.szAdapterName, name, sizeof r.szAdapterName - 1);
    std::strncpy(r.szIpAddress, ip, sizeof r.szIpAddress - 1);
    std::strncpy(r.szSubnetMask, mask, sizeof r.szSubnetMask - 1);
    std::strncpy(r.szGateway, gw, sizeof r.szGateway - 1);
    r.dwDhcpEnabled = dhcp;
    return r;
}

const Command kShowAddresses{"ip", "-4", "-o", "address", "show", "dev", "lo"};
const Command kShowRoutes{"ip", "-4", "route", "show", "default", "dev", "lo"};

// Records the commands and their time limits and answers each with exitOf
// (every command succeeds by default); the DHCP client may be missing. What
// the adapter holds is shown as "ip" shows it: by default the loopback's
// address alone.
class RecordingRunner : public CommandRunner
{
public:
    int run(const std::vector<std::string> &argv) override
    {
        commands.push_back(argv);
        sequence.push_back(argv);
        return exitOf ? exitOf(argv) : exitCode;
    }
    int runWithin(const std::vector<std::string> &argv, int limitMs) override
    {
        limits.push_back(limitMs);
        return run(argv);
    }
    int captureWithin(const std::vector<std::string> &argv, int limitMs, std::string &output) override
    {
        sequence.push_back(argv);
        readLimits.push_back(limitMs);
        output = argv == kShowAddresses ? addresses : argv == kShowRoutes ? routes : std::string();
        return readExit;
    }
    bool hasProgram(const std::string &name) override { return name != "dhclient" || dhclientInstalled; }
    std::vector<Command> commands; // the commands that change the adapter
    std::vector<Command> sequence; // those and the reads, in order
    std::vector<int> limits;
    std::vector<int> readLimits;
    int exitCode = 0;
    std::function<int(const Command &)> exitOf;
    bool dhclientInstalled = true;
    std::string addresses = "1: lo    inet 127.0.0.1/8 scope host lo\\       valid_lft forever preferred_lft forever\n";
    std::string routes;
    int readExit = 0;
};

// Applies the record with runner in the real runner's place.
bool applyWith(RecordingRunner &runner, const MacAdapterInfo &change, AdapterFailure &failure)
{
    adapterreset::setCommandRunner(&runner);
    const bool ok = adapterreset::applySettingsWithFailure(change, &failure);
    adapterreset::setCommandRunner(nullptr);
    return ok;
}

// Exit code 2 for the commands listed, 0 for the others.
std::function<int(const Command &)> failing(std::vector<Command> which, int code = 2)
{
    return [which, code](const Command &c) {
        return std::find(which.begin(), which.end(), c) != which.end() ? code : 0;
    };
}

} // namespace

// gtest prints a setting by its text.
void PrintTo(const AdapterSetting &setting, std::ostream *out)
{
    *out << setting.text();
}

TEST(AdapterCommands, StaticAndDhcp)
{
    std::vector<Command> cmds;
    ASSERT_TRUE(AdapterCommands::build(record("eth0", "192.168.0.10", "255.255.255.0", "192.168.0.1", 0),
                                       "Ethernet", cmds));
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0], (Command{"ip", "-4", "address", "flush", "dev", "Ethernet"}));
    EXPECT_EQ(cmds[1], (Command{"ip", "-4", "address", "add", "192.168.0.10/24", "dev", "Ethernet"}));
    EXPECT_EQ(cmds[2], (Command{"ip", "-4", "route", "replace", "default", "via", "192.168.0.1", "dev", "Ethernet",
                                "metric", "1"}));

    // DHCP ignores the address fields, even hostile ones.
    ASSERT_TRUE(AdapterCommands::build(record("eth0", "x\"; reboot", "", "", 1), "eth0", cmds));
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
        EXPECT_TRUE(cmds.empty());
        EXPECT_NE(failure.kind, AdapterFailure::Kind::None);
        EXPECT_FALSE(failure.text.empty());
    }
    // A field without its terminator is never read past its end.
    MacAdapterInfo r = record("eth0", "", "255.255.255.0", "", 0);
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

TEST(AdapterList, ParsesRoutesAndHardwareAddresses)
{
    const std::string routes =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\n"
        "eth1\t0000A8C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\n"
        "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\n"
        "eth1\t00000000\t0101A8C0\t0001\t0\t0\t100\t00000000\n"; // no gateway flag
    EXPECT_EQ(AdapterList::gatewayOf(routes, "eth0"), "192.168.0.1");
    EXPECT_EQ(AdapterList::gatewayOf(routes, "eth1"), "");
    EXPECT_EQ(AdapterList::gatewayOf(routes, "eth"), "");
    EXPECT_EQ(AdapterList::formatMac("52:54:00:ab:cd:ef"), "52-54-00-AB-CD-EF");
    EXPECT_EQ(AdapterList::formatMac(""), "00-00-00-00-00-00");
}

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
    EXPECT_FALSE(AdapterList::isConnected("../up0", sys.path() + "/few0"));
    EXPECT_FALSE(AdapterList::isConnected("missing0", sys.path()));
}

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

TEST(AdapterResetExports, SetInfoRunsTheCommandsAndReportsTheirExit)
{
    RecordingRunner runner;
    adapterreset::setCommandRunner(&runner);
    ASSERT_TRUE(MacInit());
    MacAdapterInfo lo = record("LO", "192.168.50.7", "255.255.255.0", "192.168.50.1", 0);
    EXPECT_TRUE(MacSetInfo(&lo));
    ASSERT_EQ(runner.commands.size(), 3u);
    EXPECT_EQ(runner.commands[1], (Command{"ip", "-4", "address", "add", "192.168.50.7/24", "dev", "lo"}));

    runner.commands.clear();
    runner.exitCode = 2; // the command failed: reported, no further command but the address put back
    EXPECT_FALSE(MacSetInfo(&lo));
    ASSERT_EQ(runner.commands.size(), 2u);
    EXPECT_EQ(runner.commands[1], (Command{"ip", "-4", "address", "replace", "127.0.0.1/8", "dev", "lo"}));

    // The English text alone, as MacSetInfo logs it (here the put back failed too).
    runner.commands.clear();
    std::string error;
    EXPECT_FALSE(adapterreset::applySettings(lo, &error));
    EXPECT_EQ(error, "ip exited with 2; the adapter could not be set back to its previous settings; "
                     "not put back: 127.0.0.1/8");

    runner.commands.clear();
    runner.exitCode = 0;
    MacAdapterInfo unknown = record("nosuch0", "192.168.50.7", "255.255.255.0", "", 0);
    EXPECT_FALSE(MacSetInfo(&unknown));
    MacAdapterInfo hostile = record("lo", "192.168.50.7 && reboot", "255.255.255.0", "", 0);
    EXPECT_FALSE(MacSetInfo(&hostile));
    EXPECT_FALSE(MacSetInfo(nullptr));
    EXPECT_TRUE(runner.commands.empty());

    // Applying a listed record again: loopback as the system lists it.
    int64_t count = MacGetCount();
    for (uint32_t i = 0; i < count; ++i) {
        MacAdapterInfo info{};
        ASSERT_TRUE(MacGetInfo(i, &info));
        if (std::strcmp(info.szAdapterName, "lo") == 0) {
            EXPECT_TRUE(MacSetItemInfo(i));
            ASSERT_FALSE(runner.commands.empty());
            EXPECT_EQ(runner.commands[1][4], "127.0.0.1/8");
        }
    }
    EXPECT_FALSE(MacSetItemInfo(uint32_t(MacGetCount())));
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
    const Command flush{"ip", "-4", "address", "flush", "dev", "lo"};
    const Command dhcp{"dhclient", "-4", "-1", "lo"};
    const Command add{"ip", "-4", "address", "add", "192.168.50.7/24", "dev", "lo"};
    const Command route{"ip", "-4", "route", "replace", "default", "via", "192.168.50.1", "dev", "lo", "metric", "1"};
    const Command takeAway{"ip", "-4", "address", "del", "192.168.50.7/24", "dev", "lo"};
    const Command putBack{"ip", "-4", "address", "replace", "127.0.0.1/8", "dev", "lo"};
    const struct
    {
        const char *what;
        bool dhcp;
        const char *gateway;
        bool dhclientInstalled;
        std::function<int(const Command &)> exitOf;
        bool ok;
        std::vector<Command> commands;
        const char *error; // part of the error text
        Kind kind;
        Restore restore;
    } cases[] = {
        {"no DHCP client: nothing is touched", true, "", false, {}, false, {}, "\"dhclient\" is not installed",
         Kind::NoDhcpClient, Restore::None},
        {"a lease", true, "", true, {}, true, {flush, dhcp}, "", Kind::None, Restore::None},
        {"no lease", true, "", true, failing({dhcp}, 2), false, {flush, dhcp, putBack}, "dhclient exited with 2",
         Kind::CommandFailed, Restore::Done},
        {"the DHCP client hangs", true, "", true, failing({dhcp}, -1), false, {flush, dhcp, putBack}, "did not finish",
         Kind::CommandFailed, Restore::Done},
        {"a static address refused", false, "", true, failing({add}, 2), false, {flush, add, putBack}, "put back",
         Kind::CommandFailed, Restore::Done},
        {"a static address with its gateway", false, "192.168.50.1", true, {}, true, {flush, add, route}, "",
         Kind::None, Restore::None},
        {"the route refused: the new address is taken away", false, "192.168.50.1", true, failing({route}, 2), false,
         {flush, add, route, takeAway, putBack},
         "ip exited with 2; the adapter's previous settings were put back: 127.0.0.1/8", Kind::CommandFailed,
         Restore::Done},
        {"taking the new address away fails too", false, "192.168.50.1", true, failing({route, takeAway}, 2), false,
         {flush, add, route, takeAway, putBack},
         "ip exited with 2; the adapter could not be set back to its previous settings; "
         "not taken away: 192.168.50.7/24",
         Kind::CommandFailed, Restore::Failed},
        {"a gateway outside the new subnet: nothing is touched", false, "10.9.9.9", true, {}, false, {},
         "gateway 10.9.9.9 is outside the subnet 192.168.50.0/24 of IP address 192.168.50.7",
         Kind::GatewayOutsideSubnet, Restore::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.dhclientInstalled = c.dhclientInstalled;
        runner.exitOf = c.exitOf;
        adapterreset::setCommandRunner(&runner);
        AdapterFailure failure;
        EXPECT_EQ(adapterreset::applySettingsWithFailure(
                      record("lo", "192.168.50.7", "255.255.255.0", c.gateway, c.dhcp ? 1 : 0), &failure),
                  c.ok);
        EXPECT_EQ(runner.commands, c.commands);
        ASSERT_EQ(runner.limits.size(), runner.commands.size());
        for (std::size_t i = 0; i < runner.commands.size(); ++i)
            EXPECT_EQ(runner.limits[i], runner.commands[i] == dhcp ? adapterreset::kDhcpLimitMs
                                                                   : adapterreset::kCommandLimitMs);
        EXPECT_NE(failure.text.find(c.error), std::string::npos) << failure.text;
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.restore, c.restore);
        adapterreset::setCommandRunner(nullptr);
    }
}

// An adapter holding two addresses and a default route of metric 100: what
// it holds is read before the first command, and when the change fails
// every address and the route with its own metric are given back; the
// failure says "put back" only when all of that succeeded, and otherwise
// what is not as it was. What "ip" shows is copied from iproute2 6.1.
TEST(AdapterResetExports, AFailedChangeGivesBackEverythingTheAdapterHeld)
{
    using Restore = AdapterFailure::Restore;
    const std::string twoAddresses =
        "1: lo    inet 10.1.0.5/24 brd 10.1.0.255 scope global lo\\       valid_lft forever preferred_lft forever\n"
        "1: lo    inet 10.2.0.5/24 brd 10.2.0.255 scope global lo\\       valid_lft forever preferred_lft forever\n";
    const std::string metric100 = "default via 10.1.0.1 proto static metric 100 \n";
    const Command flush{"ip", "-4", "address", "flush", "dev", "lo"};
    const Command add{"ip", "-4", "address", "add", "192.168.50.7/24", "dev", "lo"};
    const Command route{"ip", "-4", "route", "replace", "default", "via", "192.168.50.1", "dev", "lo", "metric", "1"};
    const Command takeAway{"ip", "-4", "address", "del", "192.168.50.7/24", "dev", "lo"};
    const Command first{"ip", "-4", "address", "replace", "10.1.0.5/24", "dev", "lo"};
    const Command second{"ip", "-4", "address", "replace", "10.2.0.5/24", "dev", "lo"};
    const Command oldRoute{"ip", "-4", "route", "replace", "default", "via", "10.1.0.1", "dev", "lo", "metric", "100"};
    const AdapterSetting a1{"10.1.0.5/24", {}, 0}, a2{"10.2.0.5/24", {}, 0}, r100{{}, "10.1.0.1", 100};
    const struct
    {
        const char *what;
        std::string routes; // as "ip" shows them
        std::function<int(const Command &)> exitOf;
        std::vector<Command> commands;
        const char *error;
        Restore restore;
        std::vector<AdapterSetting> putBack, notPutBack, notTakenAway;
    } cases[] = {
        {"the route step fails: both addresses and the metric-100 route put back", metric100, failing({route}),
         {flush, add, route, takeAway, first, second, oldRoute},
         "ip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, 10.2.0.5/24, "
         "the default route via 10.1.0.1 (metric 100)",
         Restore::Done, {a1, a2, r100}, {}, {}},
        {"the address step fails: nothing to take away", metric100, failing({add}),
         {flush, add, first, second, oldRoute},
         "ip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, 10.2.0.5/24, "
         "the default route via 10.1.0.1 (metric 100)",
         Restore::Done, {a1, a2, r100}, {}, {}},
        {"the old route cannot be put back", metric100, failing({route, oldRoute}),
         {flush, add, route, takeAway, first, second, oldRoute},
         "ip exited with 2; the adapter could not be set back to its previous settings; "
         "not put back: the default route via 10.1.0.1 (metric 100)",
         Restore::Failed, {a1, a2}, {r100}, {}},
        {"the second address cannot be put back, nor the new one taken away", metric100,
         failing({route, takeAway, second}), {flush, add, route, takeAway, first, second, oldRoute},
         "ip exited with 2; the adapter could not be set back to its previous settings; not put back: 10.2.0.5/24; "
         "not taken away: 192.168.50.7/24",
         Restore::Failed, {a1, r100}, {a2}, {{"192.168.50.7/24", {}, 0}}},
        {"a default route without a gateway and without a metric", "default dev lo scope link \n", failing({route}),
         {flush, add, route, takeAway, first, second,
          {"ip", "-4", "route", "replace", "default", "dev", "lo", "metric", "0"}},
         "ip exited with 2; the adapter's previous settings were put back: 10.1.0.5/24, 10.2.0.5/24, "
         "the default route on the link (metric 0)",
         Restore::Done, {a1, a2, {{}, {}, 0}}, {}, {}},
    };
    ASSERT_TRUE(MacInit());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.addresses = twoAddresses;
        runner.routes = c.routes;
        runner.exitOf = c.exitOf;
        AdapterFailure failure;
        EXPECT_FALSE(applyWith(runner, record("lo", "192.168.50.7", "255.255.255.0", "192.168.50.1", 0), failure));
        // Read before anything changes, within the command time limit.
        ASSERT_GE(runner.sequence.size(), 2u);
        EXPECT_EQ(runner.sequence[0], kShowAddresses);
        EXPECT_EQ(runner.sequence[1], kShowRoutes);
        EXPECT_EQ(runner.readLimits, (std::vector<int>{adapterreset::kCommandLimitMs, adapterreset::kCommandLimitMs}));
        EXPECT_EQ(runner.commands, c.commands);
        EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed);
        EXPECT_EQ(failure.text, c.error);
        EXPECT_EQ(failure.restore, c.restore);
        EXPECT_EQ(failure.putBack, c.putBack);
        EXPECT_EQ(failure.notPutBack, c.notPutBack);
        EXPECT_EQ(failure.notTakenAway, c.notTakenAway);
    }
}

// What the adapter holds must be known before it is changed: when "ip"
// fails or shows what cannot be given back as it was, nothing is changed.
TEST(AdapterResetExports, AnAdapterWhoseSettingsCannotBeReadIsNotChanged)
{
    const struct
    {
        const char *what;
        int readExit;
        const char *addresses, *routes;
    } cases[] = {
        {"ip fails", 1, "", ""},
        {"ip does not finish", -1, "", ""},
        {"a peer address", 0,
         "1: lo    inet 10.0.0.1 peer 10.0.0.2/32 scope global lo\\       valid_lft forever preferred_lft forever\n",
         ""},
        {"an address line without an address", 0, "1: lo    inet\n", ""},
        {"a route of two next hops", 0, "",
         "default proto static metric 100 \n"
         "\tnexthop via 10.1.0.1 dev lo weight 1 \n"
         "\tnexthop via 10.1.0.2 dev lo weight 1 \n"},
        {"a route through an IPv6 next hop", 0, "", "default via inet6 fe80::1 dev lo \n"},
        {"an unreachable default", 0, "", "unreachable default metric 5 \n"},
        {"a metric that is no number", 0, "", "default via 10.1.0.1 metric high\n"},
    };
    ASSERT_TRUE(MacInit());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RecordingRunner runner;
        runner.readExit = c.readExit;
        if (c.readExit == 0) {
            runner.addresses = c.addresses;
            runner.routes = c.routes;
        }
        AdapterFailure failure;
        EXPECT_FALSE(applyWith(runner, record("lo", "192.168.50.7", "255.255.255.0", "192.168.50.1", 0), failure));
        EXPECT_TRUE(runner.commands.empty());
        EXPECT_EQ(failure.kind, AdapterFailure::Kind::SettingsUnread);
        EXPECT_EQ(failure.value, "lo");
        EXPECT_EQ(failure.text, "the present settings of adapter lo cannot be read");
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
            EXPECT_EQ(runner.commands[2][6], c.gateway);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(failure.value, c.gateway);
            EXPECT_TRUE(runner.sequence.empty()); // not even read
        }
    }
}

TEST(ProcessRunner, AProgramOverItsTimeLimitIsEndedAndFails)
{
    ProcessRunner runner;
    EXPECT_EQ(runner.runWithin({"true"}, 5000), 0);
    EXPECT_EQ(runner.runWithin({"false"}, 5000), 1);
    EXPECT_EQ(runner.runWithin({"sleep", "30"}, 100), -1); // ended long before its 30 s
    EXPECT_EQ(runner.runWithin({"/nonexistent/program"}, 100), -1);
    EXPECT_TRUE(runner.hasProgram("sh"));
    EXPECT_TRUE(runner.hasProgram("ip")); // a system folder program
    EXPECT_FALSE(runner.hasProgram("no-such-program-of-ours"));
    EXPECT_FALSE(runner.hasProgram(""));
}

TEST(ProcessRunner, CapturesTheOutputWithinTheTimeLimit)
{
    ProcessRunner runner;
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
        std::string output = "left over";
        EXPECT_EQ(runner.captureWithin(c.argv, c.limitMs, output), c.exit);
        EXPECT_EQ(output, c.output);
    }
}

TEST(ProcessRunner, ArgumentsAreNeverShellText)
{
    ProcessRunner runner;
    EXPECT_EQ(runner.run({"true"}), 0);
    EXPECT_EQ(runner.run({"false"}), 1);
    EXPECT_EQ(runner.run({"test", "a;b", "=", "a;b"}), 0); // one argument, untouched
    EXPECT_NE(runner.run({"/nonexistent/program"}), 0);
    EXPECT_EQ(runner.run({}), -1);
}

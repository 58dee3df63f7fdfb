// The adapter's settings read and given back by the real "ip", on a virtual
// adapter in a network namespace the test makes for itself: this machine's
// own adapters are never touched.
#include "AdapterChange.h"
#include "AdapterList.h"
#include "AdapterReset.h"
#include "AdapterSnapshot.h"
#include "AdapterTestSupport.h"
#include "CommandRunner.h"
#include "KernelRouteScan.h"
#include "NamespaceSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// How "ip route get" shows that traffic to an address goes, before a change
// and afterwards.
struct Traffic
{
    std::string to, before, after;
};

// The kernel counts a lease's lifetimes down while the test runs: they are
// compared within a minute below what they were, and then taken as equal.
void expectSameWithLifetimesWithin(std::vector<AdapterSetting> actual, const std::vector<AdapterSetting> &expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        for (auto lifetime : {&AdapterSetting::validLifetime, &AdapterSetting::preferredLifetime}) {
            const unsigned long want = expected[i].*lifetime;
            const unsigned long got = actual[i].*lifetime;
            if (want == AdapterSetting::kForever)
                continue;
            EXPECT_LE(got, want) << expected[i].text();
            EXPECT_GE(got + 60, want) << expected[i].text();
            actual[i].*lifetime = want;
        }
    }
    EXPECT_EQ(actual, expected);
}

// A namespace with a virtual adapter named "inet" (a word "ip" shows before
// each address), up, holding what holds() gives it.
class AdapterNamespace : public ::testing::Test
{
protected:
    // The "ip" commands (without "ip -n") that give the namespace what it holds.
    virtual std::vector<Command> holds() const = 0;

    void SetUp() override
    {
        const std::string why = m_namespace.make({"inet"}, holds());
        if (!why.empty())
            GTEST_SKIP() << why;
    }
    bool inside(const Command &c) const { return m_namespace.inside(c); }
    std::string shown(const Command &c) const { return m_namespace.shown(c); }
    // The change of "inet" by the real "ip" in the namespace, the commands
    // listed in failing failing; its failure (none when it succeeded).
    AdapterFailure change(const MacAdapterInfo &record, const std::vector<Command> &failing) const
    {
        NamespaceRunner runner(m_space);
        runner.failing = failing;
        AdapterFailure failure;
        EXPECT_FALSE(AdapterChange(runner, std::chrono::steady_clock::now, scanIn(m_space))
                         .apply(record, "inet", failure));
        return failure;
    }
    std::string routesShown() const
    {
        return shown({"-4", "-details", "route", "show", "table", "all", "dev", "inet"});
    }

    TestNamespace m_namespace{"trelvo-adapter-" + std::to_string(::getpid())};
    const std::string &m_space = m_namespace.space;
};

// A virtual adapter holding a lease's address, a link-local address with a
// label of its own, a default route of the DHCP client with its source
// address, a static route and a default route in another routing table.
class AdapterInNamespace : public AdapterNamespace
{
protected:
    std::vector<Command> holds() const override
    {
        return {
            {"address", "add", "10.1.0.5/24", "broadcast", "+", "dev", "inet", "valid_lft", "3600", "preferred_lft",
             "1800"},
            {"address", "add", "169.254.7.7/16", "scope", "link", "dev", "inet", "label", "inet:ll"},
            {"route", "add", "default", "via", "10.1.0.1", "dev", "inet", "proto", "dhcp", "src", "10.1.0.5", "metric",
             "100"},
            {"route", "add", "10.9.0.0/16", "via", "10.1.0.254", "dev", "inet"},
            {"route", "add", "default", "via", "10.1.0.2", "dev", "inet", "table", "100"},
        };
    }

    // As "ip -N" shows them (iproute2 6.1); the lease's lifetimes as set.
    const std::vector<AdapterSetting> m_held = [] {
        std::vector<AdapterSetting> held = {
            address("169.254.7.7/16", {"scope", "253", "label", "inet:ll"}),
            address("10.1.0.5/24", {"broadcast", "10.1.0.255", "scope", "0", "label", "inet"}),
            route("default", "10.1.0.2", 0, "100", {"proto", "3", "scope", "0"}),
            route("default", "10.1.0.1", 100, "main", {"proto", "16", "scope", "0", "src", "10.1.0.5"}),
            route("10.9.0.0/16", "10.1.0.254", 0, "main", {"proto", "3", "scope", "0"}),
        };
        held[1].validLifetime = 3600;
        held[1].preferredLifetime = 1800;
        return held;
    }();
};

// The adapter as a desktop network manager leaves it: its address without
// a prefix route ("noprefixroute") and the route to its subnet added by the
// manager itself, in the kernel's protocol; another adapter beside it.
class ManagedAdapterInNamespace : public AdapterNamespace
{
protected:
    std::vector<Command> holds() const override
    {
        return {
            {"link", "add", "other", "type", "veth", "peer", "name", "peer1"},
            {"link", "set", "peer1", "up"},
            {"link", "set", "other", "up"},
            {"address", "add", "10.2.0.5/24", "dev", "other"},
            {"address", "add", "10.1.0.5/24", "broadcast", "10.1.0.255", "noprefixroute", "valid_lft", "3600",
             "preferred_lft", "3600", "dev", "inet"},
            {"route", "add", "10.1.0.0/24", "proto", "kernel", "scope", "link", "src", "10.1.0.5", "metric", "100",
             "dev", "inet"},
            {"route", "add", "default", "via", "10.1.0.1", "proto", "dhcp", "src", "10.1.0.5", "metric", "100", "dev",
             "inet"},
            {"route", "add", "10.9.0.0/16", "via", "10.1.0.254", "dev", "inet"},
            {"route", "add", "default", "via", "10.1.0.1", "table", "100", "dev", "inet"},
        };
    }
    const std::vector<AdapterSetting> m_held = {
        address("10.1.0.5/24", {"broadcast", "10.1.0.255", "scope", "0", "label", "inet", "noprefixroute"}, 3600,
                3600),
        route("10.1.0.0/24", "", 100, "main", {"proto", "2", "scope", "253", "src", "10.1.0.5"}),
        route("default", "10.1.0.1", 0, "100", {"proto", "3", "scope", "0"}),
        route("default", "10.1.0.1", 100, "main", {"proto", "16", "scope", "0", "src", "10.1.0.5"}),
        route("10.9.0.0/16", "10.1.0.254", 0, "main", {"proto", "3", "scope", "0"}),
    };
    const char *const m_putBack = "the adapter's previous settings were put back: 10.1.0.5/24, the route to "
                                  "10.1.0.0/24 on the link (metric 100), the default route via 10.1.0.1 (metric 0) "
                                  "in table 100, the default route via 10.1.0.1 (metric 100) and the route to "
                                  "10.9.0.0/16 via 10.1.0.254 (metric 0)";
    const Command m_newRoute{"ip", "-4", "route", "append", "default", "via", "10.1.0.99", "dev", "inet", "metric",
                             "1"};
};

// A mount namespace of its own in which /etc/iproute2/rt_tables is the file
// given, held by a child process while the object lives: "ip" run in it
// names routing tables by that file, and this machine's /etc is left as it is.
class RoutingTableNames
{
public:
    explicit RoutingTableNames(const std::string &file)
    {
        const std::string target = "/etc/iproute2/rt_tables";
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Nothing but system calls in the child of a process with threads.
            const char made = ::unshare(CLONE_NEWNS) == 0
                                      && ::mount(nullptr, "/", nullptr, MS_REC | MS_SLAVE, nullptr) == 0
                                      && ::mount(file.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0
                                  ? 1
                                  : 0;
            if (::write(ready[1], &made, 1) != 1 || !made)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(ready[1]);
        char made = 0;
        if (m_pid < 0 || ::read(ready[0], &made, 1) != 1 || made != 1)
            end();
        ::close(ready[0]);
    }
    ~RoutingTableNames() { end(); }
    RoutingTableNames(const RoutingTableNames &) = delete;
    RoutingTableNames &operator=(const RoutingTableNames &) = delete;

    // The process holding the mount namespace; 0 when none could be made.
    pid_t pid() const { return m_pid; }

private:
    void end()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = 0;
    }
    pid_t m_pid = 0;
};

} // namespace

TEST_F(AdapterInNamespace, TheRealIpShowsWhatTheAdapterHolds)
{
    NamespaceRunner runner(m_space);
    AdapterSnapshot held;
    ASSERT_TRUE(AdapterSnapshot::read(runner, scanIn(m_space), "inet", kLimitMs, held));
    expectSameWithLifetimesWithin(held.held, m_held);
    EXPECT_TRUE(held.unrestorable.empty());
}

// The new default route fails after the adapter's addresses were cleared
// (which took its routes with them): everything comes back as it was, the
// lease's address with its broadcast address, its lifetimes and so its
// "dynamic" flag, the link-local one with its scope and label, each route in
// its table.
TEST_F(AdapterInNamespace, AFailedChangeGivesTheAdapterBackAsItWas)
{
    const AdapterFailure failure =
        change(record("inet", "10.1.0.50", "255.255.255.0", "10.1.0.99"),
               {{"ip", "-4", "route", "append", "default", "via", "10.1.0.99", "dev", "inet", "metric", "1"}});
    EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed);
    NamespaceRunner runner(m_space);
    EXPECT_EQ(failure.restore, AdapterFailure::Restore::Done) << failure.text;
    EXPECT_EQ(failure.text, "ip exited with 2; the adapter's previous settings were put back: 169.254.7.7/16, "
                            "10.1.0.5/24, the default route via 10.1.0.2 (metric 0) in table 100, the default route "
                            "via 10.1.0.1 (metric 100) and the route to 10.9.0.0/16 via 10.1.0.254 (metric 0)");
    AdapterSnapshot after;
    ASSERT_TRUE(AdapterSnapshot::read(runner, scanIn(m_space), "inet", kLimitMs, after));
    expectSameWithLifetimesWithin(after.held, m_held);
    // The new address was taken away again.
    std::string shown;
    ASSERT_EQ(runner.captureWithin({"ip", "-4", "-o", "address", "show", "dev", "inet"}, kLimitMs, shown), 0);
    EXPECT_EQ(shown.find("10.1.0.50"), std::string::npos) << shown;
    EXPECT_NE(shown.find("10.1.0.5/24 brd 10.1.0.255 scope global dynamic inet"), std::string::npos) << shown;
}

// Whichever step fails, the managed adapter gets back its address and every
// route, the route to its subnet that the kernel does not make for such an
// address among them (without it the gateway is out of reach), as "ip"
// shows them to a person.
TEST_F(ManagedAdapterInNamespace, AFailedChangeGivesBackTheRouteToItsSubnet)
{
    const std::string routesBefore = routesShown();
    ASSERT_NE(routesBefore.find("10.1.0.0/24 table main proto kernel scope link src 10.1.0.5 metric 100"),
              std::string::npos)
        << routesBefore;
    const struct
    {
        const char *what;
        MacAdapterInfo change;
        Command failing;
        const char *step;
    } cases[] = {
        {"the route step fails", record("inet", "10.1.0.50", "255.255.255.0", "10.1.0.99"), m_newRoute,
         "ip exited with 2; "},
        {"the address step fails", record("inet", "10.1.0.50", "255.255.255.0", "10.1.0.99"),
         {"ip", "-4", "address", "add", "10.1.0.50/24", "dev", "inet"}, "ip exited with 2; "},
        {"no DHCP lease", record("inet", "", "", "", 1), {"dhclient", "-4", "-1", "inet"}, "dhclient exited with 2; "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const AdapterFailure failure = change(c.change, {c.failing});
        EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed);
        EXPECT_EQ(failure.restore, AdapterFailure::Restore::Done) << failure.text;
        EXPECT_EQ(failure.text, std::string(c.step) + m_putBack);
        EXPECT_EQ(routesShown(), routesBefore);
        const std::string addresses = shown({"-4", "-o", "address", "show", "dev", "inet"});
        EXPECT_NE(addresses.find("inet 10.1.0.5/24 brd 10.1.0.255 scope global dynamic noprefixroute inet"),
                  std::string::npos)
            << addresses;
        EXPECT_EQ(addresses.find("10.1.0.50"), std::string::npos) << addresses;
        NamespaceRunner runner(m_space);
        AdapterSnapshot after;
        ASSERT_TRUE(AdapterSnapshot::read(runner, scanIn(m_space), "inet", kLimitMs, after));
        expectSameWithLifetimesWithin(after.held, m_held);
    }
}

// A route of several next hops through the adapter is one "ip" does not
// list for it: the kernel's route dump finds it. When every hop passes
// through the adapter, the kernel drops the route with the addresses, and
// the change is refused before anything changes; one with a hop through
// another adapter the kernel keeps, and the change goes on.
TEST_F(ManagedAdapterInNamespace, AMultipathRouteThroughTheAdapterIsFoundAndRefusedWhenAllItsHopsAre)
{
    ASSERT_TRUE(inside({"route", "add", "10.8.0.0/16", "nexthop", "via", "10.1.0.1", "dev", "inet", "nexthop", "via",
                        "10.1.0.2", "dev", "inet"}));
    ASSERT_TRUE(inside({"route", "add", "10.7.0.0/16", "nexthop", "via", "10.1.0.1", "dev", "inet", "nexthop", "via",
                        "10.2.0.1", "dev", "other"}));
    const std::string routesBefore = routesShown();
    ASSERT_EQ(routesBefore.find("10.8.0.0/16"), std::string::npos) << routesBefore;
    std::vector<KernelRouteScan::Route> scanned;
    ASSERT_TRUE(scanIn(m_space)("inet", scanned));
    scanned.erase(std::remove_if(scanned.begin(), scanned.end(),
                                 [](const KernelRouteScan::Route &r) { return !r.multipath; }),
                  scanned.end());
    ASSERT_EQ(scanned.size(), 2u);
    EXPECT_EQ(scanned[0].destination, "10.7.0.0/16");
    EXPECT_FALSE(scanned[0].everyHop);
    EXPECT_EQ(scanned[1].destination, "10.8.0.0/16");
    EXPECT_EQ(scanned[1].table, 254u);
    EXPECT_EQ(scanned[1].protocol, 3u); // "boot", what "ip" adds with
    EXPECT_TRUE(scanned[1].everyHop);
    ASSERT_EQ(scanned[1].hops.size(), 2u);
    EXPECT_EQ(scanned[1].hops[1].gateway, "10.1.0.2");
    ASSERT_TRUE(scanIn(m_space)("peer0", scanned));
    EXPECT_TRUE(
        std::none_of(scanned.begin(), scanned.end(), [](const KernelRouteScan::Route &r) { return r.multipath; }));

    const AdapterFailure failure = change(record("inet", "10.1.0.50", "255.255.255.0", "10.1.0.99"), {});
    EXPECT_EQ(failure.kind, AdapterFailure::Kind::Unrestorable);
    EXPECT_EQ(failure.text, "adapter inet holds the multipath route to 10.8.0.0/16, which a failed change could not "
                            "give back: the change is refused");
    EXPECT_EQ(routesShown(), routesBefore);
    EXPECT_NE(shown({"-4", "-o", "address", "show", "dev", "inet"}).find("10.1.0.5/24"), std::string::npos);
}

// Many routes of another adapter make no difference: only the adapter's own
// are read.
TEST_F(ManagedAdapterInNamespace, ManyRoutesOfAnotherAdapterDoNotStopTheChange)
{
    trelvo::test::TempDir folder("adapter-routes");
    std::string batch;
    for (int i = 0; i < 10000; ++i)
        batch += "route add 10." + std::to_string(100 + i / 256) + "." + std::to_string(i % 256)
                 + ".0/24 via 10.2.0.1 dev other\n";
    ASSERT_TRUE(trelvo::test::writeFile(folder.file("routes"), batch));
    ASSERT_TRUE(inside({"-batch", folder.file("routes")}));
    const std::string routesBefore = routesShown();
    const AdapterFailure failure = change(record("inet", "10.1.0.50", "255.255.255.0", "10.1.0.99"), {m_newRoute});
    EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed) << failure.text;
    EXPECT_EQ(failure.text, std::string("ip exited with 2; ") + m_putBack);
    EXPECT_EQ(routesShown(), routesBefore);
}

// Routes with every attribute "ip" sets, locks on metrics among them, come
// back exactly as they were.
TEST_F(ManagedAdapterInNamespace, RoutesComeBackWithTheirAttributesAndLocks)
{
    const std::vector<Command> routes = {
        {"route", "add", "10.20.0.0/16", "via", "10.1.0.254", "dev", "inet", "mtu", "1400", "initcwnd", "10", "realm",
         "5"},
        {"route", "add", "10.21.0.0/16", "via", "10.1.0.254", "dev", "inet", "mtu", "lock", "1300", "advmss", "1200",
         "window", "1000", "rtt", "100ms", "rttvar", "50ms", "ssthresh", "20", "cwnd", "10", "initrwnd", "12",
         "quickack", "1", "hoplimit", "60", "reordering", "4", "fastopen_no_cookie", "1", "realms", "3/4"},
        {"route", "add", "10.22.0.0/16", "via", "10.1.0.254", "dev", "inet", "rtt", "lock", "100ms", "rttvar", "lock",
         "50ms", "ssthresh", "lock", "20", "cwnd", "lock", "10", "advmss", "lock", "1100", "window", "lock", "1000",
         "initcwnd", "lock", "5", "initrwnd", "lock", "6", "hoplimit", "lock", "64", "reordering", "lock", "3",
         "realms", "0/7", "features", "ecn", "congctl", "lock", "cubic"},
        {"route", "add", "10.23.0.0/16", "via", "10.1.0.254", "dev", "inet", "rto_min", "300ms", "mtu", "lock", "0",
         "rtt", "2s", "rttvar", "1500ms"},
        {"route", "add", "10.30.0.0/16", "tos", "0x10", "via", "10.1.0.254", "dev", "inet", "table", "100"},
    };
    for (const Command &r : routes)
        ASSERT_TRUE(inside(r)) << r[2];
    const std::string routesBefore = routesShown();
    ASSERT_NE(routesBefore.find("mtu lock 1300"), std::string::npos) << routesBefore;
    const AdapterFailure failure = change(record("inet", "10.1.0.50", "255.255.255.0", "10.1.0.99"), {m_newRoute});
    EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed) << failure.text;
    EXPECT_EQ(failure.restore, AdapterFailure::Restore::Done) << failure.text;
    EXPECT_EQ(routesShown(), routesBefore);
}

// Each case changes the adapter "inet" in a namespace of its own, beside
// another adapter "other", through the library's entry; the new default
// route fails (or is made, and then its step fails).
// Afterwards the namespace lists exactly what it listed before (but what a
// case loses, or shows changed), each route carries the traffic it carried,
// and the failure names as put back only what is back and every difference.
TEST(AdapterCasesInNamespace, AFailedChangeGivesBackWhatItRemovedAsItWasAndNamesWhatIsNot)
{
    const std::string name = "inet";
    const std::string putBack = "ip exited with 2; the adapter's previous settings were put back: ";
    const std::string notBack = "ip exited with 2; the adapter could not be set back to its previous settings; ";
    const struct
    {
        const char *what;
        std::vector<Command> holds; // beyond 10.1.0.5/24 on the adapter and 10.2.0.5/24 on "other"
        std::string text;
        std::function<bool(const Command &)> lost = {}; // the commands the runner claims and does not run
        std::vector<std::string> gone = {};  // words of the lines of the listing no longer there afterwards
        std::vector<std::string> added = {}; // and of those there afterwards only
        bool namedTable = false;             // "ip" reads a rt_tables that names table 200 "vpn"
        std::vector<std::string> probes = {}; // addresses whose traffic goes as it went
        bool madeThenFailed = false;          // the new default route is made, then its step fails
        const char *address = "10.3.0.50";    // the change's, in a /24, its gateway at .99
        std::vector<std::string> changed = {}; // words of the lines shown otherwise afterwards
        const char *verb = "append";           // of the new default route
        std::vector<Traffic> moved = {};       // traffic that goes otherwise afterwards
    } cases[] = {
        {"two routes of one key, the first with a locked mtu",
         {{"route", "add", "10.8.0.0/16", "via", "10.1.0.254", "dev", "%A", "mtu", "lock", "1400"},
          {"route", "append", "10.8.0.0/16", "via", "10.1.0.253", "dev", "%A"}},
         putBack + "10.1.0.5/24, the route to 10.8.0.0/16 via 10.1.0.254 (metric 0) and the route to 10.8.0.0/16 "
                   "via 10.1.0.253 (metric 0)"},
        {"another adapter's route with the adapter's address as its source",
         {{"route", "add", "10.50.0.0/16", "dev", "other", "src", "10.1.0.5"}},
         putBack + "10.1.0.5/24 and the route to 10.50.0.0/16 on the link (metric 0) of adapter other"},
        {"the subnet route deleted by the adapter's owner", {{"route", "del", "10.1.0.0/24", "dev", "%A"}},
         putBack + "10.1.0.5/24"},
        {"a multipath route with a hop through another adapter",
         {{"route", "add", "10.61.0.0/16", "nexthop", "via", "10.1.0.254", "dev", "%A", "nexthop", "via", "10.2.0.254",
           "dev", "other"}},
         putBack + "10.1.0.5/24"},
        {"a route through a nexthop object",
         {{"nexthop", "add", "id", "7", "via", "10.1.0.254", "dev", "%A"},
          {"route", "add", "10.60.0.0/16", "nhid", "7"}},
         putBack + "10.1.0.5/24"},
        {"a route through a nexthop object from the adapter's address",
         {{"nexthop", "add", "id", "7", "via", "10.1.0.254", "dev", "%A"},
          {"route", "add", "10.60.0.0/16", "nhid", "7", "src", "10.1.0.5"}},
         putBack + "10.1.0.5/24 and the route to 10.60.0.0/16 via 10.1.0.254 (metric 0)"},
        {"a route through a nexthop group, every member through the adapter",
         {{"nexthop", "add", "id", "7", "via", "10.1.0.254", "dev", "%A"},
          {"nexthop", "add", "id", "8", "via", "10.1.0.253", "dev", "%A"},
          {"nexthop", "add", "id", "9", "group", "7/8"},
          {"route", "add", "10.11.0.0/16", "nhid", "9"}},
         putBack + "10.1.0.5/24", {}, {}, {}, false, {"10.11.1.1"}},
        {"a locked metric of a route whose type of service ip shows by name (AF11)",
         {{"route", "add", "10.30.0.0/16", "tos", "0x28", "via", "10.1.0.254", "dev", "%A", "mtu", "lock", "1300"}},
         putBack + "10.1.0.5/24 and the route to 10.30.0.0/16 via 10.1.0.254 (metric 0)"},
        {"a locked metric of a route in a table rt_tables names",
         {{"route", "add", "10.31.0.0/16", "via", "10.1.0.254", "dev", "%A", "table", "200", "mtu", "lock", "1300"}},
         putBack + "10.1.0.5/24 and the route to 10.31.0.0/16 via 10.1.0.254 (metric 0) in table vpn", {}, {}, {},
         true},
        {"an address label with a blank", {{"address", "add", "10.1.0.9/24", "dev", "%A", "label", "%A:a b"}},
         putBack + "10.1.0.5/24 and 10.1.0.9/24"},
        {"a route the system claims to put back and does not",
         {{"route", "add", "10.9.0.0/16", "via", "10.1.0.254", "dev", "%A"}},
         notBack + "not put back: the route to 10.9.0.0/16 via 10.1.0.254 (metric 0)",
         [](const Command &c) { return c.size() > 4 && c[2] == "route" && c[4] == "10.9.0.0/16" && c[3] != "del"; },
         {"10.9.0.0/16"}},
        {"the new address the system claims to take away and does not", {},
         notBack + "not taken away: 10.3.0.50/24",
         [&name](const Command &c) { return c == Command{"ip", "-4", "address", "del", "10.3.0.50/24", "dev", name}; },
         {}, {"10.3.0."}},
        {"the new address in the subnet of the old one, which the system claims to take away and does not", {},
         notBack + "not taken away: 10.1.0.50/24",
         [&name](const Command &c) { return c == Command{"ip", "-4", "address", "del", "10.1.0.50/24", "dev", name}; },
         {}, {"10.1.0.50"}, false, {}, false, "10.1.0.50",
         {"10.1.0.0/24", "10.1.0.255", "inet 10.1.0.5/24", "local 10.1.0.5 "}},
        {"another adapter's default route of the new route's metric",
         {{"route", "add", "default", "via", "10.2.0.1", "dev", "other", "metric", "1"}}, putBack + "10.1.0.5/24", {},
         {}, {}, false, {"10.200.0.1"}, true},
        {"the same address, its default route before another adapter's of the new route's metric",
         {{"route", "add", "default", "via", "10.1.0.1", "dev", "%A", "metric", "1"},
          {"route", "append", "default", "via", "10.2.0.1", "dev", "other", "metric", "1"}},
         putBack + "10.1.0.5/24 and the default route via 10.1.0.1 (metric 1)", {}, {}, {}, false, {"10.200.0.1"},
         true, "10.1.0.5", {}, "prepend"},
        {"a route before another adapter's route of its key",
         {{"route", "add", "10.8.0.0/16", "via", "10.1.0.254", "dev", "%A"},
          {"route", "append", "10.8.0.0/16", "via", "10.2.0.254", "dev", "other"}},
         putBack + "10.1.0.5/24 and the route to 10.8.0.0/16 via 10.1.0.254 (metric 0)", {}, {}, {}, false,
         {"10.8.1.1"}},
        {"two routes before another adapter's route of their key",
         {{"route", "add", "10.8.0.0/16", "via", "10.1.0.254", "dev", "%A"},
          {"route", "append", "10.8.0.0/16", "via", "10.1.0.253", "dev", "%A"},
          {"route", "append", "10.8.0.0/16", "via", "10.2.0.254", "dev", "other"}},
         putBack + "10.1.0.5/24, the route to 10.8.0.0/16 via 10.1.0.254 (metric 0) and the route to 10.8.0.0/16 "
                   "via 10.1.0.253 (metric 0)",
         {}, {}, {}, false, {"10.8.1.1"}},
        {"two static default routes of metric 0, the adapter's first",
         {{"route", "add", "default", "via", "10.1.0.1", "dev", "%A"},
          {"route", "append", "default", "via", "10.2.0.1", "dev", "other"}},
         putBack + "10.1.0.5/24 and the default route via 10.1.0.1 (metric 0)", {}, {}, {}, false, {"10.200.0.1"}},
        {"a route between two of another adapter's routes of its key",
         {{"route", "add", "10.8.0.0/16", "via", "10.2.0.254", "dev", "other"},
          {"route", "append", "10.8.0.0/16", "via", "10.1.0.254", "dev", "%A"},
          {"route", "append", "10.8.0.0/16", "via", "10.2.0.253", "dev", "other"}},
         notBack + "back, but in another order among other adapters' routes to the same destination and metric: the "
                   "route to 10.8.0.0/16 via 10.1.0.254 (metric 0)",
         {}, {}, {}, false, {}, false, "10.3.0.50", {"via 10.1.0.254"}},
        {"another adapter in the subnet, its routes of another metric",
         {{"address", "add", "10.1.0.6/24", "dev", "other", "metric", "100"}}, putBack + "10.1.0.5/24", {}, {}, {},
         false, {}, false, "10.3.0.50", {"10.1.0.255"}},
        {"another adapter in the subnet: its route to the subnet now comes first",
         {{"address", "add", "10.1.0.6/24", "dev", "other"}},
         notBack + "back, but in another order among other adapters' routes to the same destination and metric: the "
                   "route to 10.1.0.0/24 on the link (metric 0)",
         {}, {}, {}, false, {}, false, "10.3.0.50", {"10.1.0.0/24", "10.1.0.255"}, "append",
         {{"10.1.0.77", "10.1.0.77 dev inet src 10.1.0.5 uid 0 ", "10.1.0.77 dev other src 10.1.0.6 uid 0 "}}},
        {"another adapter holding the same address: its route to the subnet now comes first",
         {{"address", "add", "10.1.0.5/24", "dev", "other"}},
         notBack + "back, but in another order among other adapters' routes to the same destination and metric: the "
                   "route to 10.1.0.0/24 on the link (metric 0)",
         {}, {}, {}, false, {}, false, "10.3.0.50", {"10.1.0.0/24", "local 10.1.0.5 ", "10.1.0.255"}, "append",
         {{"10.1.0.77", "10.1.0.77 dev inet src 10.1.0.5 uid 0 ", "10.1.0.77 dev other src 10.1.0.5 uid 0 "}}},
        {"another adapter's multipath route and a blackhole route with the adapter's address as their source",
         {{"route", "add", "blackhole", "10.70.0.0/16", "src", "10.1.0.5"},
          {"route", "add", "10.71.0.0/16", "src", "10.1.0.5", "nexthop", "via", "10.2.0.1", "dev", "other", "nexthop",
           "via", "10.2.0.2", "dev", "other"}},
         putBack + "10.1.0.5/24, the blackhole route to 10.70.0.0/16 (metric 0) and the multipath route to "
                   "10.71.0.0/16 of adapter other"},
    };
    trelvo::test::TempDir folder("adapter-tables");
    ASSERT_TRUE(trelvo::test::writeFile(folder.file("rt_tables"),
                                        "255\tlocal\n254\tmain\n253\tdefault\n0\tunspec\n200\tvpn\n"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto named = [&name](Command command) {
            for (std::string &word : command)
                for (std::size_t at; (at = word.find("%A")) != std::string::npos;)
                    word.replace(at, 2, name);
            return command;
        };
        const std::string address = c.address;
        const std::string gateway = address.substr(0, address.rfind('.')) + ".99";
        const Command newRoute{"ip", "-4", "route", c.verb, "default", "via", gateway, "dev", name, "metric", "1"};
        TestNamespace space("trelvo-cases-" + std::to_string(::getpid()));
        std::vector<Command> holds = {{"address", "add", "10.1.0.5/24", "dev", name},
                                      {"address", "add", "10.2.0.5/24", "dev", "other"}};
        for (const Command &h : c.holds)
            holds.push_back(named(h));
        const std::string why = space.make({name, "other"}, holds);
        if (!why.empty())
            GTEST_SKIP() << why;
        std::unique_ptr<RoutingTableNames> tables;
        if (c.namedTable) {
            tables = std::make_unique<RoutingTableNames>(folder.file("rt_tables"));
            ASSERT_NE(tables->pid(), 0) << "no mount namespace of its own for \"ip\"'s rt_tables";
        }
        const std::string before = listing(space);
        std::vector<std::string> routesBefore;
        for (const std::string &probe : c.probes)
            routesBefore.push_back(routeTo(space, probe));
        for (const Traffic &t : c.moved)
            EXPECT_EQ(routeTo(space, t.to), t.before);
        NamespaceRunner runner(space.space, tables ? tables->pid() : 0);
        (c.madeThenFailed ? runner.madeThenFailing : runner.failing) = {newRoute};
        runner.lost = c.lost;
        AdapterFailure failure;
        {
            LibraryInNamespace library(runner, space.space, name);
            EXPECT_FALSE(adapterreset::applySettingsWithFailure(
                record(name.c_str(), address.c_str(), "255.255.255.0", gateway.c_str()), &failure));
        }
        EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed) << failure.text;
        EXPECT_EQ(failure.text, c.text);
        expectListedAsBefore(before, listing(space), c.gone, c.added, c.changed);
        for (std::size_t i = 0; i < c.probes.size(); ++i)
            EXPECT_EQ(routeTo(space, c.probes[i]), routesBefore[i]) << c.probes[i];
        for (const Traffic &t : c.moved)
            EXPECT_EQ(routeTo(space, t.to), t.after);
    }
}

// Each case changes the adapter "inet" in a namespace of its own, beside
// another adapter "other", through the library's entry, and the change
// succeeds. A change that keeps the address and its mask changes the
// adapter's default route and nothing else; a new address keeps the routes
// that fit it, each other route is named as not kept, and no other
// adapter's route is taken or moved but those from the old address.
TEST(AdapterCasesInNamespace, ASuccessfulChangeChangesOnlyWhatItSets)
{
    const std::string name = "inet";
    const struct
    {
        const char *what;
        std::vector<Command> holds; // beyond 10.1.0.5/24 on the adapter and 10.2.0.5/24 on "other"
        const char *address;        // the change's, in a /24, its gateway at .99
        std::vector<std::string> notKept;
        std::vector<std::string> gone;  // words of the lines of the listing no longer there afterwards
        std::vector<std::string> added; // and of those there afterwards only
        std::vector<std::pair<std::string, std::string>> routes; // how traffic to an address goes afterwards
    } cases[] = {
        {"the same address and mask with a new gateway",
         {{"route", "add", "default", "via", "10.1.0.1", "dev", "inet", "metric", "1"},
          {"route", "append", "default", "via", "10.2.0.1", "dev", "other", "metric", "1"},
          {"route", "add", "10.9.0.0/16", "via", "10.1.0.254", "dev", "inet"},
          {"route", "add", "default", "via", "10.1.0.2", "dev", "inet", "table", "100"},
          {"route", "add", "10.50.0.0/16", "dev", "other", "src", "10.1.0.5"},
          {"address", "add", "10.1.0.6/24", "dev", "other"}},
         "10.1.0.5",
         {},
         {"via 10.1.0.1 dev"},
         {"via 10.1.0.99 dev"},
         {{"10.200.0.1", "10.200.0.1 via 10.1.0.99 dev inet src 10.1.0.5 uid 0 "},
          {"10.9.1.1", "10.9.1.1 via 10.1.0.254 dev inet src 10.1.0.5 uid 0 "},
          {"10.1.0.77", "10.1.0.77 dev inet src 10.1.0.5 uid 0 "}}},
        {"a new address beside another adapter's default route of the new route's metric",
         {{"route", "add", "default", "via", "10.2.0.1", "dev", "other", "metric", "1"}},
         "10.3.0.50",
         {},
         {"10.1.0."},
         {"10.3.0."},
         {{"10.200.0.1", "10.200.0.1 via 10.2.0.1 dev other src 10.2.0.5 uid 0 "}}},
        {"a new address in the subnet of the old one",
         {{"route", "add", "default", "via", "10.1.0.1", "dev", "inet", "metric", "100"},
          {"route", "add", "10.9.0.0/16", "via", "10.1.0.254", "dev", "inet"},
          {"route", "add", "default", "via", "10.1.0.2", "dev", "inet", "table", "100"},
          {"route", "add", "10.60.0.0/16", "dev", "inet", "src", "10.1.0.5"},
          {"route", "add", "10.50.0.0/16", "dev", "other", "src", "10.1.0.5"}},
         "10.1.0.50",
         {"the route to 10.60.0.0/16 on the link (metric 0)",
          "the route to 10.50.0.0/16 on the link (metric 0) of adapter other"},
         {"inet 10.1.0.5/24", "src 10.1.0.5 ", "via 10.1.0.1 dev", "10.50.0.0/16", "10.60.0.0/16"},
         {"10.1.0.50", "via 10.1.0.99 dev"},
         {{"10.9.1.1", "10.9.1.1 via 10.1.0.254 dev inet src 10.1.0.50 uid 0 "}}},
        {"a new address in another subnet",
         {{"route", "add", "10.9.0.0/16", "via", "10.1.0.254", "dev", "inet"},
          {"route", "add", "10.60.0.0/16", "dev", "inet"},
          {"route", "add", "default", "via", "10.1.0.2", "dev", "inet", "table", "100"}},
         "10.3.0.50",
         {"the default route via 10.1.0.2 (metric 0) in table 100",
          "the route to 10.9.0.0/16 via 10.1.0.254 (metric 0)"},
         {"10.1.0."},
         {"10.3.0."},
         {{"10.60.1.1", "10.60.1.1 dev inet src 10.3.0.50 uid 0 "}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string address = c.address;
        const std::string gateway = address.substr(0, address.rfind('.')) + ".99";
        TestNamespace space("trelvo-cases-" + std::to_string(::getpid()));
        std::vector<Command> holds = {{"address", "add", "10.1.0.5/24", "dev", name},
                                      {"address", "add", "10.2.0.5/24", "dev", "other"}};
        holds.insert(holds.end(), c.holds.begin(), c.holds.end());
        const std::string why = space.make({name, "other"}, holds);
        if (!why.empty())
            GTEST_SKIP() << why;
        const std::string before = listing(space);
        NamespaceRunner runner(space.space);
        AdapterFailure failure;
        {
            LibraryInNamespace library(runner, space.space, name);
            EXPECT_TRUE(adapterreset::applySettingsWithFailure(
                record(name.c_str(), address.c_str(), "255.255.255.0", gateway.c_str()), &failure))
                << failure.text;
        }
        std::vector<std::string> notKept;
        for (const AdapterSetting &s : failure.notKept)
            notKept.push_back(s.text());
        EXPECT_EQ(notKept, c.notKept);
        expectListedAsBefore(before, listing(space), c.gone, c.added);
        for (const auto &[to, way] : c.routes)
            EXPECT_EQ(routeTo(space, to), way);
    }
}

// Each case changes ethA, beside ethB, to an address another adapter holds:
// the change is refused before any command, naming that adapter, and the
// namespace lists what it listed before.
TEST(AdapterCasesInNamespace, AnAddressAnotherAdapterHoldsIsRefusedBeforeAnyCommand)
{
    const struct
    {
        const char *what;
        const char *address, *mask, *gateway; // ethA's new settings
        const char *holder;
        const char *text;
    } cases[] = {
        {"ethB's address with its mask", "10.2.0.7", "255.255.255.0", "10.2.0.1", "ethB",
         "the IP address 10.2.0.7 is already held by adapter ethB"},
        {"ethB's address with another mask", "10.2.0.7", "255.255.0.0", "", "ethB",
         "the IP address 10.2.0.7 is already held by adapter ethB"},
        {"ethB's second address", "10.2.0.9", "255.255.255.0", "10.2.0.1", "ethB",
         "the IP address 10.2.0.9 is already held by adapter ethB"},
        {"the loopback's address", "127.0.0.1", "255.0.0.0", "", "lo",
         "the IP address 127.0.0.1 is already held by adapter lo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestNamespace space("trelvo-held-" + std::to_string(::getpid()));
        const std::string why = space.make({"ethA", "ethB"}, {{"address", "add", "10.1.0.5/24", "dev", "ethA"},
                                                              {"route", "add", "default", "via", "10.1.0.1", "dev",
                                                               "ethA"},
                                                              {"address", "add", "10.2.0.7/24", "dev", "ethB"},
                                                              {"address", "add", "10.2.0.9/24", "dev", "ethB"}});
        if (!why.empty())
            GTEST_SKIP() << why;
        const std::string before = listing(space);
        AdapterFailure failure;
        EXPECT_FALSE(changeInNamespace(space, record("ethA", c.address, c.mask, c.gateway), failure));
        EXPECT_EQ(failure.kind, AdapterFailure::Kind::AddressHeld);
        EXPECT_EQ(failure.value, c.holder);
        EXPECT_EQ(failure.address, c.address);
        EXPECT_EQ(failure.text, c.text);
        EXPECT_EQ(listing(space), before);
    }
}

// Each case changes ethA while ethB holds the same address, 10.74.0.5/24,
// with a route of its own and one from that address: the change succeeds,
// names nothing as not kept, and ethB keeps everything it holds, its routes
// where they stood.
TEST(AdapterCasesInNamespace, AnAdapterHoldingTheAddressOfAnotherCanBeChanged)
{
    const struct
    {
        const char *what;
        std::vector<std::string> lease;       // ethA's address's lifetimes
        const char *address, *gateway;        // the change's, in a /24
        std::vector<std::string> gone, added; // words of the lines of the listing no longer there, or there only after
        std::vector<std::string> changed;     // and of those shown otherwise afterwards
    } cases[] = {
        {"a new gateway", {}, "10.74.0.5", "10.74.0.99", {"via 10.74.0.1 dev ethA"}, {"via 10.74.0.99 dev ethA"}, {}},
        {"a new address",
         {},
         "10.3.0.50",
         "10.3.0.99",
         {"inet 10.74.0.5/24 scope global ethA", "10.74.0.0/24 dev ethA", "10.74.0.5 dev ethA", "10.74.0.255 dev ethA",
          "via 10.74.0.1 dev ethA"},
         {"10.3.0."},
         {}},
        {"its lease made static",
         {"valid_lft", "3600", "preferred_lft", "3600"},
         "10.74.0.5",
         "10.74.0.99",
         {"dynamic ethA"},
         {"inet 10.74.0.5/24 scope global ethA\\       valid_lft forever", "via 10.74.0.99 dev ethA"},
         {"ethA"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestNamespace space("trelvo-shared-" + std::to_string(::getpid()));
        Command leased = {"address", "add", "10.74.0.5/24", "dev", "ethA"};
        leased.insert(leased.end(), c.lease.begin(), c.lease.end());
        const std::string why = space.make({"ethA", "ethB"}, {leased,
                                                              {"route", "add", "default", "via", "10.74.0.1", "dev",
                                                               "ethA", "metric", "1"},
                                                              {"address", "add", "10.74.0.5/24", "dev", "ethB"},
                                                              {"route", "add", "10.9.0.0/16", "via", "10.74.0.254",
                                                               "dev", "ethB"},
                                                              {"route", "add", "10.50.0.0/16", "dev", "ethB", "src",
                                                               "10.74.0.5"}});
        if (!why.empty())
            GTEST_SKIP() << why;
        const std::string before = listing(space);
        AdapterFailure failure;
        EXPECT_TRUE(changeInNamespace(space, record("ethA", c.address, "255.255.255.0", c.gateway), failure))
            << failure.text;
        EXPECT_EQ(texts(failure.notKept), std::vector<std::string>{});
        expectListedAsBefore(before, listing(space), c.gone, c.added, c.changed);
        EXPECT_EQ(routeTo(space, "10.9.1.1"), "10.9.1.1 via 10.74.0.254 dev ethB src 10.74.0.5 uid 0 ");
    }
}

// Each case changes ethA, which holds 10.1.0.5/24, a second address in that
// subnet, 10.1.0.9/24, and 10.6.0.5/24 with a route through that subnet: a
// new address names each address it did not keep before the routes, but
// those it takes the place of (the first, and one of its own IP); one that
// keeps the address keeps every address and names none.
TEST(AdapterCasesInNamespace, ANewAddressNamesTheAddressesItDoesNotKeep)
{
    const struct
    {
        const char *what;
        const char *address, *mask, *gateway; // ethA's new settings
        std::vector<std::string> notKept;
        std::vector<std::string> gone, added; // words of the lines of the listing no longer there, or there only after
        std::vector<std::string> changed = {}; // and of those shown otherwise afterwards
    } cases[] = {
        {"a new address in another subnet",
         "10.3.0.50",
         "255.255.255.0",
         "10.3.0.99",
         {"10.6.0.5/24", "10.1.0.9/24", "the route to 10.9.0.0/16 via 10.6.0.254 (metric 0)"},
         {"10.1.0.", "10.6.0."},
         {"10.3.0."}},
        {"the first address with another mask",
         "10.1.0.5",
         "255.255.0.0",
         "10.1.0.1",
         {"10.6.0.5/24", "10.1.0.9/24", "the route to 10.9.0.0/16 via 10.6.0.254 (metric 0)"},
         {"10.1.0.5/24", "10.1.0.9", "10.6.0."},
         {"inet 10.1.0.5/16", "default via 10.1.0.1 dev ethA"},
         {"ethA"}},
        {"the second address's IP with another mask",
         "10.1.0.9",
         "255.255.0.0",
         "10.1.0.1",
         {"10.6.0.5/24", "the route to 10.9.0.0/16 via 10.6.0.254 (metric 0)"},
         {"10.1.0.5", "10.1.0.9/24", "10.6.0."},
         {"inet 10.1.0.9/16", "default via 10.1.0.1 dev ethA"},
         {"ethA"}},
        {"the first address with its mask and a new gateway",
         "10.1.0.5",
         "255.255.255.0",
         "10.1.0.99",
         {},
         {},
         {"via 10.1.0.99 dev ethA"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestNamespace space("trelvo-kept-" + std::to_string(::getpid()));
        const std::string why = space.make({"ethA", "ethB"}, {{"address", "add", "10.1.0.5/24", "dev", "ethA"},
                                                              {"address", "add", "10.1.0.9/24", "dev", "ethA"},
                                                              {"address", "add", "10.6.0.5/24", "dev", "ethA"},
                                                              {"route", "add", "10.9.0.0/16", "via", "10.6.0.254",
                                                               "dev", "ethA"},
                                                              {"address", "add", "10.2.0.7/24", "dev", "ethB"}});
        if (!why.empty())
            GTEST_SKIP() << why;
        const std::string before = listing(space);
        AdapterFailure failure;
        EXPECT_TRUE(changeInNamespace(space, record("ethA", c.address, c.mask, c.gateway), failure)) << failure.text;
        EXPECT_EQ(texts(failure.notKept), c.notKept);
        expectListedAsBefore(before, listing(space), c.gone, c.added, c.changed);
    }
}

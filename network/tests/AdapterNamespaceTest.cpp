// The adapter's settings read and given back by the real "ip", on a virtual
// adapter in a network namespace the test makes for itself: this machine's
// own adapters are never touched.
#include "AdapterChange.h"
#include "AdapterSnapshot.h"
#include "AdapterTestSupport.h"
#include "CommandRunner.h"
#include "KernelRouteScan.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

using Command = std::vector<std::string>;

namespace {

constexpr int kLimitMs = AdapterChange::kCommandLimitMs;

// Runs every command inside the namespace; the commands listed in failing
// are not run and fail (the step of a change that goes wrong). The DHCP
// client counts as installed: its command is made to fail, never run.
class NamespaceRunner : public ProcessRunner
{
public:
    explicit NamespaceRunner(std::string space) : m_space(std::move(space)) {}
    int run(const Command &argv) override { return isFailing(argv) ? 2 : ProcessRunner::run(inside(argv)); }
    int runWithin(const Command &argv, int limitMs) override
    {
        return isFailing(argv) ? 2 : ProcessRunner::runWithin(inside(argv), limitMs);
    }
    int captureWithin(const Command &argv, int limitMs, std::string &output) override
    {
        return ProcessRunner::captureWithin(inside(argv), limitMs, output);
    }
    bool hasProgram(const std::string &name) override
    {
        return name == "dhclient" || ProcessRunner::hasProgram(name);
    }
    std::vector<Command> failing;

private:
    Command inside(const Command &argv) const
    {
        Command command{"ip", "netns", "exec", m_space};
        command.insert(command.end(), argv.begin(), argv.end());
        return command;
    }
    bool isFailing(const Command &argv) const
    {
        return std::find(failing.begin(), failing.end(), argv) != failing.end();
    }
    std::string m_space;
};

// The kernel's route dump of the namespace, read by a thread that enters
// the namespace first (a network namespace belongs to each thread).
KernelRouteScan::Scan scanIn(const std::string &space)
{
    return [space](const std::string &interfaceName, std::vector<KernelRouteScan::Route> &routes) {
        bool read = false;
        std::thread reader([&] {
            const int fd = ::open(("/run/netns/" + space).c_str(), O_RDONLY | O_CLOEXEC);
            read = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0 && KernelRouteScan::scan(interfaceName, routes);
            if (fd >= 0)
                ::close(fd);
        });
        reader.join();
        return read;
    };
}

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
        ProcessRunner host;
        if (!host.hasProgram("ip"))
            GTEST_SKIP() << "no \"ip\" program on this machine";
        m_space = "trelvo-adapter-" + std::to_string(::getpid());
        if (host.runWithin({"ip", "netns", "add", m_space}, kLimitMs) != 0)
            GTEST_SKIP() << "no network namespace can be made here (it takes root or CAP_SYS_ADMIN)";
        m_made = true;
        if (!inside({"link", "add", "inet", "type", "veth", "peer", "name", "peer0"}))
            GTEST_SKIP() << "no virtual adapter can be made in the namespace (veth)";
        std::vector<Command> commands = {
            {"link", "set", "lo", "up"}, {"link", "set", "peer0", "up"}, {"link", "set", "inet", "up"}};
        const std::vector<Command> held = holds();
        commands.insert(commands.end(), held.begin(), held.end());
        for (const Command &c : commands)
            ASSERT_TRUE(inside(c)) << c[0] << " " << c[1] << " " << c[2];
    }
    void TearDown() override
    {
        if (m_made) {
            EXPECT_EQ(ProcessRunner().runWithin({"ip", "netns", "delete", m_space}, kLimitMs), 0);
        }
    }
    bool inside(const Command &c) const
    {
        Command command{"ip", "-n", m_space};
        command.insert(command.end(), c.begin(), c.end());
        return ProcessRunner().runWithin(command, kLimitMs) == 0;
    }
    // What "ip" shows in the namespace, as it shows it to a person.
    std::string shown(const Command &c) const
    {
        std::string output;
        Command command{"ip", "-n", m_space};
        command.insert(command.end(), c.begin(), c.end());
        EXPECT_EQ(ProcessRunner().captureWithin(command, kLimitMs, output), 0);
        return output;
    }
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

    std::string m_space;
    bool m_made = false;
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

    // As "ip" shows them (iproute2 6.1); the lease's lifetimes as set.
    const std::vector<AdapterSetting> m_held = [] {
        std::vector<AdapterSetting> held = {
            address("169.254.7.7/16", {"scope", "link", "label", "inet:ll"}),
            address("10.1.0.5/24", {"broadcast", "10.1.0.255", "scope", "global", "label", "inet"}),
            route("default", "10.1.0.2", 0, "100", {"proto", "boot", "scope", "global"}),
            route("default", "10.1.0.1", 100, "main", {"proto", "dhcp", "scope", "global", "src", "10.1.0.5"}),
            route("10.9.0.0/16", "10.1.0.254", 0, "main", {"proto", "boot", "scope", "global"}),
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
        address("10.1.0.5/24", {"broadcast", "10.1.0.255", "scope", "global", "label", "inet", "noprefixroute"}, 3600,
                3600),
        route("10.1.0.0/24", "", 100, "main", {"proto", "kernel", "scope", "link", "src", "10.1.0.5"}),
        route("default", "10.1.0.1", 0, "100", {"proto", "boot", "scope", "global"}),
        route("default", "10.1.0.1", 100, "main", {"proto", "dhcp", "scope", "global", "src", "10.1.0.5"}),
        route("10.9.0.0/16", "10.1.0.254", 0, "main", {"proto", "boot", "scope", "global"}),
    };
    const char *const m_putBack = "the adapter's previous settings were put back: 10.1.0.5/24, the route to "
                                  "10.1.0.0/24 on the link (metric 100), the default route via 10.1.0.1 (metric 0) "
                                  "in table 100, the default route via 10.1.0.1 (metric 100), the route to "
                                  "10.9.0.0/16 via 10.1.0.254 (metric 0)";
    const Command m_newRoute{"ip", "-4", "route", "replace", "default", "via", "10.1.0.99", "dev", "inet", "metric",
                             "1"};
};

} // namespace

TEST_F(AdapterInNamespace, TheRealIpShowsWhatTheAdapterHolds)
{
    NamespaceRunner runner(m_space);
    std::vector<AdapterSetting> held;
    std::vector<UnrestorableSetting> unrestorable;
    ASSERT_TRUE(AdapterSnapshot::read(runner, scanIn(m_space), "inet", kLimitMs, held, unrestorable));
    expectSameWithLifetimesWithin(held, m_held);
    EXPECT_TRUE(unrestorable.empty());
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
               {{"ip", "-4", "route", "replace", "default", "via", "10.1.0.99", "dev", "inet", "metric", "1"}});
    EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed);
    NamespaceRunner runner(m_space);
    EXPECT_EQ(failure.restore, AdapterFailure::Restore::Done) << failure.text;
    EXPECT_EQ(failure.text, "ip exited with 2; the adapter's previous settings were put back: 169.254.7.7/16, "
                            "10.1.0.5/24, the default route via 10.1.0.2 (metric 0) in table 100, the default route "
                            "via 10.1.0.1 (metric 100), the route to 10.9.0.0/16 via 10.1.0.254 (metric 0)");
    std::vector<AdapterSetting> after;
    std::vector<UnrestorableSetting> unrestorable;
    ASSERT_TRUE(AdapterSnapshot::read(runner, scanIn(m_space), "inet", kLimitMs, after, unrestorable));
    expectSameWithLifetimesWithin(after, m_held);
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
        std::vector<AdapterSetting> after;
        std::vector<UnrestorableSetting> unrestorable;
        ASSERT_TRUE(AdapterSnapshot::read(runner, scanIn(m_space), "inet", kLimitMs, after, unrestorable));
        expectSameWithLifetimesWithin(after, m_held);
    }
}

// A route of several next hops, one through the adapter, is one "ip" does
// not list for it: the kernel's route dump finds it, and the change is
// refused before anything changes.
TEST_F(ManagedAdapterInNamespace, AMultipathRouteThroughTheAdapterIsFoundAndTheChangeRefused)
{
    ASSERT_TRUE(inside({"route", "add", "10.8.0.0/16", "nexthop", "via", "10.1.0.1", "dev", "inet", "nexthop", "via",
                        "10.2.0.1", "dev", "other"}));
    const std::string routesBefore = routesShown();
    ASSERT_EQ(routesBefore.find("10.8.0.0/16"), std::string::npos) << routesBefore;
    std::vector<KernelRouteScan::Route> scanned;
    ASSERT_TRUE(scanIn(m_space)("inet", scanned));
    ASSERT_EQ(scanned.size(), 1u);
    EXPECT_EQ(scanned[0].destination, "10.8.0.0/16");
    EXPECT_EQ(scanned[0].table, 254u);
    EXPECT_EQ(scanned[0].protocol, 3u); // "boot", what "ip" adds with
    EXPECT_TRUE(scanned[0].multipath);
    ASSERT_TRUE(scanIn(m_space)("peer0", scanned));
    EXPECT_TRUE(scanned.empty());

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

// The adapter's settings read and given back by the real "ip", on a virtual
// adapter in a network namespace the test makes for itself: this machine's
// own adapters are never touched.
#include "AdapterChange.h"
#include "AdapterSnapshot.h"
#include "AdapterTestSupport.h"
#include "CommandRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

using Command = std::vector<std::string>;

namespace {

constexpr int kLimitMs = AdapterChange::kCommandLimitMs;

// Runs every command inside the namespace; the commands listed in failing
// are not run and fail (the step of a change that goes wrong).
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

} // namespace

// A virtual adapter named "inet" (a word "ip" shows before each address)
// holding a lease's address, a link-local address with a label of its own,
// a default route of the DHCP client with its source address, a static
// route and a default route in another routing table.
class AdapterInNamespace : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProcessRunner host;
        if (!host.hasProgram("ip"))
            GTEST_SKIP() << "no \"ip\" program on this machine";
        m_space = "trelvo-adapter-" + std::to_string(::getpid());
        if (host.runWithin({"ip", "netns", "add", m_space}, kLimitMs) != 0)
            GTEST_SKIP() << "no network namespace can be made here (it takes root or CAP_SYS_ADMIN)";
        m_made = true;
        if (host.runWithin({"ip", "-n", m_space, "link", "add", "inet", "type", "veth", "peer", "name", "peer0"},
                           kLimitMs)
            != 0)
            GTEST_SKIP() << "no virtual adapter can be made in the namespace (veth)";
        const std::vector<Command> held = {
            {"link", "set", "lo", "up"},
            {"link", "set", "peer0", "up"},
            {"link", "set", "inet", "up"},
            {"address", "add", "10.1.0.5/24", "broadcast", "+", "dev", "inet", "valid_lft", "3600", "preferred_lft",
             "1800"},
            {"address", "add", "169.254.7.7/16", "scope", "link", "dev", "inet", "label", "inet:ll"},
            {"route", "add", "default", "via", "10.1.0.1", "dev", "inet", "proto", "dhcp", "src", "10.1.0.5", "metric",
             "100"},
            {"route", "add", "10.9.0.0/16", "via", "10.1.0.254", "dev", "inet"},
            {"route", "add", "default", "via", "10.1.0.2", "dev", "inet", "table", "100"},
        };
        for (const Command &c : held) {
            Command command{"ip", "-n", m_space};
            command.insert(command.end(), c.begin(), c.end());
            ASSERT_EQ(host.runWithin(command, kLimitMs), 0) << c[0] << " " << c[1] << " " << c[2];
        }
    }
    void TearDown() override
    {
        if (m_made) {
            EXPECT_EQ(ProcessRunner().runWithin({"ip", "netns", "delete", m_space}, kLimitMs), 0);
        }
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
    std::string m_space;
    bool m_made = false;
};

TEST_F(AdapterInNamespace, TheRealIpShowsWhatTheAdapterHolds)
{
    NamespaceRunner runner(m_space);
    std::vector<AdapterSetting> held;
    ASSERT_TRUE(AdapterSnapshot::read(runner, "inet", kLimitMs, held));
    expectSameWithLifetimesWithin(held, m_held);
}

// The new default route fails after the adapter's addresses were cleared
// (which took its routes with them): everything comes back as it was, the
// lease's address with its broadcast address, its lifetimes and so its
// "dynamic" flag, the link-local one with its scope and label, each route in
// its table.
TEST_F(AdapterInNamespace, AFailedChangeGivesTheAdapterBackAsItWas)
{
    NamespaceRunner runner(m_space);
    runner.failing = {{"ip", "-4", "route", "replace", "default", "via", "10.1.0.99", "dev", "inet", "metric", "1"}};
    AdapterFailure failure;
    EXPECT_FALSE(AdapterChange(runner).apply(record("inet", "10.1.0.50", "255.255.255.0", "10.1.0.99"), "inet",
                                             failure));
    EXPECT_EQ(failure.kind, AdapterFailure::Kind::CommandFailed);
    EXPECT_EQ(failure.restore, AdapterFailure::Restore::Done) << failure.text;
    EXPECT_EQ(failure.text, "ip exited with 2; the adapter's previous settings were put back: 169.254.7.7/16, "
                            "10.1.0.5/24, the default route via 10.1.0.2 (metric 0) in table 100, the default route "
                            "via 10.1.0.1 (metric 100), the route to 10.9.0.0/16 via 10.1.0.254 (metric 0)");
    std::vector<AdapterSetting> after;
    ASSERT_TRUE(AdapterSnapshot::read(runner, "inet", kLimitMs, after));
    expectSameWithLifetimesWithin(after, m_held);
    // The new address was taken away again.
    std::string shown;
    ASSERT_EQ(runner.captureWithin({"ip", "-4", "-o", "address", "show", "dev", "inet"}, kLimitMs, shown), 0);
    EXPECT_EQ(shown.find("10.1.0.50"), std::string::npos) << shown;
    EXPECT_NE(shown.find("10.1.0.5/24 brd 10.1.0.255 scope global dynamic inet"), std::string::npos) << shown;
}

#pragma once
// Tests over the real "ip" in network namespaces the tests make for
// themselves: this machine's own adapters are never touched.
#include "AdapterChange.h"
#include "AdapterList.h"
#include "AdapterReset.h"
#include "CommandRunner.h"
#include "KernelRouteScan.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using Command = std::vector<std::string>;

constexpr int kLimitMs = AdapterChange::kCommandLimitMs;

// Runs every command inside the namespace; the commands listed in failing
// are not run and fail (the step of a change that goes wrong), those in
// madeThenFailing are run and fail all the same, those lost says are not run
// either but succeed (a step the system claims and does not do). The DHCP client counts as installed: its command is made to fail,
// never run. With a mount namespace given (the process holding it), "ip"
// reads its files there.
class NamespaceRunner : public ProcessRunner
{
public:
    explicit NamespaceRunner(std::string space, pid_t mounts = 0) : m_space(std::move(space)), m_mounts(mounts) {}
    int run(const Command &argv) override { return outcome(argv, [&] { return ProcessRunner::run(inside(argv)); }); }
    int runWithin(const Command &argv, int limitMs) override
    {
        return outcome(argv, [&] { return ProcessRunner::runWithin(inside(argv), limitMs); });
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
    std::vector<Command> madeThenFailing; // run, and then fail as a command that did its work and timed out
    std::function<bool(const Command &)> lost;

private:
    Command inside(const Command &argv) const
    {
        Command command{"ip", "netns", "exec", m_space};
        if (m_mounts != 0)
            command.insert(command.begin(), {"nsenter", "--mount=/proc/" + std::to_string(m_mounts) + "/ns/mnt", "--"});
        command.insert(command.end(), argv.begin(), argv.end());
        return command;
    }
    int outcome(const Command &argv, const std::function<int()> &runIt) const
    {
        if (std::find(failing.begin(), failing.end(), argv) != failing.end())
            return 2;
        if (std::find(madeThenFailing.begin(), madeThenFailing.end(), argv) != madeThenFailing.end())
            return runIt() == 0 ? 2 : 1;
        return lost && lost(argv) ? 0 : runIt();
    }
    std::string m_space;
    pid_t m_mounts;
};

// Moves the calling thread into the namespace (a network namespace belongs
// to each thread); false when it cannot.
inline bool enterNamespace(const std::string &space)
{
    const int fd = ::open(("/run/netns/" + space).c_str(), O_RDONLY | O_CLOEXEC);
    const bool entered = fd >= 0 && ::setns(fd, CLONE_NEWNET) == 0;
    if (fd >= 0)
        ::close(fd);
    return entered;
}

// Runs work on a thread that enters the namespace first; false when it
// could not enter.
inline bool inNamespace(const std::string &space, const std::function<void()> &work)
{
    bool entered = false;
    std::thread inside([&] {
        entered = enterNamespace(space);
        if (entered)
            work();
    });
    inside.join();
    return entered;
}

// The kernel's route dump of the namespace.
inline KernelRouteScan::Scan scanIn(const std::string &space)
{
    return [space](const std::string &interfaceName, std::vector<KernelRouteScan::Route> &routes) {
        bool read = false;
        return inNamespace(space, [&] { read = KernelRouteScan::scan(interfaceName, routes); }) && read;
    };
}

// A thread that stays in the namespace while the object lives: its /proc
// folder shows the namespace's own files ("net/route").
class ThreadInNamespace
{
public:
    explicit ThreadInNamespace(const std::string &space)
    {
        std::promise<pid_t> entered;
        std::future<pid_t> id = entered.get_future();
        m_thread = std::thread([&entered, space, this] {
            entered.set_value(enterNamespace(space) ? ::gettid() : 0);
            std::unique_lock<std::mutex> lock(m_mutex);
            m_released.wait(lock, [this] { return m_done; });
        });
        m_id = id.get();
    }
    ~ThreadInNamespace()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_released.notify_all();
        m_thread.join();
    }
    ThreadInNamespace(const ThreadInNamespace &) = delete;
    ThreadInNamespace &operator=(const ThreadInNamespace &) = delete;

    // "/proc/<its id>"; empty when it could not enter.
    std::string folder() const { return m_id == 0 ? std::string() : "/proc/" + std::to_string(m_id); }

private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_done = false;
    pid_t m_id = 0;
};

// Each adapter's first IPv4 address as the namespace's kernel holds it,
// read by the library's own listing of the adapters of sysNet on a thread
// in the namespace.
inline std::function<AdapterList::Addresses()> addressesIn(const std::string &space, const std::string &sysNet)
{
    return [space, sysNet] {
        AdapterList::Addresses addresses;
        inNamespace(space, [&] {
            AdapterList::Sources inside;
            inside.sysNet = sysNet;
            for (const MacAdapterInfo &a : AdapterList::scan(inside))
                if (std::string(a.szIpAddress) != "0.0.0.0")
                    addresses[a.szAdapterName] = {a.szIpAddress, a.szSubnetMask, a.dwDhcpEnabled != 0};
        });
        return addresses;
    };
}

// A network namespace of the test's own, deleted with the object: "ip"
// shows and changes only what is in it.
class TestNamespace
{
public:
    explicit TestNamespace(std::string name) : space(std::move(name)) {}
    ~TestNamespace()
    {
        if (m_made) {
            EXPECT_EQ(ProcessRunner().runWithin({"ip", "netns", "delete", space}, kLimitMs), 0);
        }
    }
    TestNamespace(const TestNamespace &) = delete;
    TestNamespace &operator=(const TestNamespace &) = delete;

    // Makes it with the loopback up and a virtual adapter of each name (its
    // peer "peer0", "peer1", ...), up, then runs the "ip" commands (without
    // "ip -n") that give it what it holds. Empty when made, otherwise why
    // not; a command that fails is a test failure too.
    std::string make(const std::vector<std::string> &adapters, const std::vector<Command> &commands)
    {
        ProcessRunner host;
        if (!host.hasProgram("ip"))
            return "no \"ip\" program on this machine";
        if (host.runWithin({"ip", "netns", "add", space}, kLimitMs) != 0)
            return "no network namespace can be made here (it takes root or CAP_SYS_ADMIN)";
        m_made = true;
        std::vector<Command> all = {{"link", "set", "lo", "up"}};
        for (std::size_t i = 0; i < adapters.size(); ++i) {
            const std::string peer = "peer" + std::to_string(i);
            if (!inside({"link", "add", adapters[i], "type", "veth", "peer", "name", peer}))
                return "no virtual adapter can be made in the namespace (veth)";
            all.insert(all.end(), {{"link", "set", peer, "up"}, {"link", "set", adapters[i], "up"}});
        }
        all.insert(all.end(), commands.begin(), commands.end());
        for (const Command &c : all) {
            if (!inside(c)) {
                ADD_FAILURE() << "ip " << c[0] << " " << c[1] << " " << c[2] << " failed";
                return "a command failed";
            }
        }
        return std::string();
    }
    bool inside(const Command &c) const
    {
        Command command{"ip", "-n", space};
        command.insert(command.end(), c.begin(), c.end());
        return ProcessRunner().runWithin(command, kLimitMs) == 0;
    }
    // What "ip" shows in the namespace, as it shows it to a person.
    std::string shown(const Command &c) const
    {
        std::string output;
        Command command{"ip", "-n", space};
        command.insert(command.end(), c.begin(), c.end());
        EXPECT_EQ(ProcessRunner().captureWithin(command, kLimitMs, output), 0);
        return output;
    }

    const std::string space;

private:
    bool m_made = false;
};

// The lines of a listing, without those holding any of the words.
inline std::vector<std::string> linesWithout(const std::string &listing, const std::vector<std::string> &words)
{
    std::vector<std::string> lines;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);)
        if (std::none_of(words.begin(), words.end(),
                         [&](const std::string &w) { return line.find(w) != std::string::npos; }))
            lines.push_back(line);
    return lines;
}

// The library's entry with what the test gives it in the system's place: a
// runner that runs every command inside a namespace, the kernel's route dump
// of that namespace, and a sysfs folder of the test's own that lists the
// namespace's adapter. All go back to the system's whatever happens.
class LibraryInNamespace
{
public:
    LibraryInNamespace(CommandRunner &runner, const std::string &space, const std::string &adapter)
        : m_sys("adapter-sysfs")
    {
        trelvo::test::writeFile(m_sys.file(adapter + "/ifindex"), "2\n");
        trelvo::test::writeFile(m_sys.file(adapter + "/address"), "52:54:00:12:34:56\n");
        trelvo::test::writeFile(m_sys.file(adapter + "/type"), "1\n");
        AdapterList::Sources sources;
        sources.sysNet = m_sys.path();
        sources.routes = m_sys.file("route");
        use(runner, space, sources);
    }
    // The adapters listed from sources instead.
    LibraryInNamespace(CommandRunner &runner, const std::string &space, const AdapterList::Sources &sources)
        : m_sys("adapter-sysfs")
    {
        use(runner, space, sources);
    }
    ~LibraryInNamespace()
    {
        adapterreset::setCommandRunner(nullptr);
        adapterreset::setRouteScan({});
        adapterreset::setAdapterSources(AdapterList::Sources{});
    }
    LibraryInNamespace(const LibraryInNamespace &) = delete;
    LibraryInNamespace &operator=(const LibraryInNamespace &) = delete;

private:
    static void use(CommandRunner &runner, const std::string &space, const AdapterList::Sources &sources)
    {
        adapterreset::setAdapterSources(sources);
        adapterreset::setCommandRunner(&runner);
        adapterreset::setRouteScan(scanIn(space));
    }
    trelvo::test::TempDir m_sys;
};

// The change of the record's adapter by the library's entry, with every
// command run inside the namespace; failure says what it says.
inline bool changeInNamespace(const TestNamespace &space, const MacAdapterInfo &change, AdapterFailure &failure)
{
    NamespaceRunner runner(space.space);
    LibraryInNamespace library(runner, space.space, change.szAdapterName);
    return adapterreset::applySettingsWithFailure(change, &failure);
}

// What a namespace lists of its addresses, routes and nexthop objects, as
// "ip" shows them to a person.
inline std::string listing(const TestNamespace &space)
{
    return space.shown({"-o", "-4", "-details", "address", "show"})
           + space.shown({"-o", "-4", "-details", "route", "show", "table", "all"})
           + space.shown({"nexthop", "show"});
}

// A namespace's listing afterwards is the one before, line by line in its
// order, but for the lines with the words gone (no longer there), added
// (there afterwards only) and changed (shown otherwise afterwards).
inline void expectListedAsBefore(const std::string &before, const std::string &after,
                                 const std::vector<std::string> &gone, const std::vector<std::string> &added,
                                 const std::vector<std::string> &changed = {})
{
    for (const std::string &word : gone) {
        EXPECT_NE(before.find(word), std::string::npos) << word;
        EXPECT_EQ(after.find(word), std::string::npos) << word;
    }
    for (const std::string &word : added)
        EXPECT_NE(after.find(word), std::string::npos) << word;
    std::vector<std::string> leftOut = gone, leftOutAfter = added;
    leftOut.insert(leftOut.end(), changed.begin(), changed.end());
    leftOutAfter.insert(leftOutAfter.end(), changed.begin(), changed.end());
    EXPECT_EQ(linesWithout(after, leftOutAfter), linesWithout(before, leftOut)) << before << "\n---\n" << after;
}

// Which adapter and gateway the namespace's routes send traffic to the
// address by, as "ip route get" shows it (without the cache's words).
inline std::string routeTo(const TestNamespace &space, const std::string &address)
{
    const std::string shown = space.shown({"-4", "route", "get", address});
    return shown.substr(0, shown.find('\n'));
}

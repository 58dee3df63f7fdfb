/*
 * Exercises the pool directly and the queue through its class and its exports. Jobs are held on
 * gates, so that the number of busy workers is fixed while list sizes are checked, and opening a
 * gate decides which worker finishes next. Jobs and gates on the stack are borrowed by the
 * workers, so a test must let those jobs end before it leaves their scope.
 */
#include "CThreadPool.h"
#include "TaskLoomManage.h"
#include "TaskLoomManageVirtual.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using trelvo::test::waitUntil;

// Opens once and stays open, so a job that arrives late passes straight through.
class Gate
{
public:
    void open()
    {
        std::lock_guard<std::mutex> l(m);
        opened = true;
        // Notified under the lock, so no waiter can return while this call still uses the
        // condition variable.
        cv.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [this] { return opened; });
    }

private:
    std::mutex m;
    std::condition_variable cv;
    bool opened = false;
};

// A job that waits on its gate, then records that it ran and where.
class GateJob : public XTask
{
public:
    explicit GateJob(Gate *gate = nullptr, std::atomic<int> *deleted = nullptr,
                     std::function<void()> onRun = {})
        : m_gate(gate), m_deleted(deleted), m_onRun(std::move(onRun))
    {
    }
    ~GateJob() override
    {
        // Counts each destruction, whether by the pool, by the queue or at the end of a scope.
        if (m_deleted)
            ++*m_deleted;
    }
    void Run(void *data) override
    {
        // Plain fields, written before the atomic flags: a thread that has seen started or
        // finished set may read them without a lock.
        ranWith = data;
        thread = std::this_thread::get_id();
        started = true;
        if (m_onRun)
            m_onRun();
        if (m_gate)
            m_gate->wait();
        finished = true;
    }
    void Reserved() override {}
    void Stop(int) override {}

    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    void *ranWith = nullptr;
    std::thread::id thread;

private:
    Gate *m_gate;
    std::atomic<int> *m_deleted;
    std::function<void()> m_onRun;
};

} // namespace

TEST(CThreadPool, GrowsTowardsTheCapWhileJobsAreBusy)
{
    // Cap, jobs and expected workers. Caps 1 and 3 leave no room above the three starting workers.
    // With cap 5, the second job finds two idle and room for two, so both are added. With caps 10
    // and 20, every job after the first adds one: 3 + 3 = 6 and 3 + 11 = 14.
    struct Case {
        uint32_t cap;
        int jobs;
        std::size_t total;
    } cases[] = {{1, 1, 3}, {3, 3, 3}, {5, 5, 5}, {10, 4, 6}, {20, 12, 14}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cap);
        CThreadPool pool(c.cap);
        EXPECT_EQ(pool.allCount(), 3u);
        Gate gate;
        std::vector<std::unique_ptr<GateJob>> jobs;
        for (int i = 0; i < c.jobs; ++i) {
            jobs.emplace_back(new GateJob(&gate));
            // No case has more jobs than its cap, so this call does not block on the closed gate.
            pool.Assign(jobs.back().get(), nullptr, false);
        }
        ASSERT_TRUE(waitUntil([&] { return pool.busyCount() == std::size_t(c.jobs); }));
        EXPECT_EQ(pool.allCount(), c.total);
        gate.open();
        ASSERT_TRUE(waitUntil([&] { return pool.busyCount() == 0; }));
        pool.StopAllThreads();
    }
}

TEST(CThreadPool, ParksTheLongestIdleWorkersAboveEight)
{
    CThreadPool pool(20);
    // Built at full size, because a Gate holds a mutex and cannot be moved.
    std::vector<Gate> gates(12);
    std::vector<std::unique_ptr<GateJob>> jobs;
    for (int i = 0; i < 12; ++i) {
        jobs.emplace_back(new GateJob(&gates[i]));
        pool.Assign(jobs.back().get(), nullptr, false);
    }
    ASSERT_TRUE(waitUntil([&] { return pool.busyCount() == 12; }));
    ASSERT_EQ(pool.allCount(), 14u);
    ASSERT_EQ(pool.idleCount(), 2u);

    // Idle list after each finishing job; the seventh finds nine idle and
    // withdraws six, leaving three.
    const std::size_t idleAfter[12] = {3, 4, 5, 6, 7, 8, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        gates[i].open();
        // Both counts are awaited, since a finishing worker leaves the busy list before the
        // surplus is withdrawn; the idle list can briefly show nine.
        ASSERT_TRUE(waitUntil([&] {
            return pool.busyCount() == std::size_t(11 - i) && pool.idleCount() == idleAfter[i];
        }));
    }
    // Withdrawn workers leave only the idle list, so the total stays at 14.
    EXPECT_EQ(pool.allCount(), 14u);
    // The parked workers end with the rest.
    pool.StopAllThreads();
    for (auto &job : jobs)
        EXPECT_TRUE(job->finished);
}

TEST(CThreadPool, FourthJobOfCapThreeRunsOnTheFirstWorkerToFinish)
{
    CThreadPool pool(3);
    Gate gates[3];
    std::vector<std::unique_ptr<GateJob>> jobs;
    for (Gate &g : gates) {
        jobs.emplace_back(new GateJob(&g));
        pool.Assign(jobs.back().get(), nullptr, false);
    }
    ASSERT_TRUE(waitUntil([&] { return pool.busyCount() == 3; }));
    GateJob fourth;
    // Assign can block while three jobs are busy, so it gets its own thread. If it starts only
    // after the gate has opened, the result is the same: the pool is at its cap and the second
    // job's worker is the only idle one.
    std::thread dispatcher([&] { pool.Assign(&fourth, reinterpret_cast<void *>(0x42), false); });
    gates[1].open();
    ASSERT_TRUE(waitUntil([&] { return fourth.finished.load(); }));
    dispatcher.join();
    EXPECT_EQ(fourth.thread, jobs[1]->thread);
    // The pointer is only recorded and compared, never followed.
    EXPECT_EQ(fourth.ranWith, reinterpret_cast<void *>(0x42));
    EXPECT_EQ(pool.allCount(), 3u);
    gates[0].open();
    gates[2].open();
    // The jobs and gates were declared after the pool and are destroyed before it, so the workers
    // must end here.
    pool.StopAllThreads();
}

TEST(TaskLoom, RunsJobsQueuedFromSeveralThreadsOnceEach)
{
    TaskLoomManageVirtual *queue = nullptr;
    ASSERT_EQ(CreateObject_TASKLOOMOBJECT(&queue, 3), 1);
    ASSERT_NE(queue, nullptr);
    std::atomic<int> runs{0}, deleted{0};
    std::vector<std::thread> hosts;
    for (int h = 0; h < 4; ++h) {
        hosts.emplace_back([&] {
            for (int i = 0; i < 25; ++i)
                queue->AddTask(new GateJob(nullptr, &deleted, [&] { ++runs; }), nullptr, true);
        });
    }
    for (auto &t : hosts)
        t.join();
    // Waits for 4 * 25 = 100 deletions rather than runs: a job is deleted after its Run, so all
    // the runs have been counted by then.
    EXPECT_TRUE(waitUntil([&] { return deleted.load() == 100; }));
    EXPECT_EQ(runs.load(), 100);
    queue->StopAll();
    EXPECT_EQ(DeleteObject_TASKLOOMOBJECT(), 1);
}

TEST(TaskLoom, JobsWaitingForAWorkerStartInQueueOrder)
{
    // At cap 3 the pool gets no fourth worker. With two held by a and b, one is left to run the
    // later jobs one after another, which makes their order observable.
    TaskLoomManage queue(3);
    Gate hold;
    GateJob a(&hold), b(&hold);
    queue.AddTask(&a, nullptr, false);
    queue.AddTask(&b, nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return a.started && b.started; }));

    std::mutex m;
    std::vector<int> order;
    std::vector<std::unique_ptr<GateJob>> later;
    for (int i = 0; i < 5; ++i) {
        later.emplace_back(new GateJob(nullptr, nullptr, [&, i] {
            std::lock_guard<std::mutex> l(m);
            order.push_back(i);
        }));
        queue.AddTask(later.back().get(), nullptr, false);
    }
    ASSERT_TRUE(waitUntil([&] { return later.back()->finished.load(); }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    // StopAll waits for a and b, so it would never return with the gate closed.
    hold.open();
    queue.StopAll();
}

TEST(TaskLoom, StopWaitsForTheRunningJobAndLeavesLaterJobsUnrun)
{
    TaskLoomManage queue(3);
    Gate gate;
    std::atomic<bool> stopping{false};
    std::atomic<int> deleted{0};
    GateJob running(&gate);
    queue.AddTask(&running, nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return running.started.load(); }));

    // StopAll returns only once the running job has finished: what it
    // finds then is the check (a look at whether it has returned yet would
    // depend on the threads' timing).
    std::atomic<bool> jobDoneWhenStopReturned{false};
    std::thread stopper([&] {
        stopping = true;
        queue.StopAll();
        jobDoneWhenStopReturned = running.finished.load();
    });
    ASSERT_TRUE(waitUntil([&] { return stopping.load(); }));
    gate.open();
    stopper.join();
    EXPECT_TRUE(jobDoneWhenStopReturned);

    auto *late = new GateJob(nullptr, &deleted);
    // The dispatcher has ended, so the job is only appended to the list and stays there.
    queue.AddTask(late, nullptr, true);
    EXPECT_EQ(queue.queuedCount(), 1u);
    EXPECT_FALSE(late->started);
    EXPECT_EQ(deleted.load(), 0);
}

TEST(TaskLoom, QueuedAutoDeleteJobsAreFreedWithTheQueue)
{
    std::atomic<int> deleted{0};
    {
        TaskLoomManage queue(3);
        // Stopped first, so that both jobs below stay in the list.
        queue.StopAll();
        queue.AddTask(new GateJob(nullptr, &deleted), nullptr, true);
        // Declared after the queue, so it is destroyed first and brings the count to 1. Its
        // address is still in the list then, but the queue's destructor follows only auto-delete
        // entries; freeing the other job makes 2.
        GateJob kept(nullptr, &deleted);
        queue.AddTask(&kept, nullptr, false);
        EXPECT_EQ(deleted.load(), 0);
    }
    // The queued auto-delete job is freed; the other one by its owner.
    EXPECT_EQ(deleted.load(), 2);
}

TEST(TaskLoom, DeleteWithoutQueueDoesNothing)
{
    // No queue is recorded as current at this point, and the export still returns 1.
    EXPECT_EQ(DeleteObject_TASKLOOMOBJECT(), 1);
    TaskLoomManageVirtual *first = nullptr, *second = nullptr;
    CreateObject_TASKLOOMOBJECT(&first, 3);
    // The second queue replaces the first as the current one, so the first is out of the delete
    // export's reach and must be deleted through its own pointer.
    CreateObject_TASKLOOMOBJECT(&second, 3);
    EXPECT_NE(first, second);
    // Deleting without StopAll still ends the threads first.
    EXPECT_EQ(DeleteObject_TASKLOOMOBJECT(), 1);
    // The call before took the record and left null, so this one has nothing to delete.
    EXPECT_EQ(DeleteObject_TASKLOOMOBJECT(), 1);
    first->StopAll();
    delete first;
}

// Two hosts, each with its own queue: one host deleting its queue leaves the
// other's alone, and the delete export then finds nothing of the first to free.
TEST(TaskLoom, AnOwnerDeletesOnlyItsOwnQueue)
{
    TaskLoomManageVirtual *first = nullptr, *second = nullptr;
    CreateObject_TASKLOOMOBJECT(&first, 3);
    CreateObject_TASKLOOMOBJECT(&second, 3);

    second->StopAll();
    // The destructor clears the record if it names this queue, and does not put the first queue
    // back. The export below therefore touches neither.
    delete second; // the newest queue, deleted by its owner
    EXPECT_EQ(DeleteObject_TASKLOOMOBJECT(), 1) << "must not free the deleted queue again";

    std::atomic<int> runs{0};
    // A job that runs here shows that the first queue's dispatcher and workers outlived both
    // deletions.
    first->AddTask(new GateJob(nullptr, nullptr, [&] { ++runs; }), nullptr, true);
    EXPECT_TRUE(waitUntil([&] { return runs.load() == 1; })) << "the first queue still runs jobs";
    first->StopAll();
    delete first;
    EXPECT_EQ(DeleteObject_TASKLOOMOBJECT(), 1);
}

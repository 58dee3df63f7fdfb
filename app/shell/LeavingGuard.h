#pragma once
#include <functional>
#include <optional>
#include <vector>

// Which long work an end or a restart of the program would cut, and what
// each road does about it: one table, asked by every road. A refusing road
// says the work's reason and does nothing; the others stop the print through
// the operator's own stop and book it, call a RIP or an export off (its
// partial file goes), or wait for the work's own end, and only then leave.
// A board store is not in the table: every road's last step waits for it.
// Once a road is taken, the end is on its way: no new work starts until the
// program has left, or stays.
class LeavingGuard
{
public:
    enum class Road {
        CloseButton,  // the close button, after its question
        WindowClose,  // the window system's close
        Restart,      // "Change and reboot", the parameter file switches, the imports
        PeerExit,     // "exit_app"
        PeerRestart,  // "restart_app"
        PeerPowerOff, // "shotdown", "reboot"
        Signal,       // SIGTERM, SIGINT, SIGHUP, SIGQUIT
        DisplayLost,  // the display went away: no window can be shown again
    };
    enum class Work {
        FirmwareTransfer, // the engineering page writes the board's firmware
        Print,            // the board prints
        DialogRip,        // the RIP dialog's job
        MainTopRip,       // the MainTop page's job
        LayoutExport,     // the layout page writes a TIFF
        NetworkChange,    // the network panel changes the PC's adapter
        DownloadCheck,    // a downloaded picture is being checked
        ServiceAction,    // the login's service action writes the board's flash
        PrintFileCut,     // a print file is cut into halves
    };
    enum class Answer {
        Refuse,    // refused with the work's reason
        StopFirst, // the print is stopped and booked canceled before leaving
        CutFirst,  // called off; leaving waits until it has returned
        CutAtEnd,  // not waited for: its partial file goes as the program goes
        WaitFirst, // leaving waits for the work's own end
    };
    struct Holding
    {
        Work work;
        Answer answer;
    };
    using Running = std::function<bool(Work)>;

    explicit LeavingGuard(Running running);

    static Answer answer(Road road, Work work);
    // Why a road is refused, in English (a peer is told so).
    static const char *reason(Work work);
    // The work as the log names it ("the print").
    static const char *name(Work work);
    static bool restarts(Road road);
    // Whether a later end (the same termination signal again) may stop
    // waiting for the work, booking what it cuts.
    static bool cutByLaterEnd(Work work);

    // The running works, in the table's order, with what the road does about each.
    std::vector<Holding> holding(Road road) const;
    // The first running work that refuses the road.
    std::optional<Holding> refusal(Road road) const;

    // The end (or restart) taken by road is on its way; taken back when the
    // program stays after all.
    void beginEnd(Road road) { m_ending = road; }
    void endTakenBack() { m_ending.reset(); }
    std::optional<Road> ending() const { return m_ending; }
    // Whether an end by road takes the place of one by onItsWay: an end
    // wins over a restart still waiting, never the other way round.
    static bool takesPlaceOf(Road road, Road onItsWay) { return restarts(onItsWay) && !restarts(road); }

private:
    Running m_running;
    std::optional<Road> m_ending;
};

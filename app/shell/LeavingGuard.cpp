#include "LeavingGuard.h"

#include <QtGlobal>

#include <iterator>

namespace {

using Road = LeavingGuard::Road;
using Work = LeavingGuard::Work;
using Answer = LeavingGuard::Answer;

// What each road does about a running work. The operator's roads refuse
// whatever runs: the operator sees the reason and chooses. A peer's end was
// answered before it acts: it stops a print as the operator's Stop does,
// calls RIPs and exports off and waits for what cannot be called off (a
// firmware transfer refuses it before the answer). The RIP dialog's engine
// cannot be called off: its partial file is removed as the program goes. A
// termination signal cannot be refused: it waits even for the firmware
// transfer. The display's loss is no one's choice either: it goes as a
// signal does. The service action and a cut are bounded: a peer's end waits
// for the one and calls the other off, and no half of either stays. A later
// end (the same signal again) cuts only a print's stop, booking the print
// where it stood: cut, the firmware and the flash would be half written, an
// adapter left without its address, a half checked or half cut file left.
struct RoadAnswers
{
    Work work;
    const char *reason;
    const char *name; // as the log and the operator's notice of a wait name it
    Answer byOperator; // the close button, the window system's close, the restarts
    Answer byPeer;
    Answer bySignal;
    bool cutByLaterEnd;
};
constexpr RoadAnswers kRoadAnswers[] = {
    {Work::FirmwareTransfer,
     QT_TRANSLATE_NOOP("EngineerSetWidget", "A firmware update is in progress! Wait for it to end or stop it first."),
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the firmware update"),
     Answer::Refuse, Answer::Refuse, Answer::WaitFirst, false},
    {Work::Print, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Printing action is in progress!"),
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the print"),
     Answer::Refuse, Answer::StopFirst, Answer::StopFirst, true},
    {Work::DialogRip, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "RIP in progress, please try again later."),
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the RIP dialog's job"),
     Answer::Refuse, Answer::CutAtEnd, Answer::CutAtEnd, true},
    {Work::MainTopRip, QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "RIP in progress, please try again later."),
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the MainTop job"),
     Answer::Refuse, Answer::CutFirst, Answer::CutFirst, false},
    {Work::LayoutExport,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "A layout export is in progress, please try again later."),
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the layout export"),
     Answer::Refuse, Answer::CutFirst, Answer::CutFirst, false},
    {Work::NetworkChange,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The network adapter is being changed, please try again later."),
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the network change"),
     Answer::Refuse, Answer::WaitFirst, Answer::WaitFirst, false},
    {Work::DownloadCheck,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "A downloaded picture is being checked, please try again later."),
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the picture check"),
     Answer::Refuse, Answer::WaitFirst, Answer::WaitFirst, false},
    {Work::ServiceAction,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The board's service area is being cleared, please try again later."),
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the service action"),
     Answer::Refuse, Answer::WaitFirst, Answer::WaitFirst, false},
    {Work::PrintFileCut,
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "A print file is being cut, please try again later."),
     QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "the print file's cut"),
     Answer::Refuse, Answer::CutFirst, Answer::CutFirst, false},
};
constexpr bool inWorkOrder()
{
    for (std::size_t i = 0; i < std::size(kRoadAnswers); ++i)
        if (std::size_t(kRoadAnswers[i].work) != i)
            return false;
    return std::size(kRoadAnswers) == std::size_t(Work::PrintFileCut) + 1;
}
static_assert(inWorkOrder(), "one row for each work, in the order of Work");

const RoadAnswers &answersOf(Work work)
{
    return kRoadAnswers[int(work)];
}

} // namespace

LeavingGuard::LeavingGuard(Running running)
    : m_running(std::move(running))
{
}

LeavingGuard::Answer LeavingGuard::answer(Road road, Work work)
{
    const RoadAnswers &row = answersOf(work);
    switch (road) {
    case Road::PeerExit:
    case Road::PeerRestart:
    case Road::PeerPowerOff:
        return row.byPeer;
    case Road::Signal:
    case Road::DisplayLost:
        return row.bySignal;
    case Road::CloseButton:
    case Road::WindowClose:
    case Road::Restart:
        break;
    }
    return row.byOperator;
}

const char *LeavingGuard::reason(Work work)
{
    return answersOf(work).reason;
}

bool LeavingGuard::cutByLaterEnd(Work work)
{
    return answersOf(work).cutByLaterEnd;
}

const char *LeavingGuard::name(Work work)
{
    return answersOf(work).name;
}

bool LeavingGuard::restarts(Road road)
{
    return road == Road::Restart || road == Road::PeerRestart;
}

std::vector<LeavingGuard::Holding> LeavingGuard::holding(Road road) const
{
    std::vector<Holding> found;
    for (const RoadAnswers &row : kRoadAnswers)
        if (m_running(row.work))
            found.push_back({row.work, answer(road, row.work)});
    return found;
}

std::optional<LeavingGuard::Holding> LeavingGuard::refusal(Road road) const
{
    // The answer first: a running work is asked only where it would refuse.
    for (const RoadAnswers &row : kRoadAnswers)
        if (answer(road, row.work) == Answer::Refuse && m_running(row.work))
            return Holding{row.work, Answer::Refuse};
    return std::nullopt;
}

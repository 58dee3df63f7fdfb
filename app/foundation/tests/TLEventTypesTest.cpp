// The event payloads: each type's number and the values of its list, in
// their positions, as senders and receivers elsewhere in the program (and
// other programs' remote commands through them) rely on.
#include "TLEvent.h"
#include "TLEventTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks that each listed payload type keeps its event number and the order of the values in its
// list. One table pairs pinned numbers and sample lists with the payload's own number and
// conversions, and two tests walk it with whole and shortened lists. A round trip also succeeds
// when reading and writing swap the same two positions, so a third test reads fields by name. The
// last one sends a payload through an event and selects events by number range.
struct Row
{
    const char *what;
    int pinnedType; // the number as the event table lists it
    int type;
    QList<QVariant> wire;
    std::function<QList<QVariant>(const QList<QVariant> &)> roundTrip;
};

// P supplies kType, a static fromData() and toData(). The returned Row no longer depends on P, so
// payloads of different classes fit in one vector.
template <class P>
Row row(const char *what, int pinnedType, QList<QVariant> wire)
{
    return {what, pinnedType, P::kType, std::move(wire),
            [](const QList<QVariant> &data) { return P::fromData(data).toData(); }};
}

const std::vector<Row> &rows()
{
    using namespace tlevent;
    // Built on the first call and then shared. Number 1041 stands here twice because its list may
    // hold one value or two, and each form must come back at its own length.
    static const std::vector<Row> table = {
        row<ConnectStatus>("connection", 1021, {QVariant::fromValue<qulonglong>(0x1234567890ULL), true}),
        row<DeviceError>("device error", 1022, {"Questions", "Head #3 # too hot", "Cancel#x", "Continue", 7, 1300}),
        row<UiModeChanged>("ui mode", 1023, {2u}),
        row<PrintStart>("print start", 1024, {}),
        row<PrintPause>("pause", 1025, {"PAUSE"}),
        row<PrintStop>("stop", 1026, {"STOP"}),
        row<AddFile>("add file", 1027, {"/data/a.prn"}),
        row<AddReceivedPrintFile>("received print file", 1028, {"/data/in/b.prt"}),
        row<RipStart>("rip start", 1029, {"/data/c.tif"}),
        row<NetworkFileReceived>("network file", 1031, {"/data/in/d.prn"}),
        row<RipRemoteStarted>("remote rip started", 1032, {"source.tif"}),
        row<RipPrintStart>("rip print start", 1033, {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, "task-1"}),
        row<RipHeadData>("head data", 1034, {"job-7"}),
        row<CleanAllTask>("clean all", 1035, {"CleanAllTask"}),
        row<CloseBox>("close box", 1036, {true}),
        row<PrintTestFile>("test file", 1037, {40012u}),
        row<RefreshControls>("refresh controls", 1038, {}),
        row<ZMotorStep>("z step", 1040, {false}),
        row<SetBoxText>("box text", 1041, {"new text"}),
        row<SetBoxText>("box text with buttons", 1041, {"new text", true}),
        row<ShowMessage>("show message", 1042, {"title", "message", "OK", true, "Cancel", false, 9000}),
        row<AddMemoryFile>("memory file", 1043, {"/data/temp/e.prn"}),
        row<AddInkStop>("add-ink stop", 1044, {"stop"}),
        row<AppCode>("app code", 1045, {12u}),
    };
    return table;
}

TEST(TLEventTypes, EachTypeKeepsItsNumberAndItsValuesInPlace)
{
    for (const Row &r : rows()) {
        SCOPED_TRACE(r.what);
        // The table writes its numbers out instead of taking them from kType, so renumbering a
        // payload fails here.
        EXPECT_EQ(r.type, r.pinnedType);
        EXPECT_EQ(r.roundTrip(r.wire), r.wire);
        EXPECT_GE(r.type, tlevent::kWindowRangeFirst);
        EXPECT_LE(r.type, tlevent::kRangeLast);
    }
}

TEST(TLEventTypes, ShortListsReadAsEmptyValues)
{
    // Receivers do not check the length of a list: a list cut after any
    // value keeps the values it has in their places and reads the missing
    // ones as empty (no text, 0, false).
    for (const Row &r : rows()) {
        // The full length is included: the six values of the device error give seven passes, and
        // an empty list still gets one.
        for (int kept = 0; kept <= r.wire.size(); ++kept) {
            SCOPED_TRACE(std::string(r.what) + ", values kept: " + std::to_string(kept));
            const QList<QVariant> back = r.roundTrip(r.wire.mid(0, kept));
            for (int i = 0; i < back.size(); ++i) {
                // QVariant(type, nullptr) holds the default value of that type. With the device
                // error cut to four values, positions 0 to 3 must match the row and the two
                // numbers after them must read 0.
                if (i < kept)
                    EXPECT_EQ(back[i], r.wire[i]) << "value " << i;
                else
                    EXPECT_EQ(back[i], QVariant(back[i].userType(), nullptr)) << "value " << i;
            }
        }
    }
    const auto error = tlevent::DeviceError::fromData({"only a title"});
    EXPECT_EQ(error.title, "only a title");
    EXPECT_TRUE(error.message.isEmpty());
    EXPECT_EQ(error.index, 0);
    EXPECT_EQ(error.code, 0);
}

TEST(TLEventTypes, ReceiversReadNamedFields)
{
    // A "#" inside a text stays in its field.
    const auto error = tlevent::DeviceError::fromData({"Questions", "Head #3 # too hot", "Cancel#x", "Continue", 7, 1300});
    EXPECT_EQ(error.message, "Head #3 # too hot");
    EXPECT_EQ(error.button1, "Cancel#x");
    EXPECT_EQ(error.button2, "Continue");
    EXPECT_EQ(error.index, 7);
    EXPECT_EQ(error.code, 1300);

    const auto connect = tlevent::ConnectStatus::fromData({QVariant::fromValue<qulonglong>(0x1234567890ULL), true});
    // The value needs 37 bits; cut to 32 bits it would read 0x34567890.
    EXPECT_EQ(connect.handle, 0x1234567890LL);
    EXPECT_TRUE(connect.connected);

    // Type 1033: nBytesPerLine, nColorChannelNum, nDotBit, nHeight, nPassNum,
    // nSignature, nWidth, nXDPI, nYDPI, then the task id.
    const auto rip = tlevent::RipPrintStart::fromData({1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, "task-1"});
    EXPECT_EQ(rip.info.nBytesPerLine, 1u);
    EXPECT_EQ(rip.info.nColorChannelNum, 2u);
    EXPECT_EQ(rip.info.nDotBit, 3u);
    EXPECT_EQ(rip.info.nHeight, 4u);
    EXPECT_EQ(rip.info.nPassNum, 5u);
    EXPECT_EQ(rip.info.nSignature, 6u);
    EXPECT_EQ(rip.info.nWidth, 7u);
    EXPECT_EQ(rip.info.nXDPI, 8u);
    EXPECT_EQ(rip.info.nYDPI, 9u);
    EXPECT_EQ(rip.taskId, "task-1");

    EXPECT_FALSE(tlevent::SetBoxText::fromData({"a"}).showButtons);
    EXPECT_TRUE(tlevent::SetBoxText::fromData({"a", 0}).showButtons) << "any second value brings the buttons back";
    EXPECT_TRUE(tlevent::CleanAllTask::fromData({"CleanAllTask"}).isCleanAll());
    EXPECT_FALSE(tlevent::CleanAllTask::fromData({"cleanalltask"}).isCleanAll());
    // A default-built payload already carries its text, whereas one read from an empty list must
    // not fill it in.
    EXPECT_EQ(tlevent::AddInkStop{}.toData(), QList<QVariant>{"stop"});
}

TEST(TLEventTypes, AnEventCarriesItsPayload)
{
    // Both flags are the reverse of those in the table row, so a flag stuck at one value fails in
    // one of the tests.
    const tlevent::ShowMessage sent{"t", "m", "OK", false, "No", true, 21};
    TLEvent event(tlevent::ShowMessage::kType);
    event.setData(sent.toData());
    const auto got = event.payload<tlevent::ShowMessage>();
    EXPECT_EQ(got.title, "t");
    EXPECT_EQ(got.message, "m");
    EXPECT_EQ(got.okText, "OK");
    EXPECT_FALSE(got.showCancel);
    EXPECT_EQ(got.cancelText, "No");
    EXPECT_TRUE(got.modal);
    EXPECT_EQ(got.mode, 21);

    EXPECT_EQ(TLEvent::inRange(&event, tlevent::kWindowRangeFirst, tlevent::kRangeLast), &event);
    // The event's number is 1042, one below this lower bound, so it is refused.
    EXPECT_EQ(TLEvent::inRange(&event, 1043, tlevent::kRangeLast), nullptr);
    // Has the same number but is a bare QEvent. A number in range is not enough, because a
    // receiver goes on to read a payload that a QEvent does not have.
    QEvent plain(static_cast<QEvent::Type>(tlevent::ShowMessage::kType));
    EXPECT_EQ(TLEvent::inRange(&plain, tlevent::kWindowRangeFirst, tlevent::kRangeLast), nullptr);
}

} // namespace

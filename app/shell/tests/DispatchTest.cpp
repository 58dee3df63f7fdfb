// The dispatch table of the main window's application filter, and the
// wheel that changes no value control.
#include "AppEventDispatch.h"
#include "TLEventTypes.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

// Four entries share one recorder, and each row is dispatched against the same table, so a row's
// result depends only on its type number and on how its values match that type's kinds.
TEST(AppEventDispatch, RunsRowsWhoseValuesFitAndRejectsTheRest)
{
    AppEventDispatch table;
    QList<QVariant> seen;
    int runs = 0;
    // Captures by reference, so the loop below sees the last list handed over and the running
    // total of calls.
    const auto record = [&](const QList<QVariant> &d) {
        seen = d;
        ++runs;
    };
    // Each letter stands for one value, in order. As the rows show, "i" takes signed and unsigned
    // integers but not 3.5, "b" refuses the text "true", and "s" refuses the number 5.
    table.add(1021, "ib", record);
    table.add(1027, "s", record);
    table.add(1024, "", record);
    // Nine "i" and one "s" need ten values, so the row with nine numbers and no text is rejected.
    table.add(1033, "iiiiiiiiis", record);

    const struct
    {
        const char *what;
        int type;
        QList<QVariant> data;
        // Rejected means the type has an entry but the values do not fit it; NotMine means no
        // entry was added, as for 1036 and 1046.
        AppEventDispatch::Outcome outcome;
    } rows[] = {
        {"handle and state", 1021, {QVariant::fromValue<qulonglong>(7), true}, AppEventDispatch::Handled},
        {"signed handle", 1021, {qint64(7), false}, AppEventDispatch::Handled},
        {"state missing", 1021, {qint64(7)}, AppEventDispatch::Rejected},
        {"state as text", 1021, {qint64(7), QStringLiteral("true")}, AppEventDispatch::Rejected},
        {"path", 1027, {QStringLiteral("/a.prn")}, AppEventDispatch::Handled},
        {"more than read", 1027, {QStringLiteral("/a.prn"), 3}, AppEventDispatch::Handled},
        {"number for a path", 1027, {5}, AppEventDispatch::Rejected},
        {"empty list", 1027, {}, AppEventDispatch::Rejected},
        {"nothing read", 1024, {}, AppEventDispatch::Handled},
        {"nine numbers and an id", 1033, {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, "t"}, AppEventDispatch::Handled},
        {"nine numbers, no id", 1033, {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u}, AppEventDispatch::Rejected},
        {"a double among numbers", 1033, {1u, 2u, 3.5, 4u, 5u, 6u, 7u, 8u, 9u, "t"}, AppEventDispatch::Rejected},
        {"the box's own type", 1036, {true}, AppEventDispatch::NotMine},
        {"above the range", 1046, {}, AppEventDispatch::NotMine},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // The counter runs on across rows, so only the difference tells whether this dispatch
        // called the handler.
        const int before = runs;
        EXPECT_EQ(table.dispatch(r.type, r.data), r.outcome);
        EXPECT_EQ(runs - before, r.outcome == AppEventDispatch::Handled ? 1 : 0);
        // After a rejected row the recorder still holds an earlier row's list. For "more than
        // read" the handler must get both values, the unread 3 included.
        if (r.outcome == AppEventDispatch::Handled) {
            EXPECT_EQ(seen, r.data);
        }
    }
}

// The fold runs the check once per payload type, on a default-constructed payload, so it tests the
// count and kinds of values rather than particular contents.
template <class... Payloads>
void expectSentListsFit()
{
    // What a sender posts passes the receiver's check of the same type.
    const auto check = [](int type, const QList<QVariant> &sent, const char *values) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(AppEventDispatch::fits(sent, values));
    };
    (check(Payloads::kType, Payloads{}.toData(), Payloads::kValues), ...);
}

TEST(AppEventDispatch, EveryPayloadsListFitsItsOwnValueKinds)
{
    using namespace tlevent;
    // A payload type missing from this list goes unchecked, so a new one has to be added here.
    expectSentListsFit<ConnectStatus, DeviceError, UiModeChanged, PrintStart, PrintPause, PrintStop, AddFile,
                       AddReceivedPrintFile, RipStart, NetworkFileReceived, RipRemoteStarted, RipPrintStart,
                       RipHeadData, CleanAllTask, CloseBox, PrintTestFile, RefreshControls, ZMotorStep, SetBoxText,
                       ShowMessage, AddMemoryFile, AddInkStop, AppCode>();
}

// Without Q_OBJECT it shares QSpinBox's meta-object; its row shows that blocking extends to
// derived controls.
class OwnSpinBox : public QSpinBox
{
};

TEST(AppEventDispatch, WheelIsKeptFromValueControlsOnly)
{
    QSlider slider;
    QComboBox combo;
    QSpinBox spin;
    QDoubleSpinBox doubleSpin;
    OwnSpinBox derived;
    QLineEdit edit;
    QPushButton button;
    const struct
    {
        const char *what;
        // A pointer, so that the last row can pass null, which must come back as not blocked.
        const QObject *receiver;
        bool blocked;
    } rows[] = {
        {"slider", &slider, true},         {"combo box", &combo, true},      {"spin box", &spin, true},
        {"double spin box", &doubleSpin, true}, {"subclass", &derived, true}, {"line edit", &edit, false},
        {"button", &button, false},        {"nothing", nullptr, false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(AppEventDispatch::blocksWheel(r.receiver), r.blocked);
    }
}

} // namespace

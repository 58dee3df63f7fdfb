// The error queue and the message queue.
#include "SimFixture.h"

namespace {

class Queues : public SimFixture
{
protected:
    struct Error
    {
        int rc, index, kind, code, flag;
        char msg[256], b1[32], b2[32];
    };
    static Error takeError()
    {
        // Value-initialised, so the fields hold zeros and empty strings even where the call fails
        // and fills nothing in.
        Error e{};
        e.rc = tlGetErrorInfo(&e.index, e.msg, 256, e.b1, 32, e.b2, 32, &e.kind, &e.code, &e.flag);
        return e;
    }
};

// Taking an error and answering it are separate steps: both entries are taken first, in the order
// they were pushed, and are then answered by the index that the push returned.
TEST_F(Queues, EachErrorIsHandedOutOnceAndAnsweredOnce)
{
    const int a = tlsimPushError(1004, "Raster error", "Cancel", "Continue");
    const int b = tlsimPushError(1010, "Waste ink full", "", "Ok");
    Error first = takeError();
    ASSERT_EQ(first.rc, 0);
    EXPECT_EQ(first.index, a);
    EXPECT_EQ(first.code, 1004);
    EXPECT_STREQ(first.msg, "Raster error");
    EXPECT_STREQ(first.b1, "Cancel");
    Error second = takeError();
    ASSERT_EQ(second.rc, 0);
    EXPECT_EQ(second.index, b);
    EXPECT_STREQ(second.b1, "") << "no Cancel button";
    EXPECT_NE(takeError().rc, 0) << "nothing pending any more";

    // Zero means not answered yet; taking the error from the queue does not count as an answer.
    EXPECT_EQ(tlsimErrorAnswer(a), 0);
    ASSERT_EQ(tlSetErrorInfoVaule(a, 1), 0);
    ASSERT_EQ(tlSetErrorInfoVaule(a, 2), 0) << "a repeated answer is harmless";
    EXPECT_EQ(tlsimErrorAnswer(a), 1) << "the first answer counts";
    // Two refusals: an index that no push returned, and a value of 3 for an index that does exist.
    EXPECT_NE(tlSetErrorInfoVaule(9999, 1), 0);
    EXPECT_NE(tlSetErrorInfoVaule(b, 3), 0);
}

TEST_F(Queues, TextsAreBoundedAndFreeOfSeparators)
{
    const std::string longText(600, 'x');
    tlsimPushError(7, ("a#b" + longText).c_str(), "Can#cel", "");
    int index = 0, code = 0;
    char msg[16], b1[4], b2[32];
    // The sizes include the terminator. msg[16] keeps 15 characters, "a b" and twelve x, with the
    // '#' turned into a space; b1[4] keeps "Can". Null is accepted for the kind and flag outputs.
    ASSERT_EQ(tlGetErrorInfo(&index, msg, sizeof msg, b1, sizeof b1, b2, sizeof b2, nullptr, &code, nullptr), 0);
    EXPECT_STREQ(msg, "a b" "xxxxxxxxxxxx");
    EXPECT_STREQ(b1, "Can");
}

TEST_F(Queues, MessagesCarryTimeAndAnswers)
{
    const int q = tlsimPushMessage("Action", "Continue printing?", TL_TRY_KIND_QUESTION, true);
    int index = 0, kind = -1, answer = -1;
    char event[260], msg[260];
    SYSTEMTIME t;
    // Zeroed so that the year and month checks below pass only if the call fills in the time.
    std::memset(&t, 0, sizeof t);
    ASSERT_EQ(tlGetTryInfo(&index, event, 260, msg, 260, &kind, &answer, &t), 0);
    EXPECT_EQ(index, q);
    EXPECT_STREQ(event, "Action");
    EXPECT_EQ(kind, TL_TRY_KIND_QUESTION);
    // The true given to the push comes back as answer 1, before anyone has answered; the later
    // answer of 2 replaces it.
    EXPECT_EQ(answer, 1);
    EXPECT_GE(t.wYear, 2024);
    EXPECT_GE(t.wMonth, 1);
    EXPECT_LE(t.wMonth, 12);
    ASSERT_EQ(tlSetTryInfoVaule(q, 2), 0);
    EXPECT_EQ(tlsimMessageAnswer(q), 2);
    EXPECT_NE(tlSetTryInfoVaule(q, 5), 0);
}

TEST_F(Queues, BoardActivityIsReported)
{
    TLHANDLE h = openReady();
    int index, kind, answer;
    char event[260], msg[260];
    SYSTEMTIME t;
    // Empties the queue of whatever opening the board reported, so that the next four messages
    // belong to the calls below.
    while (tlGetTryInfo(&index, event, 260, msg, 260, &kind, &answer, &t) == 0) {
    }
    ASSERT_EQ(tlXMotorMoveToLeft(h, true), 0);
    ASSERT_EQ(tlXMotorMoveToLeft(h, false), 0);
    ASSERT_EQ(tlCleanStart(h, 4), 0);
    ASSERT_EQ(tlFlash(h, true, 100), 0);
    const char *expected[] = {"X motor left shift execution", "X motor left shift stop", "Clean head 4",
                              "Flash is open"};
    // Messages come out oldest first, so the texts must match the order of the four calls above,
    // one message per call.
    for (const char *text : expected) {
        ASSERT_EQ(tlGetTryInfo(&index, event, 260, msg, 260, &kind, &answer, &t), 0) << text;
        EXPECT_STREQ(msg, text);
        EXPECT_STREQ(event, "Action");
    }
}

} // namespace

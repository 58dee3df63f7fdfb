// The remote print parameters: each key reaches its field, a bad value of any
// key refuses the whole set.
#include "RemotePrintParams.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Starts from all zero bytes, so a field or enable flag found set afterwards was set by apply.
TL_PRINT_TASK zeroTask()
{
    TL_PRINT_TASK t;
    std::memset(&t, 0, sizeof t);
    return t;
}

// Many keys write more than their own field: a margin also raises bTaskMarginEnable, and YMargin
// raises nYMarginEn as well. The checks ask for the flags together with the value, so a key that
// forgets its flag fails here. For nMultyOil, 0 is a real value: the ink stays off, but
// bChannelInTask is still set.
TEST(RemotePrintParams, EachKeyReachesItsFields)
{
    const struct
    {
        const char *key;
        const char *value;
        bool (*check)(const TL_PRINT_TASK &);
    } rows[] = {
        {"nPrintStartAciontMode", "3", [](const TL_PRINT_TASK &t) { return t.nPrintStartAciontMode == 3; }},
        {"nPrintEndActionMode", " 2 ", [](const TL_PRINT_TASK &t) { return t.nPrintEndActionMode == 2; }},
        {"nSpeed", "1", [](const TL_PRINT_TASK &t) { return t.nXPrintSpeedMode == 1 && t.bTaskOtherParaEnable; }},
        {"XMargin", "12.5", [](const TL_PRINT_TASK &t) { return t.fXMargin == 12.5 && t.bTaskMarginEnable; }},
        {"YMargin", "-3",
         [](const TL_PRINT_TASK &t) { return t.fYMargin == -3 && t.bTaskMarginEnable && t.nYMarginEn; }},
        {"ZMargin", "4.25", [](const TL_PRINT_TASK &t) { return t.fZMargin == 4.25 && t.bTaskMarginEnable; }},
        {"Copys", "3", [](const TL_PRINT_TASK &t) { return t.nPage == 3u; }},
        {"XPages", "2", [](const TL_PRINT_TASK &t) { return t.nXPage == 2.0f; }},
        {"YPages", "5", [](const TL_PRINT_TASK &t) { return t.nYPage == 5.0f; }},
        {"nDir", "1", [](const TL_PRINT_TASK &t) { return t.isReverse; }},
        {"ImageHor", "1", [](const TL_PRINT_TASK &t) { return t.isHorizontalMirror; }},
        {"XPrintDirMode", "2", [](const TL_PRINT_TASK &t) { return t.nXPrintDirMode == 2u && t.bTaskOtherParaEnable; }},
        {"EclsionValue", "37.5",
         [](const TL_PRINT_TASK &t) { return t.fEclosionPercent == 37.5 && t.bPasssEclosionEn && t.bTaskOtherParaEnable; }},
        {"EclosionMode", "4", [](const TL_PRINT_TASK &t) { return t.nEclosionMode == 4u && t.bPasssEclosionEn; }},
        {"ColorBarMode", "3", [](const TL_PRINT_TASK &t) { return t.nColorBarMode == 3u && t.bTaskOtherParaEnable; }},
        {"nMultyWhiteInk", "2",
         [](const TL_PRINT_TASK &t) { return t.nMultyWhiteInk == 2 && t.bWhiteInk && t.bChannelInTask; }},
        {"nMultyOil", "0", [](const TL_PRINT_TASK &t) { return t.nMultyOil == 0 && !t.bOilInk && t.bChannelInTask; }},
        {"nMultySpot", "1", [](const TL_PRINT_TASK &t) { return t.nMultySpot == 1 && t.bSpotInk; }},
        {"nMultyColorInk", "1", [](const TL_PRINT_TASK &t) { return t.nMultyColorInk == 1 && t.bColorInk; }},
    };
    // Ties the table to the number of keys the class knows, so a key added there without a row
    // here fails the test.
    ASSERT_EQ(std::size(rows), std::size_t(RemotePrintParams::keyCount()));
    for (const auto &row : rows) {
        SCOPED_TRACE(row.key);
        // A new task for each row, so a flag raised by one key cannot satisfy the check of the
        // next.
        TL_PRINT_TASK t = zeroTask();
        QString error;
        ASSERT_TRUE(RemotePrintParams::apply({{row.key, row.value}}, t, &error)) << error.toStdString();
        EXPECT_TRUE(row.check(t));
    }
}

// Values as senders send them today, read as their own conversions read them.
TEST(RemotePrintParams, ValuesAreReadAsTheSendersConversionsReadThem)
{
    // Reading starts after leading blanks and stops at the first character that does not belong to
    // the number. So "2.5" read as a whole number gives 2, "3abc" gives 3, and "12.5mm" gives
    // 12.5. The two nDir rows fix that only values above 0 reverse: -1 does not, 7 does.
    const struct
    {
        const char *what;
        const char *key;
        const char *value;
        bool (*check)(const TL_PRINT_TASK &);
    } rows[] = {
        {"a fraction for a whole number keeps its whole part", "XPages", "2.5",
         [](const TL_PRINT_TASK &t) { return t.nXPage == 2.0f; }},
        {"a negative direction is not reversed", "nDir", "-1", [](const TL_PRINT_TASK &t) { return !t.isReverse; }},
        {"a direction above 1 is reversed", "nDir", "7", [](const TL_PRINT_TASK &t) { return t.isReverse; }},
        {"digits with letters after them", "Copys", "3abc", [](const TL_PRINT_TASK &t) { return t.nPage == 3u; }},
        {"a signed whole number with blanks before it", "ImageHor", "  +1",
         [](const TL_PRINT_TASK &t) { return t.isHorizontalMirror; }},
        {"a number with a unit after it", "XMargin", "12.5mm", [](const TL_PRINT_TASK &t) { return t.fXMargin == 12.5; }},
        {"an exponent", "YMargin", "-1e1", [](const TL_PRINT_TASK &t) { return t.fYMargin == -10.0; }},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TL_PRINT_TASK t = zeroTask();
        QString error;
        ASSERT_TRUE(RemotePrintParams::apply({{row.key, row.value}}, t, &error)) << error.toStdString();
        EXPECT_TRUE(row.check(t));
    }
}

TEST(RemotePrintParams, ABadValueRefusesTheWholeSet)
{
    // The rows fail in two ways: the text cannot be converted, or the converted number is out of
    // range. 4294967297 is 2^32 + 1 and would turn into a harmless-looking 1 if it were cut to 32
    // bits. "inf" is a number to stod, so the range check has to refuse it. XPages "0.5" has the
    // whole part 0, which is below one page, and the message quotes the text as sent.
    const struct
    {
        const char *what;
        const char *key;
        const char *value;
        const char *error; // the conversion's own words, or the key out of range
    } rows[] = {
        {"letters", "Copys", "abc", "invalid stoi argument"},
        {"a sign alone", "nSpeed", "-", "invalid stoi argument"},
        {"letters for a number", "YMargin", "abc", "invalid stod argument"},
        {"beyond 32 bits", "nPrintStartAciontMode", "4294967297", "stoi argument out of range"},
        {"beyond a double", "YMargin", "1e999", "stod argument out of range"},
        {"no copies", "Copys", "0", "Copys out of range: 0"},
        {"a fraction below one page", "XPages", "0.5", "XPages out of range: 0.5"},
        {"beyond the range", "nMultyWhiteInk", "101", "nMultyWhiteInk out of range: 101"},
        {"not finite", "ZMargin", "inf", "ZMargin out of range: inf"},
        {"a feathering above 100 %", "EclsionValue", "100.5", "EclsionValue out of range: 100.5"},
        {"an unknown feathering mode", "EclosionMode", "5", "EclosionMode out of range: 5"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        TL_PRINT_TASK t = zeroTask();
        // A copy count other than zero shows that a refused set neither changes the field nor
        // clears it.
        t.nPage = 7;
        QString error;
        // Each bad value travels with a good XMargin, so a version that writes fields while it is
        // still checking others can be caught.
        EXPECT_FALSE(RemotePrintParams::apply({{"XMargin", "5"}, {row.key, row.value}}, t, &error));
        // The text is compared in full, so a change of wording in the messages has to be made here
        // too.
        EXPECT_EQ(error.toStdString(), row.error);
        // Nothing of the set arrived, not even the good key before it.
        EXPECT_EQ(t.fXMargin, 0.0);
        EXPECT_FALSE(t.bTaskMarginEnable);
        EXPECT_EQ(t.nPage, 7u);
    }
}

// An empty value means "not given": it is skipped before any conversion, which would refuse it as
// it refuses "abc". A key the class does not know is passed over too. Both count as success, so
// the error text stays empty and the copy count set before the call remains.
TEST(RemotePrintParams, EmptyAndUnknownKeysLeaveTheTaskAsMade)
{
    TL_PRINT_TASK t = zeroTask();
    t.nPage = 2;
    QString error;
    EXPECT_TRUE(RemotePrintParams::apply({{"Copys", ""}, {"Colour", "9"}}, t, &error));
    EXPECT_EQ(t.nPage, 2u);
    EXPECT_TRUE(error.isEmpty());
}

} // namespace

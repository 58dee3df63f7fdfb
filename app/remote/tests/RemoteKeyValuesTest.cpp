// The key-value forms of the UDP text commands, and the parameters a JSON
// command reads.
#include "RemoteKeyValues.h"
#include "RemoteMessage.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

using Parameters = RemoteKeyValues::Parameters;

} // namespace

// Pins how the text commands are split into keys and values, and how strictly each form is read.
// Print parameters and motor moves are lenient: an item that can't be read is skipped or leaves a
// default. The pair, wave folder, print mode and white spot forms return an optional that is empty
// as soon as one part is wrong. White spot settings are read in two steps, first into pairs and
// then checked for range. The last test covers the typed readers for JSON commands, which fall
// back to a default on the wrong type.
TEST(RemoteKeyValuesTest, PrintParameterItems)
{
    const struct
    {
        const char *what;
        // Bytes rather than a QString, since a value may hold 8-bit text in no known encoding; the
        // row with \xc4\xe3 expects those two bytes back unchanged.
        QByteArray text;
        Parameters expected;
    } rows[] = {
        {"blanks anywhere", "SetPrintPara nSpeed=2, XMargin = 10.5", {{"nSpeed", "2"}, {"XMargin", "10.5"}}},
        {"no items", "SetPrintPara", {}},
        {"items without = are skipped", "SetPrintPara Copys=2,abc,=5", {{"Copys", "2"}}},
        {"a value keeps further =", "SetPrintPara nDir=a=b", {{"nDir", "a=b"}}},
        {"a later key wins", "SetPrintPara Copys=2,Copys=3", {{"Copys", "3"}}},
        {"keys keep their case", "SetPrintPara xmargin=1", {{"xmargin", "1"}}},
        {"only the first word goes", "SetPrintPara Name=SetPrintPara", {{"Name", "SetPrintPara"}}},
        {"8-bit values as sent", "SetPrintPara Name=\xc4\xe3", {{"Name", "\xc4\xe3"}}},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(RemoteKeyValues::printParameters(r.text), r.expected);
    }
}

TEST(RemoteKeyValuesTest, PairsAreAllOrNothing)
{
    // Four items but three keys: the second task replaces the first, so its value is 2. Blanks
    // around keys and values are dropped.
    const auto pairs = RemoteKeyValues::pairs(QStringLiteral("task = 1 & file=C:/img/a.png&Mode=0&task=2"));
    ASSERT_TRUE(pairs.has_value());
    EXPECT_EQ(pairs->value("task"), "2");
    EXPECT_EQ(pairs->value("file"), "C:/img/a.png");
    EXPECT_EQ(pairs->size(), 3);
    // One bad item refuses the whole text, unlike print parameters, which skip it. An empty item
    // between two & counts as bad, and so does a second = in an item.
    for (const char *bad : {"printparaclean", "task=1&file", "task=1&&file=a", "task=1&file=a=b", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(RemoteKeyValues::pairs(QString::fromLatin1(bad)).has_value());
    }
}

TEST(RemoteKeyValuesTest, WaveFolderAndSpecialPrintMode)
{
    // Blanks go from inside the value too, so "Wave 1" becomes "Wave1".
    EXPECT_EQ(RemoteKeyValues::waveConfigSet("WaveConfigSet : Wave 1"), QString("Wave1"));
    EXPECT_EQ(RemoteKeyValues::specialPrintMode("SpecialPrintMode : 5"), 5);
    // Mode 0 is valid, which is why failure has to be an empty optional and not 0.
    EXPECT_EQ(RemoteKeyValues::specialPrintMode("SpecialPrintMode:0"), 0);
    // The key must match as a whole, there must be exactly one colon, and the value must not be
    // empty.
    for (const char *bad : {"WaveConfigSet", "WaveConfigSet:", "WaveConfigSet:a:b", "WaveConfigSetX:a"})
        EXPECT_FALSE(RemoteKeyValues::waveConfigSet(QString::fromLatin1(bad)).has_value()) << bad;
    // The range is 0 to 5, so 6 and -1 are its nearest outsiders; the last text is a number too
    // large for an int.
    for (const char *bad : {"SpecialPrintMode:6", "SpecialPrintMode:-1", "SpecialPrintMode:abc", "SpecialPrintMode:1:2",
                            "SpecialPrintMode:", "SpecialPrintMode:99999999999"})
        EXPECT_FALSE(RemoteKeyValues::specialPrintMode(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(RemoteKeyValuesTest, WhiteSpotOverride)
{
    // The first two rows sit on or inside the limits: index up to 3, mode up to 5, density up to
    // 100, and an indent that may be negative. Most of the others change one value of the first
    // row, so a refusal points to that value. The nan row matters because nan compares false with
    // both limits, so a test for "below 0 or above 100" would miss it.
    const struct
    {
        const char *text;
        bool accepted;
    } rows[] = {
        {"SpotIndex=0&SpotEnable=1&SpotMode=1&SpotDensity=50&SpotIndent=2", true},
        {"SpotIndex=3&SpotEnable=0&SpotMode=5&SpotDensity=100&SpotIndent=-4", true},
        {"SpotIndex=4&SpotEnable=1&SpotMode=1&SpotDensity=50&SpotIndent=2", false}, // index
        {"SpotIndex=0&SpotEnable=2&SpotMode=1&SpotDensity=50&SpotIndent=2", false},
        {"SpotIndex=0&SpotEnable=1&SpotMode=6&SpotDensity=50&SpotIndent=2", false},
        {"SpotIndex=0&SpotEnable=1&SpotMode=1&SpotDensity=100.5&SpotIndent=2", false},
        {"SpotIndex=0&SpotEnable=1&SpotMode=1&SpotDensity=-1&SpotIndent=2", false},
        {"SpotIndex=abc&SpotEnable=1&SpotMode=1&SpotDensity=50&SpotIndent=2", false}, // not a number
        {"SpotIndex=0&SpotEnable=1&SpotMode=1&SpotDensity=nan&SpotIndent=2", false},
        {"SpotIndex=0&SpotEnable=1&SpotMode=1&SpotDensity=50", false}, // a key missing
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        const auto pairs = RemoteKeyValues::pairs(QString::fromLatin1(r.text));
        // Each row splits into pairs without trouble, so the refusals below come from whiteSpot
        // and not from the splitting.
        ASSERT_TRUE(pairs.has_value());
        EXPECT_EQ(RemoteKeyValues::whiteSpot(*pairs).has_value(), r.accepted);
    }
    const auto spot = RemoteKeyValues::whiteSpot(
        *RemoteKeyValues::pairs("SpotIndex=2&SpotEnable=1&SpotMode=3&SpotDensity=62.5&SpotIndent=-4"));
    ASSERT_TRUE(spot.has_value());
    EXPECT_EQ(spot->index, 2);
    EXPECT_TRUE(spot->enable);
    EXPECT_EQ(spot->type, 3);
    EXPECT_FLOAT_EQ(spot->density, 62.5f);
    EXPECT_EQ(spot->indent, -4);
}

TEST(RemoteKeyValuesTest, MotoMoveItems)
{
    // There is no failure result here: a missing or unreadable item leaves an empty axis, mode 0
    // or distance 0, while the other items still count. The key is "Set MOTO" with its inner blank
    // and exact case. An infinite distance is read as 0, so it can't reach a move.
    const struct
    {
        const char *text;
        const char *axis;
        int mode;
        double distance;
    } rows[] = {
        {"Set MOTO=X,MODE=1,DISTANCE=20.5", "X", 1, 20.5},
        {"Set MOTO = Y , DISTANCE = 100", "Y", 0, 100},
        {"set moto=X,MODE=1,DISTANCE=5", "", 1, 5}, // no "Set MOTO" key
        {"Set MOTO=Q,MODE=abc,DISTANCE=x", "Q", 0, 0},
        {"Set MOTO=Z,MODE=2,DISTANCE=inf", "Z", 2, 0},
        {"Set MOTO=U=V,MODE=3", "", 3, 0}, // an item with two "=" is skipped
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.text);
        const RemoteKeyValues::MotoMove m = RemoteKeyValues::motoMove(QString::fromLatin1(r.text));
        EXPECT_EQ(m.axis, QString::fromLatin1(r.axis));
        EXPECT_EQ(m.mode, r.mode);
        EXPECT_DOUBLE_EQ(m.distance, r.distance);
    }
}

TEST(RemoteMessageArgsTest, ParametersReadOnlyFromTheirOwnJsonType)
{
    // Each member tries one type or limit; "s" and "bs" hold text that looks like a number and a
    // flag, to show that nothing is converted.
    const QJsonObject data = QJsonDocument::fromJson(R"({"s": "12.5", "n": 12.5, "i": 2, "f": 2.5, "big": 1e20,
        "neg": -1, "b": true, "bs": "true"})")
                                 .object();
    EXPECT_EQ(RemoteMessage::text(data, "s"), "12.5");
    EXPECT_EQ(RemoteMessage::text(data, "n"), ""); // a number is no text
    EXPECT_DOUBLE_EQ(RemoteMessage::number(data, "n"), 12.5);
    EXPECT_DOUBLE_EQ(RemoteMessage::number(data, "s"), 0);
    EXPECT_EQ(RemoteMessage::integer(data, "i"), 2);
    // 2.5 gives the default 0, not a truncated 2.
    EXPECT_EQ(RemoteMessage::integer(data, "f"), 0); // not whole
    EXPECT_EQ(RemoteMessage::integer(data, "s"), 0);
    // 1e20 is whole but far beyond an int, and converting it directly would be undefined in C++,
    // so the result is held at the largest int.
    EXPECT_EQ(RemoteMessage::integer(data, "big"), std::numeric_limits<int>::max());
    EXPECT_EQ(RemoteMessage::integer(data, "neg"), -1);
    // A missing member reads the same as one of the wrong type, so a caller can't tell either from
    // a real 0.
    EXPECT_EQ(RemoteMessage::integer(data, "missing"), 0);
    EXPECT_TRUE(RemoteMessage::flag(data, "b"));
    EXPECT_FALSE(RemoteMessage::flag(data, "bs"));
}

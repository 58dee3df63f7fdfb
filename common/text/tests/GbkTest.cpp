/*
 * Checks the conversions between UTF-8, QString and GBK against known bytes, the cutting of texts
 * to fixed fields, and that neither earlier texts nor other threads affect a result. The last two
 * tests go after the descriptors that the converter keeps per thread and reuses. Where a table of
 * rows drives the cases, SCOPED_TRACE names the row that failed.
 */
#include "Gbk.h"
#include "QtGbk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace trelvo::text;

namespace {

// GBK bytes as the code page 936 tables give them.
const std::string kDefaultGbk("\xC4\xAC\xC8\xCF"); // "默认"

} // namespace

TEST(QtGbk, ConvertsBothWaysByteForByte)
{
    EXPECT_EQ(toGbk(QStringLiteral("默认")), kDefaultGbk);
    EXPECT_EQ(fromGbk(kDefaultGbk), QStringLiteral("默认"));
    EXPECT_EQ(toGbkBytes(QStringLiteral("默认")), QByteArray::fromStdString(kDefaultGbk));
    EXPECT_EQ(fromGbkBytes(QByteArray::fromStdString(kDefaultGbk)), QStringLiteral("默认"));
    // Empty input counts as ASCII and comes back without iconv; a null QString equals an empty
    // one.
    EXPECT_EQ(toGbk(QString()), std::string());
    EXPECT_EQ(fromGbk(std::string()), QString());
}

TEST(QtGbk, CheckedConversionRefusesWhatGbkCannotHold)
{
    struct Row
    {
        const char *what;
        QString text;
        bool converts;
        std::string gbk;
    };
    // The row with a real '?' keeps the check from being a mere search for '?' in the result.
    const Row rows[] = {
        {"empty", QString(), true, std::string()},
        {"plain path", QStringLiteral("/data/prn/a.prn"), true, "/data/prn/a.prn"},
        {"Chinese", QStringLiteral("默认"), true, kDefaultGbk},
        {"a real question mark", QStringLiteral("a?.prn"), true, "a?.prn"},
        {"Korean file name", QStringLiteral("/data/한국어.prn"), false, {}},
        {"emoji", QStringLiteral("a\U0001F600.prn"), false, {}},
        {"lone surrogate", QString(QChar(0xD800)), false, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const std::optional<std::string> gbk = toGbkChecked(r.text);
        // ASSERT, not EXPECT: a missing value must not be dereferenced below.
        ASSERT_EQ(gbk.has_value(), r.converts);
        if (r.converts) {
            EXPECT_EQ(*gbk, r.gbk);
        } else {
            // The unchecked form keeps its old behaviour: '?' in place.
            EXPECT_NE(toGbk(r.text).find('?'), std::string::npos);
        }
    }
    // A lone first byte becomes "?", which differs from "\xE6" on the way back, so nothing is
    // returned.
    EXPECT_FALSE(utf8ToGbkChecked("\xE6").has_value()) << "malformed UTF-8";
    EXPECT_EQ(utf8ToGbkChecked("\xE9\xBB\x98\xE8\xAE\xA4").value(), kDefaultGbk);
}

TEST(QtGbk, FieldsAreCutWholeAndTerminated)
{
    struct Row
    {
        const char *what;
        std::size_t size;
        QString text;
        std::string stored;
    };
    // The Chinese text takes 4 bytes. Size 5 holds them and the NUL; size 4 leaves 3, room for one
    // character and half of the next, so 2 are kept and 2 zeroed.
    const Row rows[] = {
        {"fits", 8, QStringLiteral("默认"), kDefaultGbk},
        {"exactly size - 1", 5, QStringLiteral("默认"), kDefaultGbk},
        {"second character would be split", 4, QStringLiteral("默认"), kDefaultGbk.substr(0, 2)},
        {"ascii cut", 3, QStringLiteral("abcd"), "ab"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        char field[16];
        // The 'x' fill makes visible both a tail left unzeroed and a write at r.size, which stays
        // within the 16 bytes.
        std::memset(field, 'x', sizeof field);
        toGbkField(field, r.size, r.text);
        EXPECT_EQ(std::string(field), r.stored);
        for (std::size_t i = r.stored.size(); i < r.size; ++i)
            EXPECT_EQ(field[i], '\0') << "byte " << i;
        EXPECT_EQ(field[r.size], 'x') << "nothing written past the field";
        EXPECT_EQ(fromGbkField(field, r.size), fromGbk(r.stored));
    }
    // A field without a NUL is read to its end.
    const char full[4] = {'\xC4', '\xAC', '\xC8', '\xCF'};
    EXPECT_EQ(fromGbkField(full), QStringLiteral("默认"));
}

TEST(Gbk, EveryTextComesOutTheSameWhateverCameBefore)
{
    // Each conversion starts afresh: a cut sequence or plain ASCII before
    // it changes nothing.
    std::string ascii;
    for (int c = 1; c < 0x80; ++c)
        ascii += char(c);
    struct Row
    {
        const char *what;
        std::string gbk;
        std::string utf8;
    };
    const Row rows[] = {
        {"Chinese", kDefaultGbk, "\xE9\xBB\x98\xE8\xAE\xA4"},
        {"cut after its first byte", kDefaultGbk.substr(0, 1), "?"},
        {"plain path", "/data/prn/a.prn", "/data/prn/a.prn"},
        {"every ASCII byte but NUL", ascii, ascii},
        {"ASCII, then Chinese, then a cut", "a.prn" + kDefaultGbk + "\xC4", "a.prn\xE9\xBB\x98\xE8\xAE\xA4?"},
        {"Chinese again", kDefaultGbk, "\xE9\xBB\x98\xE8\xAE\xA4"},
    };
    // Within a round whole texts follow cut ones, and the second round repeats every row with
    // descriptors already used.
    for (int round = 0; round < 2; ++round) {
        for (const Row &r : rows) {
            SCOPED_TRACE(r.what);
            EXPECT_EQ(gbkToUtf8(r.gbk), r.utf8);
            // A '?' standing for a cut byte does not turn back into that byte, so such rows go one
            // way only. The ASCII row is left out too, as it holds a '?' of its own.
            if (r.utf8.find('?') == std::string::npos) {
                EXPECT_EQ(utf8ToGbk(r.utf8), r.gbk);
            }
        }
    }
}

TEST(Gbk, ThreadsConvertAtOnceWithoutDisturbingOneAnother)
{
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&wrong, t] {
            for (int i = 0; i < 2000; ++i) {
                // Each thread and turn has its own text, such as "3默认5默认" for t = 3 and i = 5, so
                // output mixed between threads would not match.
                const std::string name = std::to_string(t) + kDefaultGbk + std::to_string(i) + kDefaultGbk;
                const std::string utf8 =
                    std::to_string(t) + "\xE9\xBB\x98\xE8\xAE\xA4" + std::to_string(i) + "\xE9\xBB\x98\xE8\xAE\xA4";
                if (gbkToUtf8(name) != utf8 || utf8ToGbk(utf8) != name)
                    ++wrong;
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The print log's CSV lines: columns that stay put whatever the texts hold.
#include "PrintLogCsv.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <limits>

TEST(PrintLogCsv, LinesAsATable)
{
    // Used by the last row: an area that is not finite must still give one filled column, "inf".
    const double inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char *what;
        const char *path;
        int page, ypage;
        double area;
        const char *endTime;
        const char *line;
    } rows[] = {
        {"plain", "D:/jobs/a.prn", 3, 1, 0.5, "2026-12-14 10:00:00",
         "\"D:/jobs/a.prn\",\"3\",1,\"0.5\",2026-12-14 10:00:00\n"},
        {"large area, exponent", "a.prn", 1, 1, 1234567.0, "t", "\"a.prn\",\"1\",1,\"1.23457e+06\",t\n"},
        {"negative page", "a.prn", -1, -1, 0, "", "\"a.prn\",\"-1\",-1,\"0\",\n"},
        {"quote in path", "a\"b.prn", 1, 1, 1, "t", "\"a\"\"b.prn\",\"1\",1,\"1\",t\n"},
        {"comma in time", "a.prn", 1, 1, 1, "14,12,2026", "\"a.prn\",\"1\",1,\"1\",\"14,12,2026\"\n"},
        {"line break in time", "a.prn", 1, 1, 1, "a\nb", "\"a.prn\",\"1\",1,\"1\",\"a\nb\"\n"},
        {"quote in time", "a.prn", 1, 1, 1, "say \"x\"", "\"a.prn\",\"1\",1,\"1\",\"say \"\"x\"\"\"\n"},
        {"comma and break in path", "a,b\r\n.prn", 1, 1, 1, "t", "\"a,b\r\n.prn\",\"1\",1,\"1\",t\n"},
        {"non-finite area", "a.prn", 1, 1, inf, "t", "\"a.prn\",\"1\",1,\"inf\",t\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The area is written with six significant digits, so 1234567 comes out as 1.23457e+06.
        EXPECT_EQ(PrintLogCsv::line(QString::fromUtf8(row.path), row.page, row.ypage, row.area,
                                    QString::fromUtf8(row.endTime))
                      .toStdString(),
                  row.line);
    }
}

TEST(PrintLogCsv, FileHasBomHeaderAndLines)
{
    trelvo::test::TempDir dir{"engcsv"};
    const QString path = QString::fromStdString(dir.file("log.csv"));
    ASSERT_EQ(PrintLogCsv::write(path, {PrintLogCsv::line(QStringLiteral("印刷.prn"), 1, 2, 0.25, QStringLiteral("t"))}),
              PrintLogCsv::WriteResult::Written);
    // Compared byte by byte: the UTF-8 byte order mark, the header, then the line with its two
    // Chinese characters as three bytes each.
    EXPECT_EQ(trelvo::test::readFile(path.toStdString()),
              "\xEF\xBB\xBF\"filePath\",\"page\",\"ypage\",\"area\",\"end time\"\n\"\xE5\x8D\xB0\xE5\x88\xB7.prn\",\"1\",2,"
              "\"0.25\",t\n");
    // The writer does not create missing folders; it reports the failure, even when there are no
    // lines to write.
    EXPECT_EQ(PrintLogCsv::write(QString::fromStdString(dir.file("missing/folder/log.csv")), {}),
              PrintLogCsv::WriteResult::CreateFailed);
}

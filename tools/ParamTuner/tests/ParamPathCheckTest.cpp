/*
 * Runs a table of row names and entered paths through ParamPathCheck::check, with a temporary
 * folder as the program folder. The row name picks the folder that counts: wave for the waveform
 * row, Action for the cleaning row, and no check for another row. An accepted path comes back
 * relative to the program folder with backslashes, a refused one brings the message of its row.
 */
#include "ParamPathCheck.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using trelvo::test::TempDir;

TEST(ParamPathCheck, PathsMustLieInsideTheProgramsWaveOrActionFolder)
{
    TempDir program("ppc");
    const QString p = QString::fromStdString(program.path());
    // wave/new/set from the table is not created here and still passes, so a path need not exist
    // to be accepted.
    QDir().mkpath(p + "/wave/XP600");
    QDir().mkpath(p + "/Action");
    QDir().mkpath(p + "/other");
    // A link out of the wave folder is judged by where it leads.
    QFile::link(p + "/other", p + "/wave/escape");

    const QString wave = QStringLiteral("波形配置文件");
    const QString clean = QStringLiteral("清洗配置文件");
    const QString waveError = QStringLiteral("波形配置文件路径错误");
    const QString cleanError = QStringLiteral("清洗配置文件路径错误");
    // The match is case-sensitive, so /Wave is refused, and a value already in stored form passes
    // unchanged. For the length limit, "\wave\" takes 6 bytes: with 253 letters the value has 259
    // and fits, with 254 it has 260 and is refused.
    struct Case
    {
        QString row;
        QString value;
        ParamPathCheck::Outcome outcome;
        QString result; // stored value or message
    } cases[] = {
        {wave, p + "/wave/XP600", ParamPathCheck::Accepted, "\\wave\\XP600"},
        {wave, p + "/wave/XP600/", ParamPathCheck::Accepted, "\\wave\\XP600"},
        {wave, p + "/wave", ParamPathCheck::Accepted, "\\wave"},
        {wave, p + "/wave/new/set", ParamPathCheck::Accepted, "\\wave\\new\\set"},
        {wave, "\\wave\\XP600", ParamPathCheck::Accepted, "\\wave\\XP600"},
        {wave, p + "/Wave/XP600", ParamPathCheck::Refused, waveError},
        {wave, p + "/other/wave/XP600", ParamPathCheck::Refused, waveError},
        {wave, p + "/wave/../other", ParamPathCheck::Refused, waveError},
        {wave, "\\wave\\..\\..\\etc", ParamPathCheck::Refused, waveError},
        {wave, p + "/wave/escape", ParamPathCheck::Refused, waveError},
        {wave, "D:\\data\\wave\\XP600", ParamPathCheck::Refused, waveError},
        {wave, "", ParamPathCheck::Refused, waveError},
        // The stored form must fit the record's 259 bytes.
        {wave, "\\wave\\" + QString(253, 'n'), ParamPathCheck::Accepted, "\\wave\\" + QString(253, 'n')},
        {wave, "\\wave\\" + QString(254, 'n'), ParamPathCheck::Refused, waveError},
        // A folder named with characters GBK lacks would be stored as '?'.
        {wave, p + QStringLiteral("/wave/한국"), ParamPathCheck::Refused, waveError},
        {wave, p + QStringLiteral("/wave/默认"), ParamPathCheck::Accepted, QStringLiteral("\\wave\\默认")},
        {clean, p + "/Action/a.xml", ParamPathCheck::Accepted, "\\Action\\a.xml"},
        {clean, p + "/wave/a.xml", ParamPathCheck::Refused, cleanError},
        {QStringLiteral("其他"), "/anything/..", ParamPathCheck::NotChecked, ""},
    };
    for (const Case &c : cases) {
        // Puts the path into each failure report, since all cases fail on the same source lines.
        SCOPED_TRACE(c.value.toStdString());
        const auto r = ParamPathCheck::check(c.row, c.value, p);
        EXPECT_EQ(r.outcome, c.outcome);
        // result is the stored value for an accepted case and the message for a refused one; for
        // NotChecked only the outcome is compared.
        if (c.outcome == ParamPathCheck::Accepted) {
            EXPECT_EQ(r.value.toStdString(), c.result.toStdString());
        } else if (c.outcome == ParamPathCheck::Refused) {
            EXPECT_EQ(r.message.toStdString(), c.result.toStdString());
        }
    }
}

} // namespace

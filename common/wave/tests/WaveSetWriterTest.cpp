#include "WaveConfigIni.h"
#include "WaveNodeFile.h"
#include "WaveSetWriter.h"

#include <TestSupport.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdio>
#include <filesystem>

using trelvo::test::readFile;
using trelvo::test::TempDir;

namespace {

// A set's files put in place after both were staged: when a replace fails,
// the result names what was written and no temporary file stays behind; a set
// left of two saves keeps the note that tells it so when it is opened.
TEST(WaveSetWriter, AReplaceThatFailsAfterTheStagesIsNamed)
{
    enum Node { NewNode, OldNode, Folder };
    const struct
    {
        const char *what;
        const char *becomesFolder;  // made a folder between the stages and the replaces
        WaveSetWriter::Result result;
        const char *configHeadName; // in the configuration file after it; none: a folder
        Node node;
        bool noted; // the set's note stays beside it
    } rows[] = {
        {"both replaced", nullptr, WaveSetWriter::Result::Saved, "New", NewNode, false},
        {"the configuration file", "PW.bat", WaveSetWriter::Result::ConfigNotWritten, nullptr, OldNode, false},
        {"the node file", "PWV.bat", WaveSetWriter::Result::OnlyConfigWritten, "New", Folder, true},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        TempDir dir{"waveset"};
        const std::string config = dir.file("PW.bat");
        const QString node = QString::fromStdString(dir.file("PWV.bat"));
        WaveConfigIni ini;
        ini.setPath(config);
        HeadTypeTablePtr table = std::make_unique<HeadTypeTable>();
        table->nHeadTypeNums = 1;
        std::snprintf(table->heads[0].szHeadName, sizeof table->heads[0].szHeadName, "Old");
        WaveformSet waves;
        resetWaveforms(waves);
        ASSERT_TRUE(ini.write(*table, waves));
        ASSERT_EQ(WaveNodeFile::save(node, waves), WaveNodeFile::SaveResult::Saved);
        const std::string oldNode = readFile(node.toStdString());

        std::snprintf(table->heads[0].szHeadName, sizeof table->heads[0].szHeadName, "New");
        waves[3].nodes = {{100, 10, 1}};
        WaveSetWriter writer;
        ASSERT_TRUE(writer.stage(ini, *table, node, waves));
        if (r.becomesFolder) {
            const QString file = QString::fromStdString(dir.file(r.becomesFolder));
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QDir().mkdir(file));
        }
        EXPECT_EQ(writer.commit(), r.result);
        if (r.configHeadName) {
            EXPECT_NE(readFile(config).find(std::string("szHeadName=") + r.configHeadName + "\n"), std::string::npos);
        }
        if (r.node != Folder) {
            EXPECT_EQ(readFile(node.toStdString()) == oldNode, r.node == OldNode);
        }
        std::size_t entries = 0;
        for (const auto &e : std::filesystem::directory_iterator(dir.path())) {
            (void)e;
            ++entries;
        }
        EXPECT_EQ(entries, r.noted ? 3u : 2u) << "no temporary file is left";
        EXPECT_EQ(std::filesystem::exists(config + WaveSetWriter::kNoteSuffix), r.noted);
    }
}

} // namespace

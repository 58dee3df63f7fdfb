// The program folder the library works in: the one TRELVO_PROGRAM_DIR names
// when the process starts (each test process gets one of its own), else the
// library's own folder, which belongs to the program.
#include "SimFixture.h"

#include <cstdlib>
#include <filesystem>

namespace {

// The fixture's files, none of its folder settings.
class ProgramFolderSetting : public SimFixture
{
protected:
    void SetUp() override {}
    void TearDown() override {}
};

TEST_F(ProgramFolderSetting, TheNamedFolderHoldsRelativeTasksAndThePrintNote)
{
    // The library reads the setting once, when first used: a process of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            trelvo::test::TempDir program("program");
            setenv("TRELVO_PROGRAM_DIR", program.path().c_str(), 1);
            makePrnIn(program.path(), "job.prn", 50);
            tlsimSetTimeScale(0);
            TLHANDLE h = 0;
            tlOpenAll(&h, 2000, 0);
            tlsimAdvanceTime(2000);
            TL_PRINT_TASK task = fileTask("job.prn");
            const bool sent = tlPrintSendTask(h, &task, nullptr) == 0;
            const std::string note = trelvo::test::readFile(program.file("System/LPI.ini"));
            const bool noted = note.find("strLastFilePath=" + program.file("job.prn") + "\n") != std::string::npos;
            std::fprintf(stderr, "sent %d, note: %s\n", sent, note.c_str());
            tlCloseAll();
            std::error_code ec;
            std::filesystem::remove_all(program.path(), ec); // _Exit skips the destructor
            std::_Exit(sent && noted ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// The test main gives each test process such a folder, apart from the staged
// one, with the staged data files the library reads, and a board of its own.
TEST(TestProcessFolders, TheLibraryWorksApartFromTheStagedProgramFolder)
{
    namespace fs = std::filesystem;
    const fs::path staged = fs::canonical(trelvo::test::binDir());
    const char *program = std::getenv("TRELVO_PROGRAM_DIR");
    const char *board = std::getenv("TRELVO_BOARD_DIR");
    ASSERT_TRUE(program && board);
    for (const char *folder : {program, board}) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_NE(fs::canonical(folder).string().rfind(staged.string(), 0), 0u);
    }
    // Files of data/, which every build stages (the default parameter file
    // is staged only with the program).
    for (const char *file : {"wave/XP600/PW.bat", "System/DeviceConfig.ini"}) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(trelvo::test::readFile(staged / file).empty());
        EXPECT_EQ(trelvo::test::readFile(fs::path(program) / file), trelvo::test::readFile(staged / file));
    }
    EXPECT_TRUE(fs::exists(staged / "libTrelvoPrinter.so"));
    EXPECT_FALSE(fs::exists(fs::path(program) / "libTrelvoPrinter.so"));
}

} // namespace

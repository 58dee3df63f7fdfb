// The build stages the shipped program folder on every run (scripts/run.sh
// builds before each start): what the program and its people wrote there
// must survive it. A scratch build tree of this source stages a folder,
// settings are written into it, and a second build runs over them.
#include "AppCenterConfig.h"
#include "ChildProcess.h"
#include "TestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using trelvo::test::ChildProcess;
using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

class ProgramFolderStagingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(run({TRELVO_CMAKE_COMMAND, "-S", TRELVO_SOURCE_ROOT, "-B", buildDir, "-G", TRELVO_CMAKE_GENERATOR,
                       "-DTRELVO_BUILD_TESTS=OFF", "-DTRELVO_FUZZ=OFF"}),
                  0);
    }

    // The steps of every build that copy shipped files into the folder.
    int build()
    {
        return run({TRELVO_CMAKE_COMMAND, "--build", buildDir, "--target", "stage_data", "stage_rip_folders"});
    }

    int run(const std::vector<std::string> &argv)
    {
        ChildProcess child(argv);
        std::string output;
        const int status = child.finish(&output, std::chrono::minutes(3));
        if (status != 0)
            ADD_FAILURE() << argv[1] << " " << argv[2] << ":\n" << output;
        return status;
    }

    std::string shipped(const std::string &relative) const
    {
        return readFile(std::string(TRELVO_SOURCE_ROOT) + "/data/" + relative);
    }

    TempDir dir{"staging"};
    std::string buildDir = dir.path() + "/build";
    std::string programDir = buildDir + "/bin";
};

TEST_F(ProgramFolderStagingTest, ABuildKeepsWhatTheProgramAndItsPeopleWroteAndRestagesOnlyWhatIsMissing)
{
    ASSERT_EQ(build(), 0);
    const std::string deviceConfig = programDir + "/System/DeviceConfig.ini";
    ASSERT_EQ(readFile(deviceConfig), shipped("System/DeviceConfig.ini"));

    // The engineering page chooses English through the program's store; the
    // engineer gives the site its own code as the README tells.
    {
        AppCenterConfig store(QString::fromStdString(programDir));
        store.setLanguage(QStringLiteral("en"));
    }
    const std::string access = "\n[access]\nengineerSalt=00112233445566778899aabbccddeeff\n"
                               "engineerHash=5f4dcc3b5aa765d61d8327deb882cf99\n";
    writeFile(deviceConfig, readFile(deviceConfig) + access);
    const std::string deviceConfigWritten = readFile(deviceConfig);
    ASSERT_NE(deviceConfigWritten.find("language=en"), std::string::npos);

    struct Row
    {
        const char *what;
        std::string path;
        std::string written;
    };
    const Row written[] = {
        {"a waveform set edited in the waveform tool", programDir + "/wave/XP600/PW.bat", "[PW]\nedited=1\n"},
        {"ink curves edited in the curve dialog", programDir + "/RIP/Config/CurveData.bin", std::string("curve\0data", 10)},
        {"a colour profile replaced by the site", programDir + "/RIP/ICC Profile/RGB/srgb.icc", "site profile"},
    };
    for (const Row &row : written)
        ASSERT_TRUE(writeFile(row.path, row.written)) << row.what;
    const std::string removed = programDir + "/System/Config.ini";
    ASSERT_TRUE(fs::remove(removed));

    ASSERT_EQ(build(), 0);

    EXPECT_EQ(readFile(deviceConfig), deviceConfigWritten) << "the language and the access pair";
    for (const Row &row : written) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(readFile(row.path) == row.written) << "replaced by the build";
    }
    EXPECT_TRUE(readFile(removed) == shipped("System/Config.ini")) << "a shipped file the folder lacks is staged again";
}

} // namespace

// The build stages the program folder on every run (scripts/run.sh builds
// before each start), each file by the rule of its kind: what people edit is
// staged only where the folder lacks it, what the program owns is copied when
// its contents differ from the shipped file, and what the build generates is
// made again when it is missing. A scratch copy of this source is configured
// and built once; the folder and the shipped files are then changed as
// people, an update and a deletion change them, and the build runs over them
// again.
#include "AppCenterConfig.h"
#include "ChildProcess.h"
#include "TestSupport.h"

#include <QString>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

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
        // The source without its build folders, so that an update can change
        // a shipped file.
        fs::create_directories(sourceDir);
        for (const fs::directory_entry &entry : fs::directory_iterator(TRELVO_SOURCE_ROOT)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("build", 0) != 0 && name != ".git" && name != ".cache")
                fs::copy(entry.path(), sourceDir + "/" + name, fs::copy_options::recursive);
        }
        ASSERT_EQ(run({TRELVO_CMAKE_COMMAND, "-S", sourceDir, "-B", buildDir, "-G", TRELVO_CMAKE_GENERATOR,
                       "-DTRELVO_BUILD_TESTS=OFF", "-DTRELVO_FUZZ=OFF"}),
                  0);
    }

    // The steps of every build that put files into the folder, from data/,
    // the RIP profiles, the default parameter file, the MainTop PRS files and
    // the test charts.
    int build(std::string *output = nullptr)
    {
        return run({TRELVO_CMAKE_COMMAND, "--build", buildDir, "--target", "stage_data", "stage_rip_folders",
                    "stage_default_config", "mtrip_prs", "stage_test_charts"},
                   output);
    }

    int run(const std::vector<std::string> &argv, std::string *output = nullptr)
    {
        ChildProcess child(argv);
        std::string printed;
        const int status = child.finish(&printed, std::chrono::minutes(5));
        if (status != 0)
            ADD_FAILURE() << argv[1] << " " << argv[2] << ":\n" << printed;
        if (output)
            *output = printed;
        return status;
    }

    // The folder's files by path, with their contents and times.
    struct Staged
    {
        std::string bytes;
        fs::file_time_type time;
    };
    std::map<std::string, Staged> folder() const
    {
        std::map<std::string, Staged> files;
        for (const fs::directory_entry &entry : fs::recursive_directory_iterator(programDir))
            if (entry.is_regular_file())
                files[fs::relative(entry.path(), programDir).string()] = {readFile(entry.path().string()),
                                                                          entry.last_write_time()};
        return files;
    }

    // Dates a file back thirty years: a copy in the folder, so that it is
    // older than anything it is staged from, as an update of its source makes
    // it (on file systems of any time resolution); or a shipped file, older
    // than its copy, as an update that keeps its files' times makes it.
    static fs::file_time_type dateBack(const std::string &file)
    {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(24 * 365 * 30));
        return fs::last_write_time(file);
    }

    TempDir dir{"staging"};
    std::string sourceDir = dir.path() + "/source";
    std::string buildDir = dir.path() + "/build";
    std::string programDir = buildDir + "/bin";
};

TEST_F(ProgramFolderStagingTest, EachKindOfFileKeepsItsRuleOverBuilds)
{
    ASSERT_EQ(build(), 0);
    const std::map<std::string, Staged> built = folder();
    const std::string deviceConfig = programDir + "/System/DeviceConfig.ini";
    ASSERT_EQ(readFile(deviceConfig), readFile(sourceDir + "/data/System/DeviceConfig.ini"));

    // The engineering page chooses English through the program's store; the
    // engineer gives the site its own code as the README tells; an update
    // ships another default.
    {
        AppCenterConfig store(QString::fromStdString(programDir));
        store.setLanguage(QStringLiteral("en"));
    }
    const std::string access = "\n[access]\nengineerSalt=00112233445566778899aabbccddeeff\n"
                               "engineerHash=5f4dcc3b5aa765d61d8327deb882cf99\n";
    writeFile(deviceConfig, readFile(deviceConfig) + access);
    const std::string deviceConfigWritten = readFile(deviceConfig);
    ASSERT_NE(deviceConfigWritten.find("language=en"), std::string::npos);
    const std::string shippedDeviceConfig = sourceDir + "/data/System/DeviceConfig.ini";
    ASSERT_TRUE(writeFile(shippedDeviceConfig, readFile(shippedDeviceConfig) + "; updated\n"));
    dateBack(deviceConfig);

    enum class Change {
        Edit,          // written in the folder (and, with a shipped file, that one updated)
        Delete,        // removed from the folder
        UpdateShipped, // the shipped file rewritten as it was, then changed
    };
    struct Row
    {
        const char *what;
        const char *path;    // below the program folder
        const char *shipped; // below the source, or nullptr
        Change change;
    };
    const Row rows[] = {
        {"a waveform set edited in the waveform tool, its shipped one updated", "wave/XP600/PW.bat",
         "data/wave/XP600/PW.bat", Change::Edit},
        {"ink curves edited in the curve dialog", "RIP/Config/CurveData.bin", nullptr, Change::Edit},
        {"a colour profile replaced by the site", "RIP/ICC Profile/RGB/srgb.icc", nullptr, Change::Edit},
        {"the parameter file edited by an engineer", "SoftConfig/trelvo_default.xml", nullptr, Change::Edit},
        {"a settings file the folder lost", "System/Config.ini", nullptr, Change::Delete},
        {"a test chart deleted from the folder", "TestFile/HeadLeftTab.prn", nullptr, Change::Delete},
        {"the font configuration", "fonts/fonts.conf", "data/fonts/fonts.conf", Change::UpdateShipped},
        {"the language list", "System/Language-20230829.xml", "data/System/Language-20230829.xml",
         Change::UpdateShipped},
    };
    const auto inFolder = [&](const Row &row) { return programDir + "/" + row.path; };
    const auto inSource = [&](const Row &row) { return sourceDir + "/" + row.shipped; };
    const auto written = [](const Row &row) { return std::string("written: ") + row.what + std::string(1, '\0'); };

    std::set<std::string> changed{"System/DeviceConfig.ini"};
    std::map<std::string, fs::file_time_type> datedBack;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        ASSERT_EQ(built.count(row.path), 1u) << "staged by the first build";
        changed.insert(row.path);
        switch (row.change) {
        case Change::Edit:
            ASSERT_TRUE(writeFile(inFolder(row), written(row)));
            if (row.shipped) {
                ASSERT_TRUE(writeFile(inSource(row), readFile(inSource(row)) + "updated\n"));
            }
            dateBack(inFolder(row));
            break;
        case Change::Delete:
            ASSERT_TRUE(fs::remove(inFolder(row)));
            break;
        case Change::UpdateShipped:
            ASSERT_TRUE(writeFile(inSource(row), readFile(inSource(row))));
            datedBack[row.path] = dateBack(inFolder(row));
            break;
        }
    }

    ASSERT_EQ(build(), 0);

    EXPECT_EQ(readFile(deviceConfig), deviceConfigWritten) << "the language and the access pair";
    std::map<std::string, Staged> now = folder();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        switch (row.change) {
        case Change::Edit:
            EXPECT_TRUE(now[row.path].bytes == written(row)) << "replaced by the build";
            break;
        case Change::Delete:
            EXPECT_TRUE(now[row.path].bytes == built.at(row.path).bytes) << "not put back as the first build made it";
            break;
        case Change::UpdateShipped:
            EXPECT_TRUE(now[row.path].time == datedBack[row.path]) << "rewritten though the shipped file is the same";
            break;
        }
    }
    // Every other file, such as the test charts beside the deleted one, is
    // left as it was.
    for (const auto &[path, before] : built) {
        if (changed.count(path))
            continue;
        SCOPED_TRACE(path);
        EXPECT_TRUE(now.count(path) && now[path].time == before.time)
            << "written again or removed by a build that had nothing to do with it";
    }

    // An update changes the shipped files the program owns: one written
    // now, and one that keeps its files' older times, as a release unpacked
    // with tar or copied with rsync -t or cp -p does.
    struct Update
    {
        const char *what;
        bool keepsOlderTimes;
    };
    for (const Update update : {Update{"an update written now", false},
                                Update{"an update that keeps older times", true}}) {
        SCOPED_TRACE(update.what);
        for (const Row &row : rows) {
            if (row.change == Change::UpdateShipped) {
                ASSERT_TRUE(writeFile(inSource(row), readFile(inSource(row)) + "<!-- updated -->\n"));
                dateBack(update.keepsOlderTimes ? inSource(row) : inFolder(row));
            }
        }

        ASSERT_EQ(build(), 0);

        now = folder();
        for (const Row &row : rows) {
            SCOPED_TRACE(row.what);
            if (row.change == Change::UpdateShipped) {
                EXPECT_TRUE(now[row.path].bytes == readFile(inSource(row))) << "the update did not reach the folder";
            } else if (row.change == Change::Edit) {
                EXPECT_TRUE(now[row.path].bytes == written(row)) << "replaced by the build";
            }
        }
    }

    // With the folder as the build made it, a build changes nothing in it.
    const std::map<std::string, Staged> settled = folder();
    ASSERT_EQ(build(), 0);
    now = folder();
    for (const auto &[path, before] : settled) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(now.count(path) && now[path].time == before.time) << "written again by a build with nothing to do";
    }

    // Cleaning the build takes what it staged and generated, never what
    // people wrote; the next build stages the rest again.
    if (std::string(TRELVO_CMAKE_GENERATOR) == "Ninja") {
        ASSERT_EQ(run({"ninja", "-C", buildDir, "-t", "clean", "stage_data", "stage_default_config"}), 0);
        EXPECT_FALSE(fs::exists(programDir + "/fonts/fonts.conf")) << "staged by the build, cleaned with it";
        for (const Row &row : rows) {
            if (row.change == Change::Edit) {
                EXPECT_TRUE(readFile(inFolder(row)) == written(row)) << row.what << ": removed by the clean";
            }
        }
        EXPECT_EQ(readFile(deviceConfig), deviceConfigWritten) << "the language and the access pair";
        ASSERT_EQ(build(), 0);
        EXPECT_EQ(readFile(programDir + "/fonts/fonts.conf"), readFile(sourceDir + "/data/fonts/fonts.conf"));
    }
}

// The build declares the CMake it needs: no older one that the declaration
// lets configure fails half way through the build (the staging steps copy
// with file(COPY_FILE), which CMake 3.21 brought). Each row: a command or
// option the build files may use and the CMake version that brought it,
// as CMake's documentation notes it ("New in version").
TEST(BuildFilesTest, DeclareTheCMakeTheyNeed)
{
    const struct
    {
        const char *what;
        const char *pattern;
        int major, minor;
    } features[] = {
        {"$<LIST:...>", R"(\$<LIST:)", 3, 27},
        {"cmake -E copy_directory_if_different", R"(-E\s+copy_directory_if_different\b)", 3, 26},
        {"block()", R"(\bblock\s*\()", 3, 25},
        {"$<PATH:...>", R"(\$<PATH:)", 3, 24},
        {"$<LINK_LIBRARY:...>", R"(\$<LINK_LIBRARY:)", 3, 24},
        {"COMPILE_WARNING_AS_ERROR", R"(\bCOMPILE_WARNING_AS_ERROR\b)", 3, 24},
        {"target_sources(FILE_SET)", R"(\bFILE_SET\b)", 3, 23},
        {"file(COPY_FILE)", R"(\bfile\s*\(\s*COPY_FILE\b)", 3, 21},
        {"$<TARGET_RUNTIME_DLLS:...>", R"(\$<TARGET_RUNTIME_DLLS:)", 3, 21},
        {"cmake_path()", R"(\bcmake_path\s*\()", 3, 20},
        {"file(REAL_PATH)", R"(\bfile\s*\(\s*REAL_PATH\b)", 3, 19},
        {"string(JSON)", R"(\bstring\s*\(\s*JSON\b)", 3, 19},
        {"execute_process(COMMAND_ERROR_IS_FATAL)", R"(\bCOMMAND_ERROR_IS_FATAL\b)", 3, 19},
        {"find_program/find_library/find_path/find_file(REQUIRED)",
         R"(\bfind_(program|library|path|file)\s*\([^)]*\bREQUIRED\b)", 3, 18},
        {"file(ARCHIVE_CREATE/ARCHIVE_EXTRACT)", R"(\bfile\s*\(\s*ARCHIVE_)", 3, 18},
        {"file(CONFIGURE)", R"(\bfile\s*\(\s*CONFIGURE\b)", 3, 18},
        {"cmake_language()", R"(\bcmake_language\s*\()", 3, 18},
        {"UNITY_BUILD_MODE", R"(\bUNITY_BUILD_MODE\b)", 3, 18},
        {"foreach(IN ZIP_LISTS)", R"(\bZIP_LISTS\b)", 3, 17},
        {"cmake -E rm", R"(-E\s+rm\b)", 3, 17},
        {"unity builds", R"(\bUNITY_BUILD\b|\bCMAKE_UNITY_BUILD\b|\bSKIP_UNITY_BUILD_INCLUSION\b)", 3, 16},
        {"list(POP_FRONT/POP_BACK/PREPEND)", R"(\blist\s*\(\s*(POP_FRONT|POP_BACK|PREPEND)\b)", 3, 15},
    };
    const std::string top = readFile(std::string(TRELVO_SOURCE_ROOT) + "/CMakeLists.txt");
    std::smatch declaration;
    ASSERT_TRUE(std::regex_search(top, declaration,
                                  std::regex(R"(cmake_minimum_required\s*\(\s*VERSION\s+(\d+)\.(\d+))")));
    const std::pair<int, int> declared{std::stoi(declaration[1]), std::stoi(declaration[2])};
    int files = 0;
    for (auto it = fs::recursive_directory_iterator(TRELVO_SOURCE_ROOT); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name.front() == '.')) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || (name != "CMakeLists.txt" && it->path().extension() != ".cmake"))
            continue;
        ++files;
        const std::string text = readFile(it->path().string());
        for (const auto &f : features) {
            if (std::regex_search(text, std::regex(f.pattern))) {
                EXPECT_GE(declared, std::make_pair(f.major, f.minor))
                    << it->path().string() << " uses " << f.what << ", new in CMake " << f.major << "." << f.minor;
            }
        }
    }
    EXPECT_GT(files, 20);
}

} // namespace

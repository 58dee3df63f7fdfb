// A parameter file switch taken on the engineering page's "Import config"
// over the simulated board, its process killed (SIGKILL) at each step of the
// switch, then the program itself started again from its folder: each start
// leaves one whole configuration, the one before or the one switched to,
// with the name, the file, the record and the board's copy agreeing, and
// says which.
#include "AppCenterConfig.h"
#include "AppStartup.h"
#include "AppUiConfig.h"
#include "CPrintParam.h"
#include "EngineerSetWidget.h"
#include "ParamSwitchNote.h"
#include "ProgramFolder.h"
#include "RecordText.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Step = ParamSwitchNote::Step;

struct Cut
{
    const char *what;
    Step killedAt;
    bool switched; // the start finds the switch made (or finishes it)
    const char *said; // the start's line, "" for none
};

// "Local" and "Soft", each with another file and with one of the
// configuration's own name.
struct Road
{
    const char *what;
    int mode;
    const char *imported; // the file's name; "mine.xml" is the configuration
};
const Road kRoads[] = {
    {"Local_another_file", 1, "B.xml"},
    {"Local_own_name", 1, "mine.xml"},
    {"Soft_another_file", 3, "B.xml"},
    {"Soft_own_name", 3, "mine.xml"},
};

const char kUndone[] = "information: A parameter file switch to %1 cut short was undone: the configuration is "
                       "mine.xml again.";
const char kFinished[] = "information: A parameter file switch cut short was finished: the configuration is %1.";

const Cut kCuts[] = {
    {"killed with the file staged", Step::Staged, false, ""},
    {"killed with the file checked", Step::Checked, false, ""},
    {"killed once noted", Step::Noted, false, kUndone},
    {"killed with record and board applied", Step::Applied, true, kFinished},
    {"killed with the file placed", Step::Placed, true, kFinished},
    {"killed with the file named", Step::Named, true, kFinished},
    {"killed once the note is removed", Step::Ended, true, ""},
};

struct Margins
{
    double x = 0, y = 0;
    QString name;
    bool operator==(const Margins &o) const { return x == o.x && y == o.y && name == o.name; }
};
void PrintTo(const Margins &m, std::ostream *os)
{
    *os << m.name.toStdString() << ' ' << m.x << '/' << m.y;
}
Margins of(const TL_PRINTER_CONFIG &c)
{
    return {c.stCommonConfig.stMarginConfig.fX1Margin, c.stCommonConfig.stMarginConfig.fY1Margin,
            RecordText::read(c.stUiConfig.szName)};
}

class ParamSwitchCut : public ::testing::TestWithParam<Road>
{
protected:
    static void SetUpTestSuite() { initFoundationResources(); }
};

std::string roadName(const ::testing::TestParamInfo<Road> &info)
{
    return info.param.what;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Roads, ParamSwitchCut, ::testing::ValuesIn(kRoads), roadName);

TEST_P(ParamSwitchCut, EachStartLeavesOneWholeConfigurationAndSaysWhich)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child must see this test's folder and board
    const Road &road = GetParam();
    const QString imported = QString::fromLatin1(road.imported);
    const bool ownName = imported == "mine.xml";
    for (const Cut &cut : kCuts) {
        if (ownName && (cut.killedAt == Step::Staged || cut.killedAt == Step::Checked || cut.killedAt == Step::Ended))
            continue;
        SCOPED_TRACE(cut.what);
        ProgramFolder folder;
        const QString app = QDir::cleanPath(QString::fromStdString(folder.path("")));
        const auto at = [&app](const QString &relative) { return app + '/' + relative; };
        const auto read = [&at](const QString &relative) {
            return QByteArray::fromStdString(trelvo::test::readFile(at(relative).toStdString()));
        };
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(at("config")));
        ASSERT_EQ(tlsimSetStateDir(folder.path("BoardSim").c_str()), 0);
        tlsimSetProgramDir(app.toStdString().c_str());
        tlsimSetTimeScale(0);
        AppCenterConfig center(app);
        AppCenterEnvConfig::instance()->setConfig(&center);
        auto *ui = new AppUiConfig(app); // the holder owns it
        AppUiEnvConfig::instance()->setConfig(ui);
        center.setLanguage("en");
        ui->setTranslationFile("English");
        TLHANDLE h = 0;
        ASSERT_EQ(tlOpenAll(&h, 2000, 0), 0);
        tlsimAdvanceTime(2000);

        // "mine.xml" is the configuration (X/Y margins 7/3.5): its file,
        // the record and the board's copy. The file to import lies outside.
        TL_PRINTER_CONFIG cfg;
        std::memset(&cfg, 0, sizeof cfg);
        ASSERT_EQ(tlReadCfgPara(0, &cfg), 0);
        std::memset(cfg.stCommonConfig.sWaveCfgPathName, 0, sizeof cfg.stCommonConfig.sWaveCfgPathName);
        std::memset(cfg.stCommonConfig.sCleanCfgPathName, 0, sizeof cfg.stCommonConfig.sCleanCfgPathName);
        const auto paramFile = [&cfg](const QString &path, const char *name, double x, double y) {
            TL_PRINTER_CONFIG file = cfg;
            RecordText::write(file.stUiConfig.szName, QString::fromLatin1(name));
            file.stCommonConfig.stMarginConfig.fX1Margin = x;
            file.stCommonConfig.stMarginConfig.fY1Margin = y;
            QDir().mkpath(QFileInfo(path).absolutePath());
            ASSERT_TRUE(CPrintParam().saveConfigFile(QFile::encodeName(path).constData(), file));
        };
        paramFile(at("SoftConfig/mine.xml"), "mine.xml", 7, 3.5);
        const Margins after = ownName ? Margins{55, 5, "mine.xml"} : Margins{42, 9, "B.xml"};
        paramFile(at("outside/" + imported), road.imported, after.x, after.y);
        const Margins before{7, 3.5, "mine.xml"};
        ASSERT_TRUE(CPrintParam().loadConfigFile(QFile::encodeName(at("SoftConfig/mine.xml")).constData(), cfg));
        ASSERT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0);
        ASSERT_EQ(tlBackupCfgPara(h, nullptr), 0);
        ASSERT_TRUE(center.setPath("mine.xml"));
        ASSERT_TRUE(center.setLoadConfigSel(road.mode));
        const QByteArray mine = read("SoftConfig/mine.xml");
        TL_PRINTER_CONFIG boardBefore;
        ASSERT_EQ(tlsimReadStoredConfig(nullptr, &boardBefore), 0);

        // The engineer imports it; the process is killed at the step.
        ParamSwitchNote::setStepHook([&cut](Step step) {
            if (step == cut.killedAt)
                std::raise(SIGKILL);
        });
        EXPECT_EXIT(
            {
                EngineerSetWidget page;
                page.setDeviceSleep([](int ms) { tlsimAdvanceTime(ms); });
                EngineerFileDialogs dialogs;
                dialogs.openFile = [&](QWidget *, const QString &, const QString &, const QString &) {
                    return at("outside/" + imported);
                };
                page.setFileDialogs(dialogs);
                // "Are you sure to import and overwrite parameters?": OK.
                QTimer::singleShot(0, [] { TLEvent::post(tlevent::CloseBox{true}); });
                page.findChild<QPushButton *>("btn_inportConfig")->click();
                std::_Exit(0); // not killed: the step never came
            },
            ::testing::KilledBySignal(SIGKILL), "");
        ParamSwitchNote::setStepHook({});
        tlCloseAll();
        AppCenterEnvConfig::instance()->setConfig(nullptr);
        const bool noted = cut.killedAt != Step::Staged && cut.killedAt != Step::Checked && cut.killedAt != Step::Ended;
        ASSERT_EQ(QFile::exists(ParamSwitchNote::path(app)), noted);

        // The program started again, connected to the board, ended.
        auto program = folder.start();
        ASSERT_TRUE(folder.waitForTrace("board id:", 1, 60000)) << folder.trace().toStdString();
        ProgramFolder::stop(*program);
        const QString said = QString::fromUtf8(program->readAllStandardError());
        const QString line = QString::fromLatin1(cut.said).arg(imported);
        if (*cut.said) {
            EXPECT_TRUE(said.contains(line)) << said.toStdString();
        } else {
            EXPECT_FALSE(said.contains("cut short")) << said.toStdString();
        }

        // One whole configuration: the name, the file, the record and the board's copy.
        const Margins whole = cut.switched ? after : before;
        AppCenterConfig started(app);
        EXPECT_EQ(started.path(), whole.name);
        EXPECT_EQ(started.loadConfigSel(), road.mode);
        auto file = std::make_unique<TL_PRINTER_CONFIG>();
        ASSERT_TRUE(CPrintParam().loadConfigFile(QFile::encodeName(at("SoftConfig/" + whole.name)).constData(), *file));
        EXPECT_EQ(of(*file), whole);
        if (!cut.switched) {
            EXPECT_EQ(read("SoftConfig/mine.xml"), mine);
        }
        auto record = std::make_unique<TL_PRINTER_CONFIG>();
        ASSERT_EQ(tlReadCfgPara(0, record.get()), 0);
        EXPECT_EQ(of(*record), whole);
        auto board = std::make_unique<TL_PRINTER_CONFIG>();
        ASSERT_EQ(tlsimReadStoredConfig(nullptr, board.get()), 0);
        // "Soft" keeps no copy on the board: it stays as it was.
        if (road.mode == 3) {
            EXPECT_EQ(std::memcmp(board.get(), &boardBefore, sizeof boardBefore), 0);
        } else {
            EXPECT_EQ(of(*board), whole);
        }
        EXPECT_FALSE(QFile::exists(ParamSwitchNote::path(app)));
        EXPECT_EQ(QDir(at("SoftConfig")).entryList({"*.trelvo-staged.*"}, QDir::Files), QStringList());
        tlsimReset();
    }
}

// The image hot folder of the program run as a process of its own, from a
// program folder of its own: a picture whose RIP the program does not
// survive. Its RIP engine holds every job half done (its partial PRN
// written), so that the test ends the program while a RIP runs; read back:
// the partial files the RIPs write, the journal and the log.
#include "ProgramFolder.h"
#include "QStringPrinter.h"
#include "QtGbk.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <csignal>
#include <cstring>

#include <sys/types.h>

namespace {

// The journal's lines, "state name" each, the marks of the attempts kept.
QStringList journalLines(const ProgramFolder &folder)
{
    QStringList lines;
    const QString text =
        QString::fromStdString(trelvo::test::readFile(folder.path("TrelvoPrinter/HotFolderImageJobs.txt")));
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
        const QString stamp = line.section('\t', 1, 1);
        const int died = stamp.indexOf(" died:");
        lines << line.section('\t', 0, 0) + (died >= 0 ? stamp.mid(died) : QString()) + " "
                     + QFileInfo(line.section('\t', 2)).fileName();
    }
    return lines;
}

// The picture written whole under its name, as a program hands one over.
bool dropPicture(const QString &path)
{
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QString temp = QFileInfo(path).absolutePath() + "/.part-" + QFileInfo(path).fileName();
    return picture.save(temp, "BMP") && std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(path).constData()) == 0;
}

} // namespace

// Each start takes the picture the last run did not see through; a RIP the
// program died in (SIGKILL) counts against the picture, and a picture the
// program died on twice is set aside, said, and not ripped again while the
// program lives on and rips the next picture. An orderly end (SIGTERM)
// while a RIP runs is no death: the picture is taken at every next start.
TEST(HotFolderProcess, APictureTheProgramDiedOnTwiceIsSetAside)
{
    const struct
    {
        const char *what;
        int signal;            // how the program ends while the RIP runs
        QStringList afterEach; // the journal after each of the two ends
        bool setAside;         // the third start sets the picture aside
    } rows[] = {
        {"killed in each RIP", SIGKILL, {"ripping died:1 pic.bmp", "ripping died:2 pic.bmp"}, true},
        {"ended in order in each RIP", SIGTERM, {"ripping pic.bmp", "ripping pic.bmp"}, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        ProgramFolder folder;
        const QString pictures = QString::fromStdString(folder.path("pictures"));
        ASSERT_TRUE(QDir().mkpath(pictures));
        // The board's record: the image hot folder on, at that folder.
        ASSERT_EQ(tlsimSetStateDir(folder.path("BoardSim").c_str()), 0);
        TL_PRINTER_CONFIG cfg;
        std::memset(&cfg, 0, sizeof cfg);
        ASSERT_EQ(tlReadCfgPara(0, &cfg), 0);
        cfg.stFunctionConfig.stAutoPrint.nAutoRipMode = 1;
        trelvo::text::toGbkField(cfg.stFunctionConfig.stAutoPrint.cAutoRipInFilePath, pictures);
        ASSERT_EQ(tlSaveCfgPara(0, &cfg, 0, true), 0);
        // The engine that holds its job.
        const QString engine = QString::fromStdString(folder.path("RIP/Rip.so"));
        QFile::remove(engine);
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/fake_engine_hold.so", engine));
        const QString picture = pictures + "/pic.bmp";
        const QString partial = pictures + "/pic.prn.part";

        // The first start: the picture comes while the program runs.
        auto program = folder.start();
        ASSERT_TRUE(folder.waitForTrace("Hot folder image watched: " + pictures, 1, 30000))
            << folder.trace().toStdString();
        ASSERT_TRUE(dropPicture(picture));
        for (const QString &left : row.afterEach) {
            ASSERT_TRUE(trelvo::test::waitUntil([&] { return QFileInfo::exists(partial); }, std::chrono::seconds(30)))
                << folder.trace().toStdString();
            ASSERT_EQ(::kill(pid_t(program->processId()), row.signal), 0);
            ASSERT_TRUE(program->waitForFinished(30000));
            EXPECT_EQ(journalLines(folder), QStringList{left});
            // The next start, the last RIP's partial file gone.
            QFile::remove(partial);
            program = folder.start();
        }
        // The third start.
        ASSERT_TRUE(folder.waitForTrace("********Program started********", 3, 30000));
        if (row.setAside) {
            ASSERT_TRUE(folder.waitForTrace("Hot folder job the program died in twice, set aside: " + picture, 1, 30000));
            EXPECT_EQ(journalLines(folder), QStringList{"refused pic.bmp"});
            // The program lives on and rips the next picture, not that one.
            ASSERT_TRUE(dropPicture(pictures + "/next.bmp"));
            ASSERT_TRUE(trelvo::test::waitUntil([&] { return QFileInfo::exists(pictures + "/next.prn.part"); },
                                                std::chrono::seconds(30)));
            EXPECT_FALSE(QFileInfo::exists(partial));
        } else {
            ASSERT_TRUE(trelvo::test::waitUntil([&] { return QFileInfo::exists(partial); }, std::chrono::seconds(30)));
            EXPECT_FALSE(folder.trace().contains("set aside"));
        }
        EXPECT_EQ(program->state(), QProcess::Running);
        // The held RIPs let go; the program ends.
        for (const char *go : {"/pic.prn.go", "/next.prn.go"})
            ASSERT_TRUE(trelvo::test::writeFile((pictures + go).toStdString(), ""));
        ProgramFolder::stop(*program);
    }
}

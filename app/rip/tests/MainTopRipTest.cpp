// The MainTop engine manager: head families, mode lists, replies, and jobs
// through the engine stand-in.
#include "AppUiConfig.h"
#include "MainTopRipManager.h"
#include "PreviewPictures.h"
#include "QtGbk.h"
#include "ReadChange.h"
#include "RipTestImages.h"
#include "RipWindowFixture.h"

#include <QJsonObject>
#include <QSignalSpy>

namespace {

// Offers two ways to fill the program's MT folder: a link to the build's engine folder, or mode
// lists written by the test.
class MainTopRipTest : public RipWindowFixture
{
protected:
    void linkEngineFolder() { QFile::link(QString::fromStdString(trelvo::test::binDir()) + "/MT", app + "/MT"); }
    QStringList messages(QSignalSpy &spy)
    {
        QStringList m;
        for (const QList<QVariant> &args : spy)
            m << args.at(0).toString();
        return m;
    }
    // Not for use after linkEngineFolder: MT would then be the link, and the list would land in
    // the build's own folder.
    void writeModes(const QString &family, const QByteArray &json)
    {
        QDir(app).mkpath("MT/bin");
        trelvo::test::writeFile((app + "/MT/bin/" + family).toStdString(), json.toStdString());
    }
};

} // namespace

// A reply needs a name before the colon, or the code is -1. A value that starts with digits gives
// that number, so 12ab is 12. One that starts with letters gives -2 and hands back the letters, so
// abc7 leaves abc.
TEST(MainTopReply, CodesAndTextsOfReplies)
{
    struct Row
    {
        const char *reply;
        int code;
        const char *text;
    } rows[] = {
        {"result:0", 0, "RIP successful"},
        {"ret:12ab", 12, "Failed to create output object"},
        {"ret:ab", -2, "ab"},
        {"5", -1, ""},
        {":5", -1, ""},
        {"x:abc7", -2, "abc"},
        {"code:20", 20, "Color module failed. The ICC required may not be found"},
        {"code:99", 99, "error"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.reply);
        QString raw;
        const int code = MainTopRipManager::replyCode(row.reply, &raw);
        EXPECT_EQ(code, row.code);
        if (code >= 0) {
            // Codes from 0 up are checked by their text and -2 by the raw letters; for -1 the text
            // column is not compared.
            EXPECT_EQ(MainTopRipManager::resultText(code), row.text);
        } else if (code == -2) {
            EXPECT_EQ(raw, row.text);
        }
    }
}

TEST_F(MainTopRipTest, HeadFamiliesAndTheirModeLists)
{
    // The list is written in GBK, so the Chinese paper name below comes out right only if the
    // loader decodes it as such.
    writeModes("qv3200.txt", trelvo::text::toGbkBytes(QString::fromUtf8(
        R"({"modes":[{"id":0,"dpi":"600","ink":"CMYK","paper":"PP"},{"id":1,"dpi":"600","ink":"CMYKW","paper":"PP"},)"
        R"({"id":2,"dpi":"1200","ink":"CMYK","paper":"相纸"}]})")));
    writeModes("qvg5i.txt", "{ not json");
    MainTopRipManager m(app, nullptr);
    struct Row
    {
        int headType;
        const char *name, *prs;
    } rows[] = {{257, "XP600", "qvxp6.prs"}, {266, "XP600", "qvxp6.prs"}, {513, "G5I", "qvg5i.prs"},
                {260, "I3200", "qv3200.prs"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.headType);
        m.setHeadType(row.headType);
        EXPECT_EQ(m.headName(), row.name);
        EXPECT_EQ(m.prsPath(), QFileInfo(app).absoluteFilePath() + "/MT/bin/" + row.prs);
    }
    // Each value appears once, in the order first met: modes 0 and 1 share 600, so three modes
    // give two resolutions.
    EXPECT_EQ(m.dpiList(), (QStringList{"600", "1200"}));
    EXPECT_EQ(m.inkList(), (QStringList{"CMYK", "CMYKW"}));
    EXPECT_EQ(m.paperList(), (QStringList{"PP", QString::fromUtf8("相纸")}));
    EXPECT_EQ(m.modeDpi(2), "1200");
    EXPECT_EQ(m.modePaper(2), QString::fromUtf8("相纸"));
    // Ids run from 0 to 2 here; an unknown one gives an empty text.
    EXPECT_EQ(m.modeInk(3), "");
    int id = -1;
    EXPECT_TRUE(m.findModeId("600", "CMYKW", "PP", &id));
    EXPECT_EQ(id, 1);
    // The match is case-sensitive.
    EXPECT_FALSE(m.findModeId("600", "cmykw", "PP", &id));
    // A list that does not parse keeps the earlier one.
    const int mark = LogCapture::instance().mark();
    m.setHeadType(513);
    EXPECT_TRUE(LogCapture::instance().since(mark).contains("Data parse failed!"));
    EXPECT_EQ(m.dpiList(), (QStringList{"600", "1200"}));
}

// Covers three refusals: no engine, no picture and no PRS file. Each refused start returns false
// and sends one message.
TEST_F(MainTopRipTest, StartsThatCannotRunSaySoOnce)
{
    MainTopRipManager m(app, nullptr);
    QSignalSpy said(&m, &MainTopRipManager::sigMainTopRipMessage);
    m.setHeadType(260);
    m.setImagePath(app + "/none.png");
    // The picture is missing as well, but the engine is checked first, so only its error is
    // reported.
    EXPECT_FALSE(m.SetMainTopRipStart());
    linkEngineFolder(); // too late: the engine is looked for once
    EXPECT_FALSE(m.SetMainTopRipStart());
    EXPECT_EQ(messages(said), (QStringList{"RIP state error!", "RIP state error!"}));

    // A new manager, because the first one keeps its failed search; this one is created with the
    // link in place.
    MainTopRipManager fresh(app, nullptr);
    QSignalSpy freshSaid(&fresh, &MainTopRipManager::sigMainTopRipMessage);
    // A marker value: the configuration is shared by the whole process, and a refused start must
    // not change the mode stored there.
    AppUiEnvConfig::instance()->config()->setMtMode(7);
    fresh.setHeadType(260);
    fresh.setImagePath(app + "/none.png");
    EXPECT_FALSE(fresh.SetMainTopRipStart());
    EXPECT_EQ(AppUiEnvConfig::instance()->config()->mtMode(), 7);
    const QString png = app + "/p.png";
    riptest::writeSolidImage(png.toStdString(), 20, 20, 255, 0, 0);
    fresh.setImagePath(png);
    fresh.setHeadType(1); // I3200 again, but its PRS gone
    // Removes the link itself, not the build's folder behind it. The empty MT/bin made next has no
    // PRS file, while the engine this manager already found stays usable, so the error is about
    // the PRS.
    QFile::remove(app + "/MT"); // the link
    QDir(app).mkpath("MT/bin");
    EXPECT_FALSE(fresh.SetMainTopRipStart());
    EXPECT_EQ(messages(freshSaid), (QStringList{"Input path error!", "Prs path error!"}));
}

TEST_F(MainTopRipTest, JobsRunThroughTheEngineAndReportTheResult)
{
    linkEngineFolder();
    MainTopRipManager m(app, nullptr);
    QSignalSpy said(&m, &MainTopRipManager::sigMainTopRipMessage);
    m.setHeadType(257);
    ASSERT_FALSE(m.dpiList().isEmpty());
    const QString png = app + "/p.png";
    riptest::writeSolidImage(png.toStdString(), 20, 20, 255, 0, 0);
    m.setImagePath(png);
    m.setOutputPath(app + "/p.prn");
    m.setDpi(m.modeDpi(1));
    m.setInk(m.modeInk(1));
    m.setPaper(m.modePaper(1));
    int id = -1;
    // The id is looked up rather than taken as 1, since two modes of the list could share the same
    // three texts.
    ASSERT_TRUE(m.findModeId(m.modeDpi(1), m.modeInk(1), m.modePaper(1), &id));
    ASSERT_TRUE(m.SetMainTopRipStart());
    // The start only launches the job; the PRN file and the final message are there once the wait
    // is over.
    m.waitForJobs();
    QCoreApplication::processEvents();
    EXPECT_EQ(messages(said), (QStringList{"RIP is working", "RIP successful"}));
    EXPECT_EQ(AppUiEnvConfig::instance()->config()->mtMode(), id);
    const riptest::PrnContent prn = riptest::readPrn((app + "/p.prn").toStdString());
    EXPECT_TRUE(prn.ok);

    // An unknown mode still rips, with mode 0; a PDF is no format of the engine.
    said.clear();
    m.setDpi("123");
    const QString pdf = app + "/d.pdf";
    riptest::writePdf(pdf.toStdString(), 18, 0, 1, 0, 0);
    m.setImagePath(pdf);
    // The start accepts the PDF because the file exists; the refusal comes later, as the job's
    // result.
    ASSERT_TRUE(m.SetMainTopRipStart());
    m.waitForJobs();
    EXPECT_EQ(AppUiEnvConfig::instance()->config()->mtMode(), 0);
    EXPECT_EQ(messages(said), (QStringList{"RIP is working", "Unsupported input file format"}));
    // The request takes its mode from the argument, so 3 appears although the resolution set above
    // matches no mode.
    const QJsonObject job = QJsonDocument::fromJson(m.request(3)).object();
    EXPECT_EQ(job.value("modeId").toInt(), 3);
    EXPECT_EQ(job.value("doc").toObject().value("name").toString(), pdf);
    EXPECT_EQ(job.value("output").toObject().value("mode").toInt(), 438);
}

// A picture whose file is cut short, written over with a small picture (as
// cp writes over it) or zeroed in place while the MainTop engine reads it
// ends that job as one whose picture cannot be read, with no print file;
// the picture put back is ripped.
TEST_F(MainTopRipTest, APictureChangedWhileTheEngineReadsItEndsThatJobOnly)
{
    linkEngineFolder();
    // One manager serves every round, which shows that a failed job does not spoil the ones after
    // it.
    MainTopRipManager m(app, nullptr);
    QSignalSpy said(&m, &MainTopRipManager::sigMainTopRipMessage);
    m.setHeadType(257);
    m.setDpi(m.modeDpi(1));
    m.setInk(m.modeInk(1));
    m.setPaper(m.modePaper(1));
    const QString original = app + "/original.tif";
    ASSERT_TRUE(previewtest::writeStripedCmykTiff(original));
    const QByteArray small = previewtest::quadrantTiffBytes(app + "/small.tif", 60, 40);
    ASSERT_FALSE(small.isEmpty());
    for (const ReadChange::Named &change : ReadChange::kEveryWay) {
        SCOPED_TRACE(change.name);
        // Each way of changing the picture gets its own files, so no print file of an earlier
        // round can be mistaken for this one's.
        const QString base = app + "/" + QString(change.name).remove(' ');
        const QString path = base + ".tif", prn = base + ".prn";
        ASSERT_TRUE(QFile::copy(original, path));
        ASSERT_TRUE(ReadChange::makeOlder(path));
        m.setImagePath(path);
        m.setOutputPath(prn);
        said.clear();
        {
            // Lives only in this block, so it is gone before the picture is put back.
            const ReadChange changed(path, 1000, change.how, small);
            ASSERT_TRUE(m.SetMainTopRipStart());
            m.waitForJobs();
            // Proves that the picture did change during the job; without this, the expected error
            // could have another cause.
            EXPECT_TRUE(changed.happened());
            EXPECT_GT(changed.mappingsBefore(), 0);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(messages(said), (QStringList{"RIP is working", "Image data reading error"}));
        EXPECT_FALSE(QFileInfo::exists(prn));
        // The partial name has to be gone too, not just the final one.
        EXPECT_FALSE(QFileInfo::exists(prn + ".part"));
        // Put back, it is ripped.
        ASSERT_TRUE(QFile::remove(path));
        // QFile::copy does not overwrite, so the changed picture had to be removed first.
        ASSERT_TRUE(QFile::copy(original, path));
        said.clear();
        ASSERT_TRUE(m.SetMainTopRipStart());
        m.waitForJobs();
        QCoreApplication::processEvents();
        EXPECT_EQ(messages(said), (QStringList{"RIP is working", "RIP successful"}));
        EXPECT_TRUE(riptest::readPrn(prn.toStdString()).ok);
    }
}

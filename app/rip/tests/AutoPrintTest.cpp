// "Auto Print": a mode-1 job's PRN goes from the engine stand-in through the
// client library to the program's UDP and TCP servers, and arrives at the
// window's road that makes a print file a task.
#include "TrelvoPrinterSim.h"
#include "FakeRemoteWindow.h"
#include "RipDlg.h"
#include "RipTcpServer.h"
#include "RipTestImages.h"
#include "RipWindowFixture.h"
#include "UdpServerWorker.h"

#include <QSignalSpy>

namespace {

class AutoPrintTest : public RipWindowFixture
{
protected:
    void SetUp() override
    {
        RipWindowFixture::SetUp();
        // The raster server takes streams only while a printer is connected.
        ASSERT_EQ(tlsimSetStateDir((app + "/BoardSim").toUtf8().constData()), 0);
        tlsimSetProgramDir(app.toUtf8().constData());
        tlsimSetTimeScale(0);
        ASSERT_EQ(tlOpenAll(&handle, 2000, 0), 0);
        tlsimAdvanceTime(2000);
        tcp.setDevice(handle);
        window.device = handle;
        linkEngine();
        QFile::link(QString::fromStdString(trelvo::test::binDir()) + "/libTrelvoLink.so", app + "/libTrelvoLink.so");
        window.taskCount = 1; // a task waits: the stream is kept whole as a file
        udp.setPort(0);
        udp.start();
        tcp.setPort(0);
        tcp.setAppDir(app);
        tcp.start();
        ASSERT_NE(udp.boundPort(), 0);
        ASSERT_NE(tcp.port(), 0);
        trelvo::test::writeFile((app + "/System/UiConfig.ini").toStdString(),
                                QString("[config]\nUdpSverPort=%1\nRipTcpSverPort=%2\nUdpSverBindAddress=127.0.0.1\n")
                                    .arg(udp.boundPort())
                                    .arg(tcp.port())
                                    .toStdString());
        store->setSchem(false);
    }

    void TearDown() override { tlCloseAll(); }

    TLHANDLE handle = 0;
    FakeRemoteWindow window;
    UdpServerWorker udp{&window};
    RipTcpServer tcp{&window};
};

} // namespace

TEST_F(AutoPrintTest, AModeOneJobArrivesAtTheRasterServerAndBecomesAFileToAdd)
{
    const QString png = app + "/auto.png";
    ASSERT_TRUE(riptest::writeSolidImage(png.toStdString(), 60, 40, 255, 0, 255));
    RipDlg dialog(app, store.get(), nullptr, messenger());
    dialog.setIntervals(5, 5, 20, 40);
    QSignalSpy finished(&dialog, &RipDlg::sigRipTaskFinished);
    ASSERT_TRUE(dialog.RipFileFun(png, app + "/auto.prn", 1, 0, 0, 0));
    ASSERT_TRUE(trelvo::test::waitUntil([&] {
        QCoreApplication::processEvents();
        return window.count("RipAddPrintFile") == 1;
    }));
    ASSERT_TRUE(trelvo::test::waitUntil([&] {
        QCoreApplication::processEvents();
        return finished.count() == 1;
    }));
    EXPECT_TRUE(finished.at(0).at(0).toBool());
    EXPECT_EQ(finished.at(0).at(1).toInt(), 1);
    const QString call = window.calls.filter("RipAddPrintFile").first();
    const QString received = call.mid(call.indexOf('(') + 1).chopped(1);
    EXPECT_TRUE(received.startsWith(app + "/temp/"));
    EXPECT_EQ(trelvo::test::readFile(received.toStdString()), trelvo::test::readFile((app + "/auto.prn").toStdString()));

    // A job of mode 0 stays where it was written.
    ASSERT_TRUE(dialog.RipFileFun(png, app + "/kept.prn", 0, 0, 0, 0));
    ASSERT_TRUE(trelvo::test::waitUntil([&] {
        QCoreApplication::processEvents();
        return finished.count() == 2;
    }));
    QTest::qWait(50);
    EXPECT_EQ(window.count("RipAddPrintFile"), 1);
    EXPECT_TRUE(QFileInfo::exists(app + "/kept.prn"));
}

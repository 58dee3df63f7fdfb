// The board row of the dialog against the simulated board.
#include "TunerFixture.h"

#include "CPrintParam.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Starts the dialog on a default parameter file for each test. The file is written before start(),
// because the dialog lists the folder and opens a file while it starts.
struct BoardRow : Tuner
{
    void SetUp() override
    {
        Tuner::SetUp();
        writeDefaultFile(softConfig("config.xml"));
        m_dlg = start();
    }
    // The row as the operator sees it: caption, list, field, store button.
    void expectRow(const QString &caption, bool listOn, bool fieldOn, bool storeOn)
    {
        EXPECT_EQ(m_dlg->m_btnConnect->text(), caption);
        EXPECT_EQ(m_dlg->m_cbLink->isEnabled(), listOn);
        EXPECT_EQ(m_dlg->m_editAddress->isEnabled(), fieldOn);
        EXPECT_EQ(m_dlg->m_btnSaveToBoard->isEnabled(), storeOn);
    }
    // Gives the newest entry of the simulator's command log. At least one command must have been
    // logged, since the index is the count minus one and would be -1 for an empty log.
    std::string lastCommand()
    {
        char buffer[1024] = {};
        tlsimCommandAt(tlsimCommandCount() - 1, buffer, sizeof buffer);
        return buffer;
    }
};

TEST_F(BoardRow, ConnectsOverTheChosenLinkAndDisconnects)
{
    // Link 0 opens the zero address whatever the field says; link 1 opens the address typed into
    // the field.
    struct Case
    {
        int link;
        QString field;
        std::string address;
    } cases[] = {{0, "10.0.0.9", "0.0.0.0"}, {1, "192.168.0.7", "192.168.0.7"}};
    for (const Case &c : cases) {
        m_dlg->m_cbLink->setCurrentIndex(c.link);
        m_dlg->OnCbnSelchangeLink();
        EXPECT_EQ(m_dlg->m_editAddress->isEnabled(), c.link == 1);
        m_dlg->m_editAddress->setText(c.field);
        tlsimClearCommands();
        m_dlg->OnBnClickedConnect();
        // rfind() from position 0 is a prefix test, and the blank after the address keeps a longer
        // address from matching.
        EXPECT_EQ(lastCommand().rfind("tlOpen " + c.address + " ", 0), 0u) << lastCommand();
        expectRow(QStringLiteral("断开板卡连接"), false, false, true);

        // The same button disconnects while a connection is open. The list comes back enabled, but
        // the address field only for link 1.
        m_dlg->OnBnClickedConnect();
        EXPECT_FALSE(m_dlg->board().isOpen());
        expectRow(QStringLiteral("连接板卡"), true, c.link == 1, false);
    }
}

TEST_F(BoardRow, ABoardThatDoesNotAnswerLeavesTheRowAsItWas)
{
    tlsimSetFault("open_fails", true);
    m_dlg->OnBnClickedConnect();
    expectRow(QStringLiteral("连接板卡"), true, false, false);
    // A failed connect shows no box of its own; the operator first gets a message from the attempt
    // to store.
    EXPECT_TRUE(m_dlg->boxes.empty());
    m_dlg->OnBnClickedSaveToBoard();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("保存失败"));
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);
}

TEST_F(BoardRow, StoringAsksFirstAndSendsTheCurrentFile)
{
    m_dlg->OnBnClickedConnect();
    tlsimAdvanceTime(2000);
    ASSERT_TRUE(m_dlg->board().isOpen());

    // Answering No leaves the question as the only box and sends no command to the board.
    m_dlg->answer = QMessageBox::No;
    m_dlg->OnBnClickedSaveToBoard();
    ASSERT_EQ(m_dlg->boxes.size(), 1u);
    EXPECT_EQ(m_dlg->boxes[0].icon, QMessageBox::Question);
    EXPECT_TRUE(m_dlg->boxes[0].text.contains(softConfig("config.xml")));
    EXPECT_EQ(tlsimCountCommands("tlBackupCfgPara"), 0);

    m_dlg->answer = QMessageBox::Yes;
    ASSERT_EQ(m_dlg->currentFile(), softConfig("config.xml"));
    m_dlg->OnBnClickedSaveToBoard();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("配置保存到板卡成功"));
    EXPECT_EQ(m_dlg->boxes.back().title, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    // The board holds the record the mapping reads from the file on display.
    auto stored = std::make_unique<TL_PRINTER_CONFIG>();
    auto expected = std::make_unique<TL_PRINTER_CONFIG>();
    // The link was left at its preselected USB entry, so the record is stored under the zero
    // address.
    ASSERT_EQ(tlsimReadStoredConfig("0.0.0.0", stored.get()), 0);
    ASSERT_TRUE(CPrintParam().loadConfigFile(softConfig("config.xml").toLocal8Bit().constData(), *expected));
    // A file without a name of its own is stored under its file name.
    if (expected->stUiConfig.szName[0] == 0)
        std::strcpy(expected->stUiConfig.szName, "config.xml");
    // The comparison covers the whole record byte by byte, so even bytes behind the end of a text
    // field have to agree.
    EXPECT_EQ(std::memcmp(stored.get(), expected.get(), sizeof(TL_PRINTER_CONFIG)), 0);

    // What the board gets is the path of the file on display; a refusal is reported.
    tlsimFailNext("tlBackupCfgPara", 14);
    m_dlg->OnBnClickedSaveToBoard();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("保存失败"));
    // Cleared so that the count below covers this one store.
    tlsimClearCommands();
    m_dlg->OnBnClickedSaveToBoard();
    ASSERT_EQ(tlsimCountCommands("tlBackupCfgPara"), 1);
    EXPECT_NE(lastCommand().find("path=" + softConfig("config.xml").toStdString()), std::string::npos)
        << lastCommand();
}

// Folder and file name both lie outside ASCII, so the path has to survive each conversion on its
// way from the folder choice to the board.
TEST_F(BoardRow, AFileInAFolderWithAChineseNameIsStored)
{
    const QString folder = dir() + QStringLiteral("/参数");
    QDir().mkpath(folder);
    writeDefaultFile(folder + QStringLiteral("/机器.xml"));
    m_dlg->folderAnswer = folder;
    m_dlg->OnBnClickedBrowse();
    ASSERT_EQ(m_dlg->currentFile(), folder + QStringLiteral("/机器.xml"));
    m_dlg->OnBnClickedConnect();
    ASSERT_TRUE(m_dlg->board().isOpen());
    m_dlg->OnBnClickedSaveToBoard();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("配置保存到板卡成功"));
    auto stored = std::make_unique<TL_PRINTER_CONFIG>();
    ASSERT_EQ(tlsimReadStoredConfig("0.0.0.0", stored.get()), 0);
}

TEST_F(BoardRow, ALostLinkFailsTheStoreAndConnectOpensAgain)
{
    m_dlg->OnBnClickedConnect();
    // Kept to tell the later connection from this one.
    const TLHANDLE first = m_dlg->board().handle();
    tlsimSetPlugged("0.0.0.0", false);
    m_dlg->OnBnClickedSaveToBoard();
    EXPECT_EQ(m_dlg->lastText(), QStringLiteral("保存失败"));
    EXPECT_EQ(m_dlg->boxes.size(), 1u); // no question without a connection

    // The handle is no longer open: the button opens a new connection.
    tlsimSetPlugged("0.0.0.0", true);
    // Closes the handle without the dialog's knowledge. The button must notice that it is no
    // longer valid and open a new connection, instead of treating the click as a disconnect.
    tlCloseAll();
    m_dlg->OnBnClickedConnect();
    EXPECT_NE(m_dlg->board().handle(), first);
    expectRow(QStringLiteral("断开板卡连接"), false, false, true);
}

TEST_F(BoardRow, TheConnectionIsClosedWhenTheDialogEnds)
{
    m_dlg->OnBnClickedConnect();
    const TLHANDLE handle = m_dlg->board().handle();
    ASSERT_NE(handle, 0);
    // Destroying the dialog has to close the connection. The handle was copied before, so the
    // library can still be asked about it afterwards.
    m_dlg.reset();
    bool valid = false;
    tlIsValid(handle, &valid);
    EXPECT_FALSE(valid);
}

} // namespace

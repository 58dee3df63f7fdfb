/*
 * Tests the main dialog through its own controls, on real files in a temporary folder. A test
 * writes a configuration file and, if wanted, its node file, opens the set by a button click,
 * edits fields and then checks the controls, the tables in memory and the bytes on disk. File
 * picking, the add dialog and message boxes are replaced by prepared answers, so nothing waits for
 * a user. The later tests make saves fail or kill them midway, and check that the two files still
 * belong together.
 */
#include "CWaveBenchDlg.h"
#include "CWavePreview.h"
#include "WaveBenchTestKit.h"
#include "WaveNodeFile.h"
#include "WaveSetWriter.h"

#include <PermissionBits.h>
#include <TestSupport.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFocusEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <gtest/gtest.h>

using trelvo::test::readFile;
using trelvo::test::TempDir;
using trelvo::test::writeFile;

namespace {

// One dot mode in short form. The fields ending in 0 and 1 belong to the two wave groups; a
// selection holds one waveform number per hex digit, the lowest digit first, so 0x21 means
// waveform 1, then 2.
struct Mode
{
    std::string name;
    int num0 = 0;
    long long sel0 = 0;
    int mask0 = 0;
    int num1 = 0;
    // Wide enough for a selection using all 32 bits, such as 0xFEDCBA98, without turning negative;
    // writeIni casts it down.
    long long sel1 = 0;
};
struct Head
{
    std::string name;
    int id;
    std::vector<Mode> modes;
};

// Writes a complete configuration file through the tool's own writer.
void writeIni(const std::string &path, const std::vector<Head> &heads)
{
    // The table is kept on the heap through its own pointer type. The heads and modes given must
    // fit its arrays, since the loops index them without a check.
    HeadTypeTablePtr table = std::make_unique<HeadTypeTable>();
    table->nHeadTypeNums = static_cast<int>(heads.size());
    for (size_t i = 0; i < heads.size(); ++i) {
        HeadWaveParams &h = table->heads[i];
        h.nHeadTypeID = heads[i].id;
        h.nPrintDotModeNum = static_cast<uint32_t>(heads[i].modes.size());
        // snprintf cuts a name that is too long and still ends it with a zero byte.
        std::snprintf(h.szHeadName, sizeof h.szHeadName, "%s", heads[i].name.c_str());
        for (size_t j = 0; j < heads[i].modes.size(); ++j) {
            const Mode &m = heads[i].modes[j];
            WaveDotMode &d = h.dotModes[j];
            d.byWaveNum_0 = static_cast<uint8_t>(m.num0);
            d.dwWaveSel_0 = static_cast<uint32_t>(m.sel0);
            d.byWaveChmask_0 = static_cast<uint8_t>(m.mask0);
            d.byWaveNum_1 = static_cast<uint8_t>(m.num1);
            d.dwWaveSel_1 = static_cast<uint32_t>(m.sel1);
            std::snprintf(d.szWaveName, sizeof d.szWaveName, "%s", m.name.c_str());
        }
    }
    WaveformSet waves;
    resetWaveforms(waves);
    WaveConfigIni ini;
    ini.setPath(path);
    // A failed ASSERT leaves only this helper, not the calling test, so the test would go on
    // without a usable configuration file.
    ASSERT_TRUE(ini.write(*table, waves));
}

// Waveform 1 with 3 nodes, waveform 2 with 2.
QByteArray sampleNodes()
{
    // The numbers are picked to be told apart later: times of 53 + 10 + 20 = 83 and 5 + 6 = 11
    // units, and a last node of waveform 1 with a negative offset. Five nodes are in use in all.
    WaveformSet waves;
    resetWaveforms(waves);
    waves[1].nodes = {{3, 53, 1}, {100, 10, 2}, {200, 20, -3}};
    waves[2].nodes = {{50, 5, 0}, {60, 6, 0}};
    return WaveNodeFile::encode(waves);
}

// Covers the cases the tests need: Alpha's Y uses both wave groups, Gamma has a second dot mode to
// follow when head types move, and Delta has no dot mode at all.
const std::vector<Head> kFourHeads = {
    {"Alpha", 257, {{"X", 2, 0x21, 1}, {"Y", 1, 0x2, 0, 1, 0x1}}},
    {"Beta", 259, {{"B0", 1, 0x1}}},
    {"Gamma", 260, {{"G0", 1, 0x3, 0, 0, 0}, {"G1", 2, 0x45}}},
    {"Delta", 513, {}},
};

// Each test gets a new folder, recorder and dialog. The dialog is declared after the folder and
// the recorder, so it is built after them and destroyed before them.
class CWaveBenchDlgTest : public ::testing::Test
{
protected:
    TempDir dir{"wavebench"};
    MessageRecorder messages;
    std::unique_ptr<CWaveBenchDlg> dlg = std::make_unique<CWaveBenchDlg>();
    QString openPath;
    std::deque<std::pair<QString, QString>> addAnswers;   // name, head ID; empty: cancelled

    void SetUp() override
    {
        // Both hooks read the members when they are called, so a test sets openPath or queues an
        // answer just before the click that needs it.
        dlg->pickConfigFile = [this] { return openPath; };
        dlg->runAddHeadDialog = [this](bool headMode, QString &name, QString &id) {
            // An empty queue acts as a cancelled dialog, so an add that a test did not prepare
            // changes nothing.
            if (addAnswers.empty())
                return false;
            name = addAnswers.front().first;
            // For a dot mode the ID is left alone; the second half of the queued pair is then
            // unused.
            if (headMode)
                id = addAnswers.front().second;
            addAnswers.pop_front();
            return true;
        };
    }

    // Writes a set and returns the path of its configuration file. The node file has the same name
    // with a V before the extension: PW.bat goes with PWV.bat. A null nodes writes no node file,
    // but one left by an earlier call with the same name stays.
    std::string writeSet(const std::string &name, const std::vector<Head> &heads, const QByteArray *nodes)
    {
        const std::string path = dir.file(name + ".bat");
        writeIni(path, heads);
        if (nodes)
            writeFile(dir.file(name + "V.bat"), nodes->toStdString());
        return path;
    }

    // Goes the way of the user: the button asks the pick hook, which returns the path stored here.
    // openPath keeps its value, so tests can compare it with the path field afterwards.
    void open(const std::string &path)
    {
        openPath = QString::fromStdString(path);
        button(1002)->click();
    }

    // Controls are found by their number as object name. A wrong number gives a null pointer,
    // which the callers use without a check.
    QLineEdit *edit(int id) { return dlg->findChild<QLineEdit *>(QString::number(id)); }
    QComboBox *combo(int id) { return dlg->findChild<QComboBox *>(QString::number(id)); }
    QPushButton *button(int id) { return dlg->findChild<QPushButton *>(QString::number(id)); }

    // The event is sent straight to the field and handled before the call returns, so no visible
    // window or real focus is needed.
    void focusOut(int id)
    {
        QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit(id), &event);
    }
    void focusIn(int id)
    {
        QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit(id), &event);
    }
    // setText alone does not commit a node field; the value is taken in when focus leaves. The
    // wave group fields react to setText itself, so tests set those directly.
    void typeInto(int id, const QString &text)
    {
        edit(id)->setText(text);
        focusOut(id);
    }
};

// With no set open, Save has no path to write to. It must say so and leave the folder empty.
TEST_F(CWaveBenchDlgTest, SaveBeforeOpenWritesNothing)
{
    button(1)->click();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "保存失败");
    EXPECT_EQ(messages.boxes[0].caption, "警告");
    EXPECT_EQ(messages.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(QDir(QString::fromStdString(dir.path())).entryList(QDir::Files).isEmpty());
}

// Each expected text follows from the sample data. Selection 0x21 lists waveform 1 and then 2, and
// the first node of waveform 1 is shown as 3 x 0.041015625 = 0.123 V and 53 x 0.08 = 4.24 us.
TEST_F(CWaveBenchDlgTest, OpenShowsTheFirstHeadTypeDotModeAndItsWaveforms)
{
    const QByteArray nodes = sampleNodes();
    open(writeSet("PW", kFourHeads, &nodes));
    EXPECT_TRUE(messages.boxes.empty()) << messages.texts().join("|").toStdString();
    EXPECT_EQ(edit(1001)->text(), openPath);
    EXPECT_EQ(entries(combo(1021)), QStringList({"Alpha", "Beta", "Gamma", "Delta"}));
    EXPECT_EQ(entries(combo(1025)), QStringList({"X", "Y"}));
    EXPECT_EQ(combo(1025)->currentIndex(), 0);
    EXPECT_EQ(edit(1003)->text(), "0X02");
    EXPECT_EQ(edit(1004)->text(), "0X00000021");
    EXPECT_EQ(edit(1008)->text(), "0X0000");
    EXPECT_EQ(entries(combo(1031)), QStringList({"Wave 1", "Wave 2"}));
    EXPECT_EQ(edit(1041)->text(), "3");
    EXPECT_EQ(entries(combo(1035)), QStringList({"Node 1", "Node 2", "Node 3"}));
    EXPECT_EQ(edit(1037)->text(), "0.123");
    EXPECT_EQ(edit(1038)->text(), "4.24");
    EXPECT_EQ(edit(1039)->text(), "1");
    EXPECT_EQ(dlg->preview()->title(), "Sel 1");
    // 3 + 2 nodes and one separator for each of the two waveforms make 7.
    EXPECT_EQ(dlg->preview()->points().size(), 7u) << "two waveforms and their separators";
    EXPECT_TRUE(button(1022)->isEnabled());
    EXPECT_TRUE(button(1024)->isEnabled());
}

TEST_F(CWaveBenchDlgTest, MissingNodeFileIsCreatedSilently)
{
    open(writeSet("PW", kFourHeads, nullptr));
    EXPECT_TRUE(messages.boxes.empty());
    const std::string bytes = readFile(dir.file("PWV.bat"));
    // The new file has its full size at once, although no waveform holds a node yet.
    ASSERT_EQ(bytes.size(), 2048u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("\x20\0\0\0\x20\0\0\0", 8));
}

// The table holds 32 head types. At 0 only Add is possible, at 32 only Delete, and the first
// deletion from a full table enables Add again.
TEST_F(CWaveBenchDlgTest, AddAndDeleteButtonsFollowTheHeadTypeCount)
{
    open(writeSet("Empty", {}, nullptr));
    EXPECT_EQ(combo(1021)->count(), 0);
    EXPECT_EQ(combo(1025)->count(), 0);
    EXPECT_TRUE(button(1022)->isEnabled());
    EXPECT_FALSE(button(1024)->isEnabled());

    std::vector<Head> many;
    for (int i = 0; i < 32; ++i)
        many.push_back({"H" + std::to_string(i), 257, {}});
    open(writeSet("Many", many, nullptr));
    EXPECT_FALSE(button(1022)->isEnabled());
    addAnswers.push_back({"extra", "257"});
    // A click on a disabled button does nothing, so the handler is called directly to show that it
    // keeps the limit by itself. The queued answer would add a 33rd entry if it did not.
    dlg->OnBnClickedAddHead();
    EXPECT_EQ(combo(1021)->count(), 32);
    messages.answers.push_back(QMessageBox::Yes);
    button(1024)->click();
    EXPECT_EQ(combo(1021)->count(), 31);
    EXPECT_TRUE(button(1022)->isEnabled());
}

// Follows edits from the fields into both files. Choosing another dot mode stores the fields of
// the one being left, so X keeps its new selection although Y is on screen when the set is saved.
TEST_F(CWaveBenchDlgTest, EditedFieldsAreSavedToBothFiles)
{
    const QByteArray nodes = sampleNodes();
    const std::string path = writeSet("PW", kFourHeads, &nodes);
    open(path);
    edit(1004)->setText("0x12");        // waveforms 2 and 1
    edit(1017)->setText("");            // emptied: stores 0
    choose(combo(1025), 1);             // stores X, shows Y
    EXPECT_EQ(edit(1004)->text(), "0X00000002");
    // The window has to be shown before the key press, so that Enter can reach the default button
    // as it would for a user.
    dlg->show();
    QTest::keyClick(edit(1003), Qt::Key_Return);   // the default button saves
    // Enter must save without closing the dialog.
    EXPECT_TRUE(dlg->isVisible());
    ASSERT_EQ(messages.texts(), QStringList({"保存成功"}));
    EXPECT_EQ(messages.boxes[0].caption, "提示");
    EXPECT_EQ(messages.boxes[0].icon, QMessageBox::Information);

    // The file is read back with the tool's own reader, so the check does not depend on how the
    // numbers are laid out in the text.
    WaveConfigIni ini;
    ini.setPath(path);
    HeadTypeTablePtr table = std::make_unique<HeadTypeTable>();
    ASSERT_TRUE(ini.read(*table));
    EXPECT_EQ(table->heads[0].dotModes[0].dwWaveSel_0, 0x12u);
    EXPECT_EQ(table->heads[0].dotModes[0].byWaveNum_1, 0u);
    const std::string text = readFile(path);
    // The period is worked out anew from the edited selection: 0x12 names waveform 2 with 11
    // units, then waveform 1 with 83.
    EXPECT_NE(text.find("dwPeriod=94\n"), std::string::npos) << "X: 11 + 83 sample units";
    // No node was edited, so writing the nodes again must give the same bytes.
    EXPECT_EQ(readFile(dir.file("PWV.bat")), nodes.toStdString());
}

// Unlike a change of dot mode, a change of head type throws away what was typed. The 0x99 would
// appear in the file as 153 if it had been stored.
TEST_F(CWaveBenchDlgTest, PickingAnotherHeadTypeDropsFieldEdits)
{
    const QByteArray nodes = sampleNodes();
    const std::string path = writeSet("PW", kFourHeads, &nodes);
    open(path);
    edit(1004)->setText("0x99");
    choose(combo(1021), 2);
    EXPECT_EQ(entries(combo(1025)), QStringList({"G0", "G1"}));
    EXPECT_EQ(edit(1004)->text(), "0X00000003");
    button(1)->click();
    EXPECT_EQ(readFile(path).find("dwWaveSel_0=153\n"), std::string::npos);
}

// A good set is opened first, so that there is something the refused one could wrongly leave
// behind. After the refusal the lists and the path are empty, and Save must fail instead of
// writing the old set or half of the new one.
TEST_F(CWaveBenchDlgTest, RefusedNodeFileLeavesNoSetToSave)
{
    const QByteArray nodes = sampleNodes();
    open(writeSet("Good", kFourHeads, &nodes));
    // One byte more than the exact size is enough for the file to be refused.
    const QByteArray bad = nodes + QByteArray(1, '\0');
    const std::string badPath = writeSet("Bad", {{"Other", 259, {{"M", 1, 0x1}}}}, &bad);
    const std::string badIni = readFile(badPath);
    messages.clear();
    open(badPath);
    ASSERT_EQ(messages.texts(), QStringList({"文件格式不正确!"}));
    EXPECT_EQ(messages.boxes[0].caption, QCoreApplication::applicationName());
    EXPECT_EQ(combo(1021)->count(), 0);
    EXPECT_TRUE(edit(1001)->text().isEmpty());
    messages.clear();
    button(1)->click();
    EXPECT_EQ(messages.texts(), QStringList({"保存失败"}));
    EXPECT_EQ(readFile(dir.file("BadV.bat")), bad.toStdString());
    EXPECT_EQ(readFile(badPath), badIni);
}

// The counts in the file ask for more nodes than it holds. Waveforms 1 and 2 use 5 of the 330,
// waveform 3 takes its 255, and 70 are left for waveform 4, which also announced 255. The stored
// count has to be lowered to those 70, or it would no longer match the nodes.
TEST_F(CWaveBenchDlgTest, TruncatedNodeFileIsReportedAndItsCountsMatch)
{
    QByteArray nodes = sampleNodes();
    // Every waveform has a four-byte entry at the start, and its second byte is the node count.
    nodes[4 * 3 + 1] = static_cast<char>(255);   // waveforms 3 and 4 announce 255 nodes each
    nodes[4 * 4 + 1] = static_cast<char>(255);
    open(writeSet("PW", {{"A", 257, {{"M", 1, 0x4}}}}, &nodes));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].icon, QMessageBox::Warning);
    const Waveform &w4 = dlg->waveforms()[4];
    EXPECT_EQ(w4.nodes.size(), 330u - 5u - 255u);
    EXPECT_EQ(w4.headerNodeCount(), w4.nodes.size());
    EXPECT_EQ(edit(1041)->text(), QString::number(w4.nodes.size()));
    EXPECT_EQ(combo(1035)->count(), static_cast<int>(w4.nodes.size()));
}

// Deleting closes the gap in the table. The entries behind it move up with their dot modes, and
// the slot freed at the end is cleared so that no old data shows up when it is used again.
TEST_F(CWaveBenchDlgTest, DeletingAHeadTypeMovesTheOthersUp)
{
    const QByteArray nodes = sampleNodes();
    open(writeSet("PW", kFourHeads, &nodes));
    choose(combo(1021), 1);
    // The answers are queued before the click, because the question is asked and answered while
    // the click is being handled.
    messages.answers.push_back(QMessageBox::No);
    button(1024)->click();
    EXPECT_EQ(combo(1021)->count(), 4) << "No keeps it";
    messages.answers.push_back(QMessageBox::Yes);
    button(1024)->click();
    EXPECT_EQ(messages.boxes.back().text, "删除喷头类型会删除此喷头类型包含的所有配置参数,确定要删除?!");
    EXPECT_EQ(entries(combo(1021)), QStringList({"Alpha", "Gamma", "Delta"}));
    EXPECT_EQ(combo(1021)->currentIndex(), 0);
    const HeadTypeTable &t = dlg->table();
    EXPECT_EQ(t.nHeadTypeNums, 3);
    EXPECT_STREQ(t.heads[1].szHeadName, "Gamma");
    // Gamma's second dot mode shows that the whole entry moved, not just the name.
    EXPECT_EQ(t.heads[1].dotModes[1].dwWaveSel_0, 0x45u);
    EXPECT_STREQ(t.heads[2].szHeadName, "Delta");
    EXPECT_EQ(t.heads[3].nHeadTypeID, 0) << "freed slot cleared";

    // The last one gone: Delete off, Add on.
    for (int i = 0; i < 3; ++i) {
        messages.answers.push_back(QMessageBox::Yes);
        button(1024)->click();
    }
    EXPECT_EQ(combo(1021)->count(), 0);
    EXPECT_FALSE(button(1024)->isEnabled());
    EXPECT_TRUE(button(1022)->isEnabled());
}

// Deleting the first dot mode selects the one that moves into its place; deleting the last selects
// the one before it. Both cases end on Y, so the same selection text proves that the fields were
// refilled.
TEST_F(CWaveBenchDlgTest, DeletingADotModeSelectsTheOneBefore)
{
    const struct
    {
        std::vector<Mode> modes;
        int deleted;
        QStringList left;
        int selected;
    } cases[] = {
        {{{"X", 1, 0x1}, {"Y", 2, 0x21}}, 0, {"Y"}, 0},
        {{{"X", 1, 0x1}, {"Y", 2, 0x21}, {"Z", 1, 0x5}}, 2, {"X", "Y"}, 1},
    };
    for (const auto &c : cases) {
        // Both rounds write the same file name. The node file created by the first opening is
        // still there in the second, which does not matter as only the lists are checked.
        open(writeSet("PW", {{"A", 257, c.modes}}, nullptr));
        choose(combo(1025), c.deleted);
        messages.answers.push_back(QMessageBox::Yes);
        button(1028)->click();
        EXPECT_EQ(entries(combo(1025)), c.left);
        EXPECT_EQ(combo(1025)->currentIndex(), c.selected);
        EXPECT_EQ(edit(1004)->text(), "0X00000021") << "Y shown with its values";
        EXPECT_EQ(dlg->table().heads[0].nPrintDotModeNum, static_cast<uint32_t>(c.left.size()));
    }
}

// A new entry is appended and selected, and it must start with zeros whatever its slot or the
// fields on screen held before.
TEST_F(CWaveBenchDlgTest, NewHeadTypeAndDotModeStartCleared)
{
    const QByteArray nodes = sampleNodes();
    open(writeSet("PW", kFourHeads, &nodes));
    // Four head types are loaded, so the new one gets index 4.
    addAnswers.push_back({"New", "260"});
    button(1022)->click();
    EXPECT_EQ(entries(combo(1021)).last(), "New");
    EXPECT_EQ(combo(1021)->currentIndex(), 4);
    EXPECT_EQ(combo(1025)->count(), 0);
    EXPECT_EQ(dlg->table().heads[4].nHeadTypeID, 260);

    // Slot 0 of the new head type was used by nothing; slot 1 of Alpha held Y.
    addAnswers.push_back({"D1", ""});
    button(1026)->click();
    EXPECT_EQ(entries(combo(1025)), QStringList({"D1"}));
    EXPECT_EQ(edit(1003)->text(), "0X00");
    EXPECT_EQ(edit(1004)->text(), "0X00000000");
    EXPECT_EQ(edit(1008)->text(), "0X0000");

    // D1 exists already; the loop adds D2 to D16 and fills the 16 slots of the head type.
    for (int i = 1; i < 16; ++i) {
        addAnswers.push_back({QString("D%1").arg(i + 1), ""});
        button(1026)->click();
    }
    EXPECT_EQ(dlg->table().heads[4].nPrintDotModeNum, 16u);
    EXPECT_FALSE(button(1026)->isEnabled());
    addAnswers.push_back({"D17", ""});
    // The button is disabled by now, so the handler is called directly; the queued D17 must not
    // get in.
    dlg->OnBnClickedAddDotMode();
    EXPECT_EQ(combo(1025)->count(), 16);
    EXPECT_EQ(dlg->table().heads[4].nPrintDotModeNum, 16u);
}

// 258 is not among the known IDs. Choosing such a head type leaves the dot-mode list and its
// fields on the head type shown before, so the selected head type and the displayed dot modes no
// longer belong together. Every action on a dot mode has to be blocked in that state.
TEST_F(CWaveBenchDlgTest, HeadTypeOfAnUnknownIdChangesNothingElse)
{
    open(writeSet("PW", {{"Known", 257, {{"K", 1, 0x1}}}, {"Odd", 258, {{"O", 1, 0x2}}}}, nullptr));
    choose(combo(1021), 1);
    EXPECT_EQ(entries(combo(1025)), QStringList({"K"}));
    EXPECT_EQ(edit(1004)->text(), "0X00000001");
    // Editing its name keeps its ID.
    addAnswers.push_back({"Odd2", "258"});
    button(1023)->click();
    EXPECT_EQ(dlg->table().heads[1].nHeadTypeID, 258);
    EXPECT_EQ(combo(1021)->itemText(1), "Odd2");

    // The dot-mode list still shows Known's dot modes: its buttons must touch
    // neither head type.
    EXPECT_FALSE(button(1026)->isEnabled());
    EXPECT_FALSE(button(1027)->isEnabled());
    EXPECT_FALSE(button(1028)->isEnabled());
    // The handlers are called directly because the buttons are off. Answers are queued for each,
    // so a handler that did not stop by itself would change a name or a count checked below.
    addAnswers.push_back({"Renamed", ""});
    dlg->OnBnClickedEditDotMode();
    messages.answers.push_back(QMessageBox::Yes);
    dlg->OnBnClickedDeleteDotMode();
    addAnswers.push_back({"Added", ""});
    dlg->OnBnClickedAddDotMode();
    EXPECT_EQ(entries(combo(1025)), QStringList({"K"}));
    for (int h = 0; h < 2; ++h) {
        ASSERT_EQ(dlg->table().heads[h].nPrintDotModeNum, 1u) << h;
        // Index 0 is the known head type with K, index 1 the unknown one with O; neither may have
        // changed.
        EXPECT_STREQ(dlg->table().heads[h].dotModes[0].szWaveName, h ? "O" : "K");
    }
    // Back on a known head type the buttons work again.
    choose(combo(1021), 0);
    EXPECT_TRUE(button(1027)->isEnabled());
    EXPECT_TRUE(button(1028)->isEnabled());

    // Known deleted: Odd moves to the top and the list no longer names K.
    messages.answers.push_back(QMessageBox::Yes);
    button(1024)->click();
    EXPECT_EQ(entries(combo(1021)), QStringList({"Odd2"}));
    EXPECT_EQ(combo(1025)->count(), 0);
    EXPECT_FALSE(button(1028)->isEnabled());
    // The dot mode of Odd is still in the table even though the list shows none.
    EXPECT_EQ(dlg->table().heads[0].nPrintDotModeNum, 1u);
}

// The waveform list follows the group fields as they are typed. The eight digits of 0x80000000 are
// seven times 0 and then 8, and a waveform named repeatedly is listed once.
TEST_F(CWaveBenchDlgTest, GroupFieldsListTheWaveformsTheyName)
{
    const QByteArray nodes = sampleNodes();
    open(writeSet("PW", kFourHeads, &nodes));
    edit(1003)->setText("8");
    edit(1004)->setText("0x80000000");
    edit(1017)->setText("0");
    EXPECT_EQ(entries(combo(1031)), QStringList({"Wave 0", "Wave 8"}));
    EXPECT_EQ(edit(1041)->text(), "0");
    // Waveform 0 has no node, so the value fields are blank rather than showing 0.
    EXPECT_TRUE(edit(1037)->text().isEmpty());
}

// Walks the node count through both refusals, then growing, emptying and growing from nothing. A
// waveform holds 0 to 32 nodes.
TEST_F(CWaveBenchDlgTest, NodeCountEdits)
{
    const QByteArray nodes = sampleNodes();
    open(writeSet("PW", kFourHeads, &nodes));
    choose(combo(1031), 0);   // waveform 1, three nodes
    const struct
    {
        const char *typed;
        const char *message;
    } refused[] = {{"33", "节点超出范围, 最大为 32"}, {"-1", "节点超出范围, 最小为 0"}};
    for (const auto &r : refused) {
        messages.clear();
        typeInto(1041, r.typed);
        ASSERT_EQ(messages.texts(), QStringList({r.message}));
        EXPECT_EQ(messages.boxes[0].caption, "警告");
        // A refused count is replaced by the one in force, so the field never shows a number that
        // the waveform does not have.
        EXPECT_EQ(edit(1041)->text(), "3");
        EXPECT_EQ(dlg->waveforms()[1].nodes.size(), 3u);
    }
    typeInto(1041, "5");
    // This refers to the dialog's own waveform, so the checks further down see the result of each
    // later edit.
    const Waveform &w = dlg->waveforms()[1];
    ASSERT_EQ(w.nodes.size(), 5u);
    EXPECT_EQ(w.headerNodeCount(), 5u);
    // New nodes are copies of the last one: going from 3 to 5 repeats the node with voltage 200
    // and offset -3 twice.
    EXPECT_EQ(w.nodes[4].voltage, 200);
    EXPECT_EQ(w.nodes[3].offsetFrequency, -3);
    EXPECT_EQ(combo(1035)->count(), 5);
    EXPECT_EQ(combo(1035)->currentIndex(), 0);

    typeInto(1041, "0");
    EXPECT_TRUE(w.nodes.empty());
    EXPECT_TRUE(edit(1037)->text().isEmpty());
    // After 0 there is no last node to copy, so the new ones are all zeros.
    typeInto(1041, "2");
    ASSERT_EQ(w.nodes.size(), 2u);
    EXPECT_EQ(w.nodes[1].voltage, 0);
    EXPECT_EQ(w.nodes[1].sampleTime, 0);
}

// A node value is stored when its field loses focus, and only the field that was edited may change
// the raw data. Button 1045 goes to the next node and 1046 to the one before.
TEST_F(CWaveBenchDlgTest, NodeValuesAreCommittedWhenTheFieldIsLeft)
{
    const QByteArray nodes = sampleNodes();
    open(writeSet("PW", kFourHeads, &nodes));
    choose(combo(1031), 0);
    button(1045)->click();
    button(1045)->click();   // node 3
    EXPECT_EQ(combo(1035)->currentIndex(), 2);
    typeInto(1037, "4.1");
    // 4.1 / 0.041015625 is 99.96 and rounds to 100.
    EXPECT_EQ(dlg->waveforms()[1].nodes[2].voltage, 100);
    EXPECT_EQ(dlg->waveforms()[1].nodes[2].sampleTime, 20) << "unchanged fields keep their raw values";
    // Going away and back fills the fields again from the raw value: 100 units are 4.1015625 V,
    // shown as 4.102 and not as the 4.1 that was typed.
    button(1046)->click();
    button(1045)->click();
    EXPECT_EQ(edit(1037)->text(), "4.102");

    // 9999 us would be 124987.5 units, beyond the 65535 that fit. The node keeps 20, and the field
    // goes back to 20 x 0.08 = 1.60.
    typeInto(1038, "9999");
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(dlg->waveforms()[1].nodes[2].sampleTime, 20);
    EXPECT_EQ(edit(1038)->text(), "1.60");
}

// Enter in a node field presses the default button while the field still
// has the focus: the typed value is taken in before both files are written,
// and a refused one stops the save.
TEST_F(CWaveBenchDlgTest, EnterInANodeFieldSavesWhatWasTyped)
{
    const QByteArray nodes = sampleNodes();
    const std::string path = writeSet("PW", kFourHeads, &nodes);
    open(path);
    choose(combo(1031), 0); // waveform 1
    button(1045)->click();
    button(1045)->click(); // node 3
    dlg->show();
    // Keyboard focus needs an active window; without this call setFocus might not take effect in a
    // test run.
    QApplication::setActiveWindow(dlg.get());
    // Real key presses are used here instead of typeInto, because typeInto sends a focus-out event
    // and would hide a save that misses the pending value.
    const auto typeAndEnter = [this](int id, const QString &text) {
        edit(id)->setFocus();
        // With the old text selected, the first key replaces it instead of adding to it.
        edit(id)->selectAll();
        QTest::keyClicks(edit(id), text);
        QTest::keyClick(edit(id), Qt::Key_Return);
    };
    typeAndEnter(1037, "4.1");
    ASSERT_EQ(messages.texts(), QStringList({"保存成功"}));
    // The file is decoded again, so the check is on what was written and not on what the dialog
    // holds in memory.
    WaveformSet saved;
    ASSERT_EQ(WaveNodeFile::decode(QByteArray::fromStdString(readFile(dir.file("PWV.bat"))), saved).result,
              WaveNodeFile::LoadResult::Loaded);
    EXPECT_EQ(saved[1].nodes[2].voltage, 100);
    EXPECT_EQ(saved[1].nodes[2].sampleTime, 20);

    // The node count typed and entered: the file holds the new nodes.
    messages.clear();
    typeAndEnter(1041, "4");
    ASSERT_EQ(messages.texts(), QStringList({"保存成功"}));
    ASSERT_EQ(WaveNodeFile::decode(QByteArray::fromStdString(readFile(dir.file("PWV.bat"))), saved).result,
              WaveNodeFile::LoadResult::Loaded);
    EXPECT_EQ(saved[1].nodes.size(), 4u);

    // A value out of range is refused and nothing is saved.
    const std::string before = readFile(dir.file("PWV.bat"));
    messages.clear();
    typeAndEnter(1041, "33");
    EXPECT_EQ(messages.texts(), QStringList({"节点超出范围, 最大为 32"}));
    EXPECT_EQ(readFile(dir.file("PWV.bat")), before);
}

// Each waveform stays under its own limit of 32, but 16 waveforms of 21 nodes make 336, more than
// the 330 the file has room for. Only the save can notice the total, and it must refuse before
// either file is touched.
TEST_F(CWaveBenchDlgTest, SaveRefusesMoreNodesThanTheFileHolds)
{
    const QByteArray nodes = sampleNodes();
    const std::string path = writeSet("PW", kFourHeads, &nodes);
    open(path);
    const std::string ini = readFile(path);
    edit(1003)->setText("8");
    // The two selections together name all sixteen waveforms, 0 to 7 here and 8 to 15 below, so
    // each can be picked from the list and given its nodes.
    edit(1004)->setText("0x76543210");
    edit(1017)->setText("8");
    edit(1005)->setText("0xFEDCBA98");
    ASSERT_EQ(combo(1031)->count(), 16);
    for (int i = 0; i < 16; ++i) {
        choose(combo(1031), i);
        typeInto(1041, "21");
    }
    messages.clear();
    button(1)->click();
    ASSERT_EQ(messages.boxes.size(), 1u);
    // The message has to give the total that was reached.
    EXPECT_TRUE(messages.boxes[0].text.contains("336"));
    EXPECT_EQ(readFile(path), ini);
    EXPECT_EQ(readFile(dir.file("PWV.bat")), nodes.toStdString());
}

// The preview follows the focus: a field of the second wave group shows that group's sequence, a
// field of the first one goes back, and button 1034 shows the chosen waveform alone.
TEST_F(CWaveBenchDlgTest, WaveGroupOneFieldsShowTheSecondSequence)
{
    const QByteArray nodes = sampleNodes();
    open(writeSet("PW", kFourHeads, &nodes));
    focusIn(1017);
    EXPECT_EQ(dlg->previewMode(), 1);
    EXPECT_EQ(dlg->preview()->title(), "Sel 2");
    focusIn(1003);
    EXPECT_EQ(dlg->preview()->title(), "Sel 1");
    button(1034)->click();
    EXPECT_EQ(dlg->preview()->title(), "Wave 1");
    EXPECT_EQ(dlg->previewMode(), 2);
}

// Opening still works here: the set starts without head types, and its node file is created beside
// the folder. Only the save meets the obstacle, and it reports the cause first and then the failed
// save.
TEST_F(CWaveBenchDlgTest, AFailedConfigurationWriteIsReported)
{
    // A folder where the configuration file should be: its writes fail.
    const std::string path = dir.file("Dir.bat");
    // The file inside makes Dir.bat a folder that is not empty, so it cannot simply be replaced by
    // a file.
    writeFile(dir.file("Dir.bat/inside"), "x");
    open(path);
    addAnswers.push_back({"New", "257"});
    button(1022)->click();
    const std::string nodes = readFile(dir.file("DirV.bat"));
    messages.clear();
    button(1)->click();
    EXPECT_EQ(messages.texts(), QStringList({"写入配置文件失败!", "保存失败"}));
    EXPECT_EQ(readFile(dir.file("DirV.bat")), nodes);
}

// The set's two files are written both or neither: a Save, by the button or
// by Enter, that cannot write one of them (read-only, or a folder in its
// place) leaves the other as it was too, and no temporary file stays behind.
// Writable again, the next Save writes both.
TEST_F(CWaveBenchDlgTest, ASaveThatCannotWriteOneFileOfTheSetWritesNeither)
{
    const QByteArray nodes = sampleNodes();
    const std::string path = writeSet("PW", kFourHeads, &nodes);
    const std::string nodePath = dir.file("PWV.bat");
    open(path);
    dlg->show();
    const QStringList setFiles = {"PW.bat", "PWV.bat"};
    // Lists plain files only. A folder standing in for the node file is not counted, while a
    // temporary file left behind would be.
    const auto filesInFolder = [this] { return QDir(QString::fromStdString(dir.path())).entryList(QDir::Files); };
    // Both ways of saving are run against every fault, since each must stop in the same manner.
    enum Road { SaveButton, EnterKey };
    enum Fault { ReadOnly, AFolder };
    const struct
    {
        const char *what;
        std::string file;
        Fault fault;
        QStringList messages;
    } rows[] = {
        {"the node file read-only", nodePath, ReadOnly, {"创建文件失败!", "保存失败"}},
        {"a folder in the node file's place", nodePath, AFolder, {"创建文件失败!", "保存失败"}},
        {"the configuration file read-only", path, ReadOnly, {"写入配置文件失败!", "保存失败"}},
    };
    int edits = 0;
    // Every call makes new values, so both files differ from what is on disk and a write that did
    // happen would be seen. The dialog keeps the edits of a failed save, and the final save writes
    // the latest ones.
    const auto editBoth = [&] {
        ++edits;
        edit(1004)->setText(QStringLiteral("0x%1").arg(edits + 0x20, 0, 16)); // the configuration
        typeInto(1037, QString::number(edits));                                 // a node
    };
    for (const auto &r : rows) {
        for (Road road : {SaveButton, EnterKey}) {
            SCOPED_TRACE(std::string(r.what) + (road == SaveButton ? ", Save clicked" : ", Enter pressed"));
            // Both files are read before the edit and the fault, to be compared after the failed
            // save.
            const std::string ini = readFile(path);
            const std::string node = readFile(nodePath);
            editBoth();
            messages.clear();
            {
                // The block ends before the files are compared, so the changed permission handling
                // covers only the save and the fault around it.
                const trelvo::test::PermissionBits asOwner; // read-only for root too
                const QString file = QString::fromStdString(r.file);
                if (r.fault == ReadOnly)
                    ASSERT_EQ(::chmod(r.file.c_str(), 0444), 0);
                else
                    ASSERT_TRUE(QFile::remove(file) && QDir().mkdir(file));
                if (road == SaveButton)
                    button(1)->click();
                else
                    QTest::keyClick(edit(1003), Qt::Key_Return);
                // The fault is undone first so that the files can be read again. rmdir works only
                // on an empty folder, so it also shows that the save put nothing inside. In that
                // case the node file is rewritten from the kept bytes, and the real evidence is
                // the configuration file and the folder listing.
                if (r.fault == ReadOnly)
                    ::chmod(r.file.c_str(), 0644);
                else
                    ASSERT_TRUE(QDir().rmdir(file) && writeFile(r.file, node));
            }
            EXPECT_EQ(messages.texts(), r.messages);
            EXPECT_EQ(readFile(path), ini);
            EXPECT_EQ(readFile(nodePath), node);
            EXPECT_EQ(filesInFolder(), setFiles);
        }
    }

    // The files writable again: the same edits reach both.
    const std::string ini = readFile(path);
    const std::string node = readFile(nodePath);
    messages.clear();
    button(1)->click();
    EXPECT_EQ(messages.texts(), QStringList({"保存成功"}));
    // Three rows with two ways of saving make six edits, and 0x20 + 6 is 0x26, or 38 in the
    // decimal form of the file.
    EXPECT_NE(readFile(path).find("dwWaveSel_0=38\n"), std::string::npos) << "0x26, the last edit";
    EXPECT_NE(readFile(path), ini);
    EXPECT_NE(readFile(nodePath), node);
    EXPECT_EQ(filesInFolder(), setFiles);
}

} // namespace

namespace {

// The source names are given as GBK bytes because writeIni copies them into the file as they are.
// Reading must turn them into Unicode, and saving a name typed as Unicode must give GBK bytes
// again.
TEST_F(CWaveBenchDlgTest, NamesAreGbkInTheFileAndUnicodeOnScreen)
{
    open(writeSet("PW", {{"\xc5\xe7\xcd\xb7", 257, {{"\xd0\xa1\xb5\xe3", 1, 0x1}}}}, nullptr));   // 喷头, 小点
    EXPECT_EQ(combo(1021)->itemText(0), QStringLiteral("喷头"));
    EXPECT_EQ(combo(1025)->itemText(0), QStringLiteral("小点"));
    addAnswers.push_back({QStringLiteral("新喷头"), "513"});
    button(1022)->click();
    button(1)->click();
    EXPECT_NE(readFile(openPath.toStdString()).find("szHeadName=\xd0\xc2\xc5\xe7\xcd\xb7\n"), std::string::npos);
}

// Resizing to half the size must have no effect, since a widget is never made smaller than its
// minimum size.
TEST_F(CWaveBenchDlgTest, WindowKeepsItsSizeAtSetUpAsTheMinimum)
{
    const QSize initial = dlg->size();
    EXPECT_EQ(dlg->minimumSize(), initial);
    dlg->show();
    dlg->resize(initial.width() / 2, initial.height() / 2);
    EXPECT_EQ(dlg->size(), initial);
}

} // namespace

namespace {

// Compares two failures that leave different states. If the node file name cannot be formed, the
// good set stays open and can still be saved; if the node file cannot be read, no set is open and
// Save fails.
TEST_F(CWaveBenchDlgTest, SetsWhoseNodeFileCannotBeUsedAreNotOpened)
{
    const QByteArray nodes = sampleNodes();
    const std::string good = writeSet("Good", kFourHeads, &nodes);
    // 260 letters exceed what common file systems allow for one name. The file is never written;
    // only its path is passed to the dialog.
    const std::string longName = std::string(260, 'L');
    const struct
    {
        const char *what;
        std::string path;
        const char *message;
    } cases[] = {
        {"node file is a folder", writeSet("Folder", kFourHeads, nullptr), "打开文件失败!"},
        {"node file name too long", dir.file(longName + ".bat"), "文件路径过长!"},
    };
    // Writing a file below FolderV.bat makes that name a folder, in the place where the node file
    // is expected.
    writeFile(dir.file("FolderV.bat/x"), "x");
    for (const auto &c : cases) {
        // The good set is opened again for each case, because the case before may have left none
        // open.
        open(good);
        messages.clear();
        open(c.path);
        EXPECT_EQ(messages.texts(), QStringList({c.message})) << c.what;
        messages.clear();
        button(1)->click();
        // The path field tells which set the dialog takes as open; the outcome of the save must
        // agree with it.
        const bool keptGood = edit(1001)->text() == QString::fromStdString(good);
        // A name that cannot be formed leaves the open set as it was; a node
        // file that cannot be read leaves none open.
        EXPECT_EQ(keptGood, std::string(c.message) == "文件路径过长!") << c.what;
        EXPECT_EQ(messages.texts(), QStringList({keptGood ? "保存成功" : "保存失败"})) << c.what;
    }
}

} // namespace

namespace {

// Damages a valid file in two ways, a value that is no number and a key that is gone. One message
// has to name both as section/key, and opening must not repair the file on disk.
TEST_F(CWaveBenchDlgTest, KeysMissingOrNotNumbersAreNamedAndTheFilesStayAsTheyWere)
{
    const QByteArray nodes = sampleNodes();
    const std::string path = writeSet("PW", {{"A", 257, {{"M", 1, 0x1}}}}, &nodes);
    std::string text = readFile(path);
    // The search text must exist, otherwise the test would pass on to a file that was never
    // damaged.
    const auto replace = [&text](const std::string &from, const std::string &to) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("g_level=0\n", "g_level=abc\n");
    replace("nHeadTypeID=257\n", "");
    writeFile(path, text);

    open(path);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "警告");
    EXPECT_EQ(messages.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(messages.boxes[0].text.contains("PRINT_WAVE_PARAM_0/nHeadTypeID"));
    EXPECT_TRUE(messages.boxes[0].text.contains("PRINT_WAVE_PARAM_0_DOT_MODE_0/g_level"));
    // The set still opens; nothing is written until the operator saves.
    EXPECT_EQ(combo(1021)->count(), 1);
    EXPECT_EQ(readFile(path), text);
    EXPECT_EQ(readFile(dir.file("PWV.bat")), nodes.toStdString());

    // A well-formed set opens without a message.
    messages.clear();
    open(writeSet("Good", kFourHeads, &nodes));
    EXPECT_TRUE(messages.boxes.empty()) << messages.texts().join(",").toStdString();
}

} // namespace

namespace {

// OnAbout returns only after the box is closed. The timer is therefore set first; it fires inside
// the event loop of the box, reads the texts and presses OK.
TEST_F(CWaveBenchDlgTest, AboutBoxShowsTheVersionAndClosesWithOk)
{
    QString title;
    QStringList labels;
    QTimer::singleShot(0, [&] {
        QWidget *about = QApplication::activeModalWidget();
        // A failed ASSERT here leaves only the lambda. The box would then stay open, because
        // nothing else presses OK.
        ASSERT_NE(about, nullptr);
        title = about->windowTitle();
        for (const QLabel *l : about->findChildren<QLabel *>())
            labels << l->text();
        about->findChild<QPushButton *>("1")->click();
    });
    dlg->OnAbout();
    EXPECT_EQ(title, QStringLiteral("关于 WaveBench"));
    EXPECT_TRUE(labels.contains(QStringLiteral("WaveBench，版本 1.0")));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace

namespace {

// A Save killed at any point (a kill, a power cut) leaves a set that the next
// open reads as one save, the one before or the one killed, with nothing of
// the killed write left beside it; a set that cannot be made one save again
// is told as broken when it is opened.
TEST_F(CWaveBenchDlgTest, ASaveKilledAnywhereReadsBackAsOneSaveOrIsToldBroken)
{
    using Step = WaveSetWriter::Step;
    const QByteArray nodes = sampleNodes();
    const auto filesIn = [](const TempDir &folder) {
        return QDir(QString::fromStdString(folder.path()))
            .entryList(QDir::Files | QDir::Hidden, QDir::Name)
            .join(' ')
            .toStdString();
    };
    const auto editBoth = [this] {
        edit(1004)->setText("0x26"); // the configuration
        typeInto(1037, "7");         // a node
    };
    // What the same edits make when the save runs to its end.
    TempDir whole{"waveset"};
    const std::string wholePath = whole.file("PW.bat");
    writeIni(wholePath, kFourHeads);
    ASSERT_TRUE(writeFile(whole.file("PWV.bat"), nodes.toStdString()));
    const std::string configBefore = readFile(wholePath);
    open(wholePath);
    editBoth();
    button(1)->click();
    ASSERT_EQ(messages.texts(), QStringList({"保存成功"}));
    const std::string configSaved = readFile(wholePath);
    const std::string nodeSaved = readFile(whole.file("PWV.bat"));
    // If the edits changed nothing, the old and the new save could not be told apart and the rows
    // below would prove nothing.
    ASSERT_NE(configSaved, configBefore);
    ASSERT_NE(nodeSaved, nodes.toStdString());
    // Which save a file holds.
    const auto saveOf = [](const std::string &bytes, const std::string &before, const std::string &saved) {
        return bytes == before ? "before" : bytes == saved ? "killed" : "neither";
    };

    // The note is the turning point. Killed before it, the old save stands; killed after it, the
    // next open completes the new one from the staged files. The last row removes a staged file
    // that is still needed, so the two files can no longer be brought together.
    const struct
    {
        const char *what;
        Step killedAt;
        bool stagedNodeGone; // something else removed the staged node file before the open
        const char *config;  // the save each file then holds
        const char *node;
        const char *shown;   // the first dot mode's first waveforms
    } rows[] = {
        {"killed with both files staged", Step::Staged, false, "before", "before", "0X00000021"},
        {"killed once the save is noted", Step::Noted, false, "killed", "killed", "0X00000026"},
        {"killed between the two files", Step::ConfigReplaced, false, "killed", "killed", "0X00000026"},
        {"killed with both in place", Step::NodeReplaced, false, "killed", "killed", "0X00000026"},
        {"killed between the two files, the staged node file gone", Step::ConfigReplaced, true, "killed", "before",
         "0X00000026"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        TempDir folder{"waveset"};
        const std::string path = folder.file("PW.bat");
        const std::string nodePath = folder.file("PWV.bat");
        writeIni(path, kFourHeads);
        ASSERT_TRUE(writeFile(nodePath, nodes.toStdString()));
        open(path);
        editBoth();
        messages.clear();
        // The hook is called at each step of a save and kills the process at the chosen one.
        // SIGKILL cannot be caught, so no destructor or clean-up code runs.
        WaveSetWriter::setStepHook([&r](Step step) {
            if (step == r.killedAt)
                std::raise(SIGKILL);
        });
        // The click runs in a child process, so the kill does not end the test run. What the child
        // wrote to disk stays, while the dialog in this process has not saved anything.
        EXPECT_EXIT(button(1)->click(), ::testing::KilledBySignal(SIGKILL), "");
        // Removed again, as the saves further down run in this process and would kill it.
        WaveSetWriter::setStepHook({});
        ASSERT_NE(filesIn(folder), "PW.bat PWV.bat") << "the killed save left its files";
        if (r.stagedNodeGone) {
            const QStringList staged = QDir(QString::fromStdString(folder.path())).entryList({"PWV.bat.*"}, QDir::Files);
            // Exactly one staged node file is expected at this point: the configuration file is
            // already replaced, the node file is not.
            ASSERT_EQ(staged.size(), 1);
            ASSERT_TRUE(QFile::remove(QString::fromStdString(folder.file(staged[0].toStdString()))));
        }

        // This open does the recovery. It also drops the edits still held by the dialog, so the
        // fields show what the files contain.
        open(path);
        // True only for the last row, where the configuration is new and the nodes are old.
        const bool twoSaves = std::string(r.config) != r.node;
        EXPECT_STREQ(saveOf(readFile(path), configBefore, configSaved), r.config);
        EXPECT_STREQ(saveOf(readFile(nodePath), nodes.toStdString(), nodeSaved), r.node);
        EXPECT_EQ(edit(1004)->text().toStdString(), r.shown);
        if (twoSaves) {
            ASSERT_EQ(messages.boxes.size(), 1u);
            EXPECT_EQ(messages.boxes[0].text,
                      QString("配置文件 %1 与节点文件 %2 不是同一次保存的, 上次保存未能完成! 请检查波形后重新保存。")
                          .arg(QString::fromStdString(path), QString::fromStdString(nodePath)));
            EXPECT_EQ(messages.boxes[0].icon, QMessageBox::Warning);
            // Saved again, the set is one save and says so no more.
            messages.clear();
            button(1)->click();
            EXPECT_EQ(messages.texts(), QStringList({"保存成功"}));
            open(path);
            // The list still holds just the message of the save, so opening added no warning.
            EXPECT_EQ(messages.texts(), QStringList({"保存成功"}));
        } else {
            EXPECT_TRUE(messages.boxes.empty()) << messages.texts().join("|").toStdString();
        }
        // Staged files and the note must be gone after every outcome, including the one reported
        // as broken.
        EXPECT_EQ(filesIn(folder), "PW.bat PWV.bat");
    }
}

} // namespace

namespace {

// The note of a save is a file like any other: one that names files but the
// set's own two and their staged files moves nothing, and the set is told
// as broken.
TEST_F(CWaveBenchDlgTest, ANoteNamingOtherFilesMovesNothing)
{
    const QByteArray nodes = sampleNodes();
    const std::string path = writeSet("PW", kFourHeads, &nodes);
    const std::string config = readFile(path);
    const std::string outside = dir.file("kept.txt");
    const std::string planted = "planted";
    // The digest matches the planted file, so the note cannot be turned down for a wrong checksum.
    // Only the names it gives are left as a reason.
    const QString digest =
        QCryptographicHash::hash(QByteArray::fromStdString(planted), QCryptographicHash::Sha256).toHex();
    const std::string nodePath = dir.file("PWV.bat");
    // Each row breaks one rule: the target must belong to the set, the staged file must have the
    // name of a staged file, and the configuration file must come first. The third row uses a
    // proper staged name for the node file but puts it in the first place.
    const struct
    {
        const char *what;
        std::string staged; // holds planted
        std::string target; // the first file the note names
    } rows[] = {
        {"a target outside the set", dir.file("planted.txt"), outside},
        {"a file no save staged", dir.file("planted.txt"), path},
        {"the node file in the configuration file's place", nodePath + ".trelvo-staged.1.0", nodePath},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(writeFile(outside, "kept"));
        ASSERT_TRUE(writeFile(r.staged, planted));
        const QJsonObject entry{{"staged", QString::fromStdString(r.staged)},
                                {"target", QString::fromStdString(r.target)},
                                {"sha256", digest}};
        // A second entry, so that the note lists two files as a set has. It names the
        // configuration file as its own staged file.
        const QJsonObject own{{"staged", QString::fromStdString(path)}, {"target", QString::fromStdString(path)},
                              {"sha256", "0"}};
        // The note lies beside the configuration file under the suffix the writer uses, so the
        // open finds it. It is written again for every row.
        ASSERT_TRUE(writeFile(path + WaveSetWriter::kNoteSuffix,
                              QJsonDocument(QJsonObject{{"writer", 0}, {"files", QJsonArray{entry, own}}})
                                  .toJson()
                                  .toStdString()));
        messages.clear();
        open(path);
        ASSERT_EQ(messages.boxes.size(), 1u) << r.what;
        // Only the start is compared; it is the same as in the message for a set whose files come
        // from two saves.
        EXPECT_TRUE(messages.boxes[0].text.startsWith("配置文件 ")) << messages.boxes[0].text.toStdString();
        EXPECT_EQ(readFile(outside), "kept");
        EXPECT_EQ(readFile(path), config);
        EXPECT_EQ(readFile(nodePath), nodes.toStdString());
        // The planted file must keep its content too, so it was neither moved nor used up.
        EXPECT_EQ(readFile(r.staged), planted);
        // Removed so that the next row starts without it.
        QFile::remove(QString::fromStdString(r.staged));
    }
}

} // namespace


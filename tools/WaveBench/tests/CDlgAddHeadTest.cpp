/*
 * Drives the add dialog without showing it: values go in, the set-up and OK handlers are called
 * directly, and the result and the recorded message boxes are checked. One test covers its use for
 * head types, the other its use for dot modes.
 */
#include "CDlgAddHead.h"
#include "WaveBenchTestKit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

TEST(CDlgAddHead, HeadUseOffersTheKnownIdsAndKeepsAnUnknownOne)
{
    // An empty ID ends up as 257, the first entry of the list. 258 and 1000 are not in the list
    // and must come back unchanged.
    const struct
    {
        const char *given;
        const char *result;
    } cases[] = {{"", "257"}, {"259", "259"}, {"513", "513"}, {"258", "258"}, {"1000", "1000"}};
    for (const auto &c : cases) {
        MessageRecorder messages;
        CDlgAddHead dlg;
        dlg.SetValues(QStringLiteral("Head"), QString::fromLatin1(c.given));
        dlg.OnInitDialog();
        auto *combo = dlg.findChild<QComboBox *>("1033");
        EXPECT_FALSE(combo->isHidden());
        EXPECT_EQ(dlg.findChild<QLineEdit *>("1032")->text(), "Head");
        dlg.OnBnClickedOk();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        QString name;
        QString id;
        dlg.GetValues(name, id);
        EXPECT_EQ(id, c.result) << c.given;
        EXPECT_TRUE(messages.boxes.empty());
    }
    // A dialog given no values shows the plain list, without an entry added for an unknown ID.
    CDlgAddHead dlg;
    dlg.OnInitDialog();
    EXPECT_EQ(entries(dlg.findChild<QComboBox *>("1033")),
              QStringList({"EPSON_DX5_DX7 257", "EPSON_TX800_XP600_D3000 259", "EPSON_W5113_4720_I3200_1600 260",
                           "RICOH_G5I 513"}));
}

TEST(CDlgAddHead, EmptyNameIsRefusedAndTheDialogStays)
{
    MessageRecorder messages;
    CDlgAddHead dlg;
    dlg.setDotModeUse();
    dlg.OnInitDialog();
    EXPECT_TRUE(dlg.findChild<QComboBox *>("1033")->isHidden());
    EXPECT_EQ(dlg.findChild<QLabel *>("1035")->text(), "点型名称");
    // The name was never filled in, so OK has to warn and must not accept.
    dlg.OnBnClickedOk();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, "名称不能为空");
    EXPECT_EQ(messages.boxes[0].caption, "警告");
    EXPECT_EQ(messages.boxes[0].icon, QMessageBox::Warning);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
}

} // namespace

// The English names a fresh install shows: the staged "System/english.xml"
// against the tree the tool shows, and the tool window switched to English.
#include "CPrintParam.h"
#include "HeadConfigLayout.h"
#include "ParamFile.h"
#include "PropertyGrid.h"
#include "QtGbk.h"
#include "TunerFixture.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTest>

namespace {

// Looks for CJK punctuation, common ideographs and full-width forms, so a leftover full-width
// colon or bracket counts as Chinese too. The pattern is static and is built once, as the function
// runs for thousands of texts.
bool hasChinese(const QString &text)
{
    static const QRegularExpression cjk(QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return text.contains(cjk);
}

// Every group and parameter of the shown tree has an English twin along the
// same path, named and described without Chinese.
void expectTwins(const ParamGroup &shown, const ParamGroup &english, const std::string &path,
                 std::vector<std::string> &faults)
{
    // An item needs a non-empty alias without Chinese. Its description may be empty but not
    // Chinese. Faults are collected rather than asserted, so one run finds them all.
    for (const ParamItem &item : shown.items) {
        // The path leaves out the root's name and joins groups with slashes, as in
        // "TL_HEAD_CONFIG/nHeadsItemOpen/nHeadsItemOpen_2".
        const std::string where = path + item.name;
        const ParamItem *twin = findItem(english, item.name);
        if (!twin)
            faults.push_back(where + ": no English twin");
        else if (twin->alias.empty() || hasChinese(trelvo::text::fromGbk(twin->alias))
                 || hasChinese(trelvo::text::fromGbk(twin->desc)))
            faults.push_back(where + ": " + twin->alias + " / " + twin->desc);
    }
    for (const ParamGroup &group : shown.groups) {
        const std::string where = path + group.name;
        const ParamGroup *twin = findChild(english, group.name);
        if (!twin) {
            faults.push_back(where + ": no English twin");
            // Without a twin there is nothing to compare the children with, so a missing group is
            // reported once and not again for everything inside it.
            continue;
        }
        if (twin->alias.empty() || hasChinese(trelvo::text::fromGbk(twin->alias)))
            faults.push_back(where + ": " + twin->alias);
        expectTwins(group, *twin, where + "/", faults);
    }
}

TEST(EnglishNames, TheStagedFileNamesEveryGroupAndParameterTheToolShows)
{
    CPrintParam printParam;
    ParamGroup shown = printParam.printerTree(CPrintParam::defaultRecord());
    // The head group is converted first because the tool shows its editing layout; the English
    // names must match that one, not the stored layout.
    ASSERT_EQ(HeadConfigLayout(printParam).toEditing(shown), HeadConfigLayout::Converted);
    ParamGroup english;
    ASSERT_TRUE(OpenParamFile((trelvo::test::binDir() + "/System/english.xml").c_str(), english));
    std::vector<std::string> faults;
    expectTwins(shown, english, std::string(), faults);
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(faults.empty()) << faults.size() << " without English, the first: " << faults.front();
}

// Extends the fixture with the staged System and SoftConfig folders, so the dialog starts on
// shipped files instead of ones a test has written.
class FreshInstallTuner : public Tuner
{
protected:
    void SetUp() override
    {
        // The base class goes first, since the copy needs the directory returned by dir(). A
        // failed copy is fatal and keeps the test body from running.
        Tuner::SetUp();
        ASSERT_TRUE(trelvo::test::copyStaged(dir().toStdString(), {"System", "SoftConfig"}));
    }
    // Appends the row itself and then its sub-rows, depth first, so group rows are checked along
    // with parameter rows.
    static void collect(PropertyGridProperty *row, QList<PropertyGridProperty *> &rows)
    {
        rows.append(row);
        for (int i = 0; i < row->subItemCount(); ++i)
            collect(row->subItem(i), rows);
    }
};

TEST_F(FreshInstallTuner, ChoosingEnglishShowsEnglishGroupsAndParameters)
{
    m_dlg = start();
    ASSERT_EQ(m_dlg->currentFile(), softConfig("trelvo_default.xml"));
    // Index 0 is the Chinese start state, which the single key press below relies on to land on
    // English.
    ASSERT_EQ(m_dlg->m_cbLanguage->currentIndex(), 0);
    ASSERT_EQ(m_dlg->propertyGrid()->property(0)->name(), QStringLiteral("界面显示配置"));

    // A key press makes the combo box emit activated as it does for a user; setCurrentIndex would
    // not.
    QTest::keyClick(m_dlg->m_cbLanguage, Qt::Key_Down); // the operator picks "English"
    ASSERT_EQ(m_dlg->m_cbLanguage->currentText(), "English");

    QStringList groups;
    for (int i = 0; i < m_dlg->propertyGrid()->propertyCount(); ++i)
        groups << m_dlg->propertyGrid()->property(i)->name();
    // Comparing the whole list fixes the order and the number of groups as well as their names.
    EXPECT_EQ(groups, (QStringList{"Display settings", "Print settings", "Print heads", "System", "Board", "Speeds",
                                   "Functions", "Actions", "Cleaning", "Test charts", "Cylinder print"}));
    QList<PropertyGridProperty *> rows;
    for (int i = 0; i < m_dlg->propertyGrid()->propertyCount(); ++i)
        collect(m_dlg->propertyGrid()->property(i), rows);
    // Guards the loop below, which would pass without checking anything if few or no rows were
    // collected.
    EXPECT_GT(rows.size(), 3000);
    for (PropertyGridProperty *row : rows)
        ASSERT_FALSE(hasChinese(row->name()) || hasChinese(row->description()))
            << row->name().toStdString() << ": " << row->description().toStdString();

    // Samples that tie a name to its own description, which the search for Chinese above cannot
    // do.
    const struct
    {
        const char *name;
        const char *description;
    } shown[] = {
        {"Print direction", "0: left only; 1: right only; 2: both directions"},
        {"PRN channel of colour 0", "0: k, 1: C, 2: M, 3: Y, 4: LC, 5: LM, 6: LY, 7: LK, 8: White, 9: Oil, 10: Spot, "
                                    "11: O, 12: R, 13: G, 14: B, 15: Close"},
        {"Ink price", "Unit: per millilitre"},
        {"Waveform folder", "Must be a folder in the program's wave folder"},
    };
    for (const auto &s : shown) {
        PropertyGridProperty *r = row(QString::fromUtf8(s.name));
        ASSERT_NE(r, nullptr) << s.name;
        EXPECT_EQ(r->description(), QString::fromUtf8(s.description));
    }
    // The folder row stays a folder row under its English name.
    EXPECT_EQ(row("Waveform folder")->kind(), PropertyGridProperty::Folder);
}

} // namespace

/*
 * Prepares a temporary program folder with a simulated board and works the dialog's property grid
 * the way an operator would. A test puts its files in place, calls start() and keeps the dialog in
 * m_dlg, because row() and the editing helpers reach the grid through it. The message box and
 * chooser overrides answer at once from members the test sets, so no modal window blocks the run.
 */
#include "TunerFixture.h"

#include "CPrintParam.h"
#include "Gbk.h"
#include "ParamFile.h"
#include "PropertyGrid.h"
#include "PropertyPathEditor.h"
#include "TrelvoPrinter.h"
#include "TrelvoPrinterSim.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

// Keeps each box for later checks. The preset answer is given only if the box offers that button:
// with Yes preset, a Yes/No box gets Yes and a plain OK box gets Ok.
QMessageBox::StandardButton TestTunerDlg::messageBox(const QString &text, const QString &title,
                                                     QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    boxes.push_back({text, title, icon, buttons});
    return buttons.testFlag(answer) ? answer : QMessageBox::Ok;
}

// Counting the calls lets a test tell that no save dialog was asked for; the preset name is
// ignored.
QString TestTunerDlg::chooseSaveFile(const QString &)
{
    ++saveDialogs;
    return saveAnswer;
}

void Tuner::SetUp()
{
    for (const char *sub : {"SoftConfig", "System", "wave", "Action"})
        QDir().mkpath(dir() + "/" + sub);
    // The board state lies inside the temporary folder, so it is not shared with another test.
    ASSERT_EQ(tlsimSetStateDir((m_program.path() + "/BoardSim").c_str()), 0);
    tlsimSetProgramDir(m_program.path().c_str());
    tlsimSetTimeScale(0);
}

void Tuner::TearDown()
{
    // The dialog goes first, while the board connections are still open. The folder is a member
    // and outlives both steps.
    m_dlg.reset();
    tlCloseAll();
}

void Tuner::writeDefaultFile(const QString &path)
{
    CPrintParam printParam;
    ASSERT_TRUE(printParam.saveConfigFile(path.toStdString().c_str(), CPrintParam::defaultRecord()));
}

void Tuner::writeTree(const QString &path, const ParamGroup &tree)
{
    ASSERT_TRUE(SaveParamFile(path.toStdString().c_str(), tree));
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// read the test goes on with whatever tree was filled.
ParamGroup Tuner::readTree(const QString &path)
{
    ParamGroup tree;
    EXPECT_TRUE(OpenParamFile(path.toStdString().c_str(), tree)) << path.toStdString();
    return tree;
}

void Tuner::setDeviceConfigPath(const std::string &name)
{
    ASSERT_TRUE(trelvo::test::writeFile(m_program.path() + "/System/DeviceConfig.ini", "[config]\r\npath=" + name + "\r\n"));
}

std::unique_ptr<TestTunerDlg> Tuner::start()
{
    auto dlg = std::make_unique<TestTunerDlg>(dir());
    dlg->OnInitDialog();
    return dlg;
}

PropertyGridProperty *Tuner::row(const QString &name) const
{
    return m_dlg->propertyGrid()->findItemByName(name);
}

// processEvents alone may leave deleteLater objects alive, and findChild could then return the
// editor of an earlier edit. The second call deletes them.
void Tuner::settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A failed ASSERT leaves only this helper, not the calling test. For a path row the line edit sits
// inside the PropertyPathEditor, so that inner one is used.
void Tuner::typeInto(PropertyGridProperty *r, const QString &text)
{
    ASSERT_NE(r, nullptr);
    settle();
    ASSERT_TRUE(m_dlg->propertyGrid()->editProperty(r));
    QWidget *viewport = m_dlg->propertyGrid()->treeWidget()->viewport();
    auto *edit = viewport->findChild<QLineEdit *>("propertyTextEditor");
    if (auto *path = viewport->findChild<PropertyPathEditor *>("propertyPathEditor"))
        edit = path->lineEdit();
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
    settle();
}

void Tuner::pick(PropertyGridProperty *r, const QString &option)
{
    ASSERT_NE(r, nullptr);
    settle();
    ASSERT_TRUE(m_dlg->propertyGrid()->editProperty(r));
    auto *combo = m_dlg->propertyGrid()->treeWidget()->viewport()->findChild<QComboBox *>("propertyOptionEditor");
    ASSERT_NE(combo, nullptr);
    const int index = combo->findText(option);
    ASSERT_GE(index, 0) << option.toStdString();
    combo->setCurrentIndex(index);
    // Setting the index from code does not send activated, which Qt keeps for a choice by the
    // user, so it is sent by hand.
    emit combo->activated(index);
    settle();
}

void Tuner::choose(PropertyGridProperty *r, const QString &path)
{
    ASSERT_NE(r, nullptr);
    settle();
    // path is captured by copy because the chooser stays installed after this call returns.
    m_dlg->propertyGrid()->setPathChooser([path](const PropertyGridProperty &, const QString &) { return path; });
    ASSERT_TRUE(m_dlg->propertyGrid()->editProperty(r));
    auto *editor = m_dlg->propertyGrid()->treeWidget()->viewport()->findChild<PropertyPathEditor *>("propertyPathEditor");
    ASSERT_NE(editor, nullptr);
    editor->browseButton()->click();
    settle();
}

ParamItem makeItem(const std::string &name, const std::string &alias, const std::string &type,
                   const std::string &value, const std::string &desc)
{
    ParamItem item;
    item.name = name;
    item.alias = alias;
    item.type = type;
    item.desc = desc;
    SetParamValueFromText(item, value);
    return item;
}

// Looks at the group's own items only, first match wins, null if none. The pointer leads into
// group, so the group must outlive it.
const ParamItem *findItem(const ParamGroup &group, const std::string &name)
{
    for (const ParamItem &item : group.items)
        if (item.name == name)
            return &item;
    return nullptr;
}

const ParamGroup *findChild(const ParamGroup &group, const std::string &name)
{
    for (const ParamGroup &g : group.groups)
        if (g.name == name)
            return &g;
    return nullptr;
}

std::string gbk(const char *utf8)
{
    return trelvo::text::utf8ToGbk(utf8);
}

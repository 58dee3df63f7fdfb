// The scheme manager offscreen: adding, saving, loading and deleting schemes,
// with the operator's answers scripted.
#include "FileDialogSeen.h"
#include "PermissionBits.h"
#include "RIPSchemeWidget.h"
#include "RipSchemeFile.h"
#include "RipWindowFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include <sys/stat.h>

namespace {

// Builds the scheme manager on the fixture's application folder and sends its messages to the
// script, so a test reads them through texts() and boxes and steers questions with answer. The
// helpers look widgets up by object name, and findChild gives null when a name no longer matches,
// so renaming a widget in the form breaks these tests.
class RipSchemeWidgetTest : public RipWindowFixture
{
protected:
    std::unique_ptr<RIPSchemeWidget> make()
    {
        auto w = std::make_unique<RIPSchemeWidget>(app, nullptr);
        // Set before a test can press anything, so messages raised by those actions reach the
        // script.
        w->setMessenger(messenger());
        return w;
    }
    static QLineEdit *edit(QObject *o, const char *n) { return o->findChild<QLineEdit *>(n); }
    static QListWidget *list(QObject *o) { return o->findChild<QListWidget *>("listWidget"); }
    // The enabled state of this group box is what the tests take as "a scheme is open for
    // editing".
    static bool editing(QObject *o) { return o->findChild<QGroupBox *>("groupBox_14")->isEnabled(); }
    QString scheme(const QString &name) const { return app + "/RIP/Scheme/" + name; }
    // The operator opens the first listed scheme: a double click on it.
    static void openFirst(RIPSchemeWidget *w)
    {
        w->show();
        // Item rectangles and mouse events need a window that is really on screen. A failed
        // ASSERT_ returns from this helper only, so callers check the loaded fields afterwards.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QListWidget *schemes = list(w);
        // visualItemRect answers in viewport coordinates, which is why the clicks go to the
        // viewport and not to the list itself.
        const QPoint at = schemes->visualItemRect(schemes->item(0)).center();
        QTest::mouseClick(schemes->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(schemes->viewport(), Qt::LeftButton, {}, at);
    }
};

} // namespace

TEST_F(RipSchemeWidgetTest, AddConfirmAndSaveMakeACompleteScheme)
{
    auto w = make();
    EXPECT_FALSE(editing(w.get()));
    QSignalSpy updated(w.get(), &RIPSchemeWidget::sigSchemeUpdata);
    w->onBtnAddClicked();
    EXPECT_EQ(edit(w.get(), "lineEdit")->text(), "Scheme1");
    EXPECT_EQ(edit(w.get(), "ledit_prnBit_2")->text(), "1");
    // Add only proposes a name and fills in defaults. The fields stay locked until onSchemeNameOK
    // accepts the name, which also freezes the name field.
    EXPECT_FALSE(editing(w.get()));
    w->onSchemeNameOK();
    EXPECT_TRUE(editing(w.get()));
    EXPECT_TRUE(edit(w.get(), "lineEdit")->isReadOnly());
    edit(w.get(), "ledit_dpiX_2")->setText("1440");
    // Text that is no number is not refused on saving; it is stored as 0, as the check of nBit
    // below shows.
    edit(w.get(), "ledit_prnBit_2")->setText("two");
    w->findChild<QRadioButton *>("rdbtn6c_2")->setChecked(true);
    w->onBtnSaveClicked();
    // Without a curve the save first asks, and the fixture's initial answer lets it go on to the
    // default one.
    EXPECT_EQ(texts(), (QStringList{"No linearization file, should default linearization be used?", "Added successfully!"}));
    EXPECT_TRUE(RipSchemeFile::isComplete(app, "Scheme1"));
    EXPECT_EQ(QFileInfo(scheme("Scheme1/Scheme1.bin")).size(), 13026);
    const RipSchemeFile f = RipSchemeFile::read(scheme("Scheme1/Scheme1.ini"));
    EXPECT_EQ(f.nDpiX, 1440u);
    EXPECT_EQ(f.nBit, 0u);
    EXPECT_EQ(f.ColorChan, 2u);
    EXPECT_EQ(f.CureDir, ""); // written before the default curve was copied
    EXPECT_EQ(list(w.get())->count(), 1);
    // The spy has watched since before Add, so the whole sequence of adding, naming and saving
    // announces itself once.
    EXPECT_EQ(updated.count(), 1);
    // A second "Add" proposes the next number; confirming a taken name refuses.
    w->onBtnAddClicked();
    edit(w.get(), "lineEdit")->setText("Scheme1");
    w->onSchemeNameOK();
    EXPECT_EQ(texts().last(), "The folder already exists!");
}

TEST_F(RipSchemeWidgetTest, WithoutTheDefaultCurveNothingIsAddedNorSaidToBe)
{
    // Takes away the source of the default linearization, so the question is still asked but the
    // copy after it fails.
    QFile::remove(app + "/RIP/Config/CurveData.bin");
    auto w = make();
    w->onBtnAddClicked();
    w->onSchemeNameOK();
    w->onBtnSaveClicked();
    EXPECT_EQ(texts(), (QStringList{"No linearization file, should default linearization be used?",
                                    "Use default linearization file error!"}));
    // Confirming the name already made this folder, so the failed save has to remove it again, and
    // only it.
    EXPECT_FALSE(QFileInfo::exists(scheme("Scheme1")));
    EXPECT_TRUE(QFileInfo(app + "/RIP/Scheme").isDir()); // the root stays
    EXPECT_EQ(list(w.get())->count(), 0);
}

TEST_F(RipSchemeWidgetTest, NamesThatAreNoPlainFolderNameAreRefused)
{
    QDir(app).mkpath("System");
    auto w = make();
    // The empty name and "." would resolve to the scheme root itself and ".." to its parent, so
    // cleaning up after a failed save under such a name could take every scheme along.
    for (const char *name : {"../System", "a/b", "", "..", "."}) {
        SCOPED_TRACE(name);
        boxes.clear();
        w->onBtnAddClicked();
        edit(w.get(), "lineEdit")->setText(name);
        w->onSchemeNameOK();
        w->onBtnSaveClicked();
        // One refusal comes from confirming and one from saving: the save checks the name itself
        // and does not rely on the earlier step.
        EXPECT_EQ(texts(), (QStringList{"The scheme name is not valid!", "The scheme name is not valid!"}));
    }
    EXPECT_TRUE(QFileInfo(app + "/System").isDir());
    EXPECT_TRUE(QFileInfo(app + "/RIP/Scheme").isDir());
}

TEST_F(RipSchemeWidgetTest, LoadSaveAndDeleteAListedScheme)
{
    QDir(app).mkpath("RIP/Scheme/Matte");
    RipSchemeFile stored;
    stored.nDpiX = 600;
    stored.ColorChan = 1;
    stored.ripEngine = 1;
    // No such profile exists, so the combo box falls back to entry 0 and the next save stores an
    // empty name.
    stored.IccRgbProfile = "gone.icc";
    ASSERT_TRUE(stored.write(scheme("Matte/Matte.ini")));
    trelvo::test::writeFile(scheme("Matte/Matte.bin").toStdString(), "curve");
    trelvo::test::writeFile(scheme("Matte/Matte.icc").toStdString(), "icc");
    trelvo::test::writeFile(scheme("Matte/other.icc").toStdString(), "icc");
    // The files have to be in place first, because the list is already filled when the widget has
    // been built.
    auto w = make();
    ASSERT_EQ(list(w.get())->count(), 1);
    // Nothing is selected yet, so this asks for a selection and deletes nothing.
    w->onBtnDelClicked();
    EXPECT_EQ(texts().last(), "Please select project!");
    w->onSchemeItemClicked(list(w.get())->item(0));
    EXPECT_TRUE(editing(w.get()));
    EXPECT_EQ(edit(w.get(), "ledit_dpiX_2")->text(), "600");
    EXPECT_TRUE(w->findChild<QRadioButton *>("rdbtn6c_2")->isChecked());
    // Two profiles lie in the folder; the one shown bears the scheme's name.
    EXPECT_EQ(edit(w.get(), "lineEdit_IccPath")->text(), "Matte.icc");
    EXPECT_EQ(w->findChild<QComboBox *>("comboBox")->currentIndex(), 1);
    EXPECT_EQ(w->findChild<QComboBox *>("comboBox_ICC_RGB")->currentIndex(), 0);

    // An emptied path means "no profile": the save then removes each .icc file in the folder, also
    // other.icc, which was never shown.
    edit(w.get(), "lineEdit_IccPath")->clear();
    w->onBtnSaveClicked();
    EXPECT_EQ(texts().last(), "Successfully saved!");
    EXPECT_FALSE(QFileInfo::exists(scheme("Matte/Matte.icc")));
    EXPECT_FALSE(QFileInfo::exists(scheme("Matte/other.icc")));
    const RipSchemeFile saved = RipSchemeFile::read(scheme("Matte/Matte.ini"));
    // The stored 1 was shown as the 6c button, and that button saves as 2, so loading and saving
    // without touching it still changes the value.
    EXPECT_EQ(saved.ColorChan, 2u);
    EXPECT_EQ(saved.IccRgbProfile, "");

    // 0 declines the question and 1 accepts it.
    answer = 0;
    w->onBtnDelClicked();
    EXPECT_EQ(texts().last(), "Are you sure to delete?Matte");
    EXPECT_TRUE(QFileInfo::exists(scheme("Matte")));
    answer = 1;
    // Created after the save above, so it counts the deletion alone.
    QSignalSpy updated(w.get(), &RIPSchemeWidget::sigSchemeUpdata);
    w->onBtnDelClicked();
    EXPECT_FALSE(QFileInfo::exists(scheme("Matte")));
    EXPECT_EQ(list(w.get())->count(), 0);
    EXPECT_EQ(updated.count(), 1);
    const int seen = int(boxes.size());
    w->onBtnDelClicked(); // already gone: nothing, silently
    EXPECT_EQ(int(boxes.size()), seen);
}

TEST_F(RipSchemeWidgetTest, IccFileOfAListedSchemeIsReplacedOnlyWhenConfirmed)
{
    QDir(app).mkpath("RIP/Scheme/Gloss");
    // Default values are enough here, as the test is about the profile beside the scheme file.
    RipSchemeFile().write(scheme("Gloss/Gloss.ini"));
    trelvo::test::writeFile(scheme("Gloss/Gloss.bin").toStdString(), "curve");
    trelvo::test::writeFile(scheme("Gloss/Gloss.icc").toStdString(), "old");
    // An ICC header is 128 bytes long and carries the signature "acsp" at byte 36. The other file
    // has 200 bytes but no signature, so length alone does not pass.
    std::string profile(128, '\0');
    profile.replace(36, 4, "acsp");
    trelvo::test::writeFile((app + "/new.icc").toStdString(), profile);
    trelvo::test::writeFile((app + "/text.icc").toStdString(), std::string(200, 'x'));
    auto w = make();
    w->onSchemeItemClicked(list(w.get())->item(0));
    // An empty path is what a cancelled chooser returns, and it must end without a message.
    w->setIccChooser([] { return QString(); });
    w->onBtnBrowseClicked();
    EXPECT_TRUE(boxes.empty());
    w->setIccChooser([this] { return app + "/text.icc"; }); // no profile: refused before anything changes
    w->onBtnBrowseClicked();
    EXPECT_EQ(texts().last(), "ICC add failed!");
    EXPECT_EQ(trelvo::test::readFile(scheme("Gloss/Gloss.icc").toStdString()), "old");
    w->setIccChooser([this] { return app + "/new.icc"; });
    answer = 0;
    w->onBtnBrowseClicked();
    EXPECT_EQ(trelvo::test::readFile(scheme("Gloss/Gloss.icc").toStdString()), "old");
    answer = 1;
    // A file its owner may only read cannot simply be overwritten, yet a confirmed replacement has
    // to get through; removing it first needs only a writable folder.
    QFile::setPermissions(scheme("Gloss/Gloss.icc"), QFileDevice::ReadOwner); // read-only
    w->onBtnBrowseClicked();
    EXPECT_EQ(trelvo::test::readFile(scheme("Gloss/Gloss.icc").toStdString()), profile);
    // Right after browsing, the field holds the full path of the source, whereas a loaded scheme
    // shows just the file name.
    EXPECT_EQ(edit(w.get(), "lineEdit_IccPath")->text(), app + "/new.icc");
}

TEST_F(RipSchemeWidgetTest, TheIccBrowseListsTheProfilesInAnyLetterCase)
{
    const QString profiles = app + "/RIP/ICC Profile";
    ASSERT_TRUE(filedialogseen::putEveryKind(profiles));
    auto w = make();
    QTest::mouseClick(w->findChild<QPushButton *>("pushButton"), Qt::LeftButton); // Add
    // Return in the name field confirms the name, which is what enables the browse button.
    QTest::keyClick(edit(w.get(), "lineEdit"), Qt::Key_Return);
    auto *browse = w->findChild<QPushButton *>("btn_browse");
    ASSERT_TRUE(browse->isEnabled());
    // The filter spells one suffix in small and one in capital letters, yet all four spellings are
    // expected, so matching must ignore case.
    const QMap<QString, QStringList> expected = {{"ICC File (*.icc *.ICM)", {"j.icc", "k.ICM", "l.ICC", "m.icm"}}};
    const FileDialogSeen seen =
        seeNextFileDialog([&] { QTest::mouseClick(browse, Qt::LeftButton); }, profiles, expected);
    ASSERT_TRUE(seen.opened);
    EXPECT_EQ(seen.startFolder, profiles);
    EXPECT_EQ(seen.filters, QStringList{"ICC File (*.icc *.ICM)"});
    EXPECT_EQ(seen.listed, expected);
    EXPECT_TRUE(boxes.empty()) << "cancelled: nothing copied, nothing said";
}

// A save whose scheme file cannot be written says so, naming the file; the
// file and every reader in this process keep the values the file holds. With
// the file writable again the same Save stores and says so.
TEST_F(RipSchemeWidgetTest, ASaveThatCannotWriteTheSchemeFileSaysSo)
{
    QDir(app).mkpath("RIP/Scheme/Matte");
    const QString ini = scheme("Matte/Matte.ini");
    RipSchemeFile stored;
    stored.nDpiX = 600;
    stored.nBit = 2;
    ASSERT_TRUE(stored.write(ini));
    trelvo::test::writeFile(scheme("Matte/Matte.bin").toStdString(), "curve");
    // The two cases close different ways round a lock. Renaming a new file into place would ignore
    // the mode of the old file, and writing into the existing file would ignore the mode of its
    // folder; the save must refuse in both.
    const struct
    {
        const char *what;
        QString locked;
        mode_t mode, writable;
    } cases[] = {
        {"the scheme file read-only", ini, 0444, 0644},
        {"the scheme folder read-only", scheme("Matte"), 0555, 0755},
    };
    auto w = make();
    openFirst(w.get());
    ASSERT_EQ(edit(w.get(), "ledit_dpiX_2")->text(), "600");
    auto *save = w->findChild<QPushButton *>("btn_Para_Ok_2");
    // One spy serves both cases, which is why it is cleared at the end of each round.
    QSignalSpy updated(w.get(), &RIPSchemeWidget::sigSchemeUpdata);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        edit(w.get(), "ledit_dpiX_2")->setText("1440");
        edit(w.get(), "ledit_prnBit_2")->setText("3");
        {
            const trelvo::test::PermissionBits asOwner; // read-only for root too
            ::chmod(QFile::encodeName(c.locked).constData(), c.mode);
            QTest::mouseClick(save, Qt::LeftButton);
            ::chmod(QFile::encodeName(c.locked).constData(), c.writable);
        }
        EXPECT_EQ(texts(), QStringList{"The scheme file " + ini + " cannot be written, nothing was saved!"});
        EXPECT_EQ(updated.count(), 0);
        // Looks at the raw text on disk, so a value merely held in memory by the reader cannot
        // hide what the file contains.
        EXPECT_TRUE(QString::fromStdString(trelvo::test::readFile(ini.toStdString())).contains("nDpiX=600"));
        // What the RIP dialog and the job runner read, and the manager opened anew.
        const RipSchemeFile seen = RipSchemeFile::read(ini);
        EXPECT_EQ(seen.nDpiX, 600u);
        EXPECT_EQ(seen.nBit, 2u);
        // A second manager, built while the first still shows the unsaved 1440 and 3, must load
        // the stored 600 and 2.
        auto again = make();
        openFirst(again.get());
        EXPECT_EQ(edit(again.get(), "ledit_dpiX_2")->text(), "600");
        EXPECT_EQ(edit(again.get(), "ledit_prnBit_2")->text(), "2");

        // Nothing is typed again: the failed save left the edits in the fields, so the same button
        // now stores 1440.
        QTest::mouseClick(save, Qt::LeftButton);
        EXPECT_EQ(texts().last(), "Successfully saved!");
        EXPECT_EQ(updated.count(), 1);
        EXPECT_EQ(RipSchemeFile::read(ini).nDpiX, 1440u);
        EXPECT_TRUE(QString::fromStdString(trelvo::test::readFile(ini.toStdString())).contains("nDpiX=1440"));
        updated.clear();
        // Puts 600 and 2 back, since the next case again expects them in the file after its failed
        // save.
        ASSERT_TRUE(stored.write(ini));
    }
}

// A new scheme whose folder turned read-only after its name was confirmed:
// the write is reported, nothing is listed.
TEST_F(RipSchemeWidgetTest, ANewSchemeThatCannotBeWrittenIsNotAdded)
{
    auto w = make();
    w->show();
    // The button and the Return key take the operator's route here, and afterwards the scheme's
    // folder exists but holds no scheme file.
    QTest::mouseClick(w->findChild<QPushButton *>("pushButton"), Qt::LeftButton);
    QTest::keyClick(edit(w.get(), "lineEdit"), Qt::Key_Return);
    ASSERT_TRUE(editing(w.get()));
    const QString folder = scheme("Scheme1");
    QSignalSpy updated(w.get(), &RIPSchemeWidget::sigSchemeUpdata);
    {
        const trelvo::test::PermissionBits asOwner;
        ::chmod(QFile::encodeName(folder).constData(), 0555);
        QTest::mouseClick(w->findChild<QPushButton *>("btn_Para_Ok_2"), Qt::LeftButton);
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    }
    // This is the only message, so the scheme file is tried before the question about the default
    // linearization is asked.
    EXPECT_EQ(texts(), QStringList{"The scheme file " + folder + "/Scheme1.ini cannot be written, nothing was saved!"});
    EXPECT_EQ(list(w.get())->count(), 0);
    EXPECT_EQ(updated.count(), 0);
    // The folder made on confirming the name is gone again, so the same name is free for another
    // try.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

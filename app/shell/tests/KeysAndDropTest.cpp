// Keyboard jogs (which key starts and which release stops a jog) and the
// files a drop turns into print input.
#include "DropJob.h"
#include "JogKeys.h"
#include "TestSupport.h"
#include "PermissionBits.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using trelvo::test::TempDir;
using trelvo::test::writeFile;

// The keypad flag next to Ctrl is tolerated because Qt sets it for arrow keys on the keypad. Shift
// or Alt next to Ctrl yields NoJog, as does a missing Ctrl.
TEST(JogKeys, PressStartsOnlyWithCtrlAlone)
{
    const struct
    {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        JogKeys::Jog jog;
    } rows[] = {
        {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, JogKeys::XLeft},
        {"Ctrl+Right", Qt::Key_Right, Qt::ControlModifier, JogKeys::XRight},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, JogKeys::YFront},
        {"Ctrl+Down", Qt::Key_Down, Qt::ControlModifier, JogKeys::YBack},
        {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier, JogKeys::ZUp},
        {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier, JogKeys::ZDown},
        {"keypad arrow", Qt::Key_Left, Qt::ControlModifier | Qt::KeypadModifier, JogKeys::XLeft},
        {"no Ctrl", Qt::Key_Left, Qt::NoModifier, JogKeys::NoJog},
        {"Shift+Ctrl", Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, JogKeys::NoJog},
        {"Ctrl+Alt", Qt::Key_Up, Qt::ControlModifier | Qt::AltModifier, JogKeys::NoJog},
        {"another key", Qt::Key_Home, Qt::ControlModifier, JogKeys::NoJog},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the trace
        // names the row.
        EXPECT_EQ(JogKeys::forPress(r.key, r.modifiers), r.jog);
    }
}

// The status is a bit mask, and a release counts only if the bit of that key's own direction is
// set. With 0x40, Left gives XLeft but Right gives NoJog. The feeding row carries a second bit,
// 0x80000, which must not hide 0x80. Key_A with 0xFFFF has every direction bit of the other rows
// set and still stops nothing.
TEST(JogKeys, ReleaseStopsOnlyWhileItsAxisRunsThatWay)
{
    const struct
    {
        const char *what;
        int key;
        unsigned status;
        JogKeys::Jog jog;
    } rows[] = {
        {"left while moving left", Qt::Key_Left, 0x40, JogKeys::XLeft},
        {"right while moving left", Qt::Key_Right, 0x40, JogKeys::NoJog},
        {"right while moving right", Qt::Key_Right, 0x20, JogKeys::XRight},
        {"up while feeding", Qt::Key_Up, 0x80 | 0x80000, JogKeys::YFront},
        {"down while backing", Qt::Key_Down, 0x100, JogKeys::YBack},
        {"page up while Z rises", Qt::Key_PageUp, 0x200, JogKeys::ZUp},
        {"page down while Z sinks", Qt::Key_PageDown, 0x400, JogKeys::ZDown},
        {"left, axis stopped", Qt::Key_Left, 0, JogKeys::NoJog},
        {"other key", Qt::Key_A, 0xFFFF, JogKeys::NoJog},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(JogKeys::forRelease(r.key, r.status), r.jog);
    }
}

// The folder's files are written b before a but must be posted a.PRT, then b.prn. Inside a folder
// the suffix matches in either case, while the directly dropped y.PRN is passed over. The text
// file and the file in the subfolder are not posted either.
TEST(DropJob, FoldersGiveTheirPrintFilesByNameAndFilesNeedTheExactSuffix)
{
    TempDir dir("drop");
    for (const char *name : {"folder/b.prn", "folder/a.PRT", "folder/c.txt", "folder/sub/d.prn", "x.prn", "y.PRN",
                             "z.prt", "picture.png"})
        ASSERT_TRUE(writeFile(dir.file(name), "data"));
    const auto url = [&](const char *name) { return QUrl::fromLocalFile(QString::fromStdString(dir.file(name))); };
    QStringList posted;
    // Seven pauses are expected: 80 twice for a.PRT and b.prn, then 100 for the folder, x.prn,
    // y.PRN, z.prt and picture.png. Dropped files that are not posted still get their pause, but
    // the web address gets none.
    QList<int> sleeps;
    // The pause is a callback, so the test records the milliseconds instead of waiting. Paths are
    // made relative to the temporary folder to keep the expected list independent of its name.
    DropJob::run({url("folder"), url("x.prn"), url("y.PRN"), QUrl(QStringLiteral("https://example.org/a.prn")),
                  url("z.prt"), url("picture.png")},
                 [&](const QString &path) { posted << QDir(QString::fromStdString(dir.path())).relativeFilePath(path); },
                 [&](int ms) { sleeps << ms; });
    EXPECT_EQ(posted, QStringList({"folder/a.PRT", "folder/b.prn", "x.prn", "z.prt"}));
    // 80 ms after each file of the folder, 100 ms after each dropped item
    // that is a local file.
    EXPECT_EQ(sleeps, QList<int>({80, 80, 100, 100, 100, 100, 100}));
}

TEST(DropJob, UnreadableFolderIsSkipped)
{
    const trelvo::test::PermissionBits asOwner; // closed for root too
    TempDir dir("dropdenied");
    // The file has to exist before the folder is closed. Its suffix is one that a readable folder
    // would post, so an empty result comes from the permissions.
    ASSERT_TRUE(writeFile(dir.file("closed/a.prn"), "data"));
    // Mode 0 takes away both listing and entering. The mode is put back right after the run,
    // before the check and before the temporary folder object goes out of scope.
    ASSERT_EQ(::chmod(dir.file("closed").c_str(), 0), 0);
    QStringList posted;
    DropJob::run({QUrl::fromLocalFile(QString::fromStdString(dir.file("closed")))},
                 [&](const QString &path) { posted << path; }, [](int) {});
    ::chmod(dir.file("closed").c_str(), 0755);
    EXPECT_TRUE(posted.isEmpty());
}

} // namespace

// Every text the program writes for the operator exists in Chinese: the
// sources are scanned for the literals handed to a translating call (with
// the context the call looks them up in) and each is held against the
// built-in Chinese translation source; and no literal with a Latin word is
// shown as it stands.
#include "AppStartup.h"
#include "ShownTextScanner.h"
#include "Translator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using Rule = ShownTextScanner::Rule;
constexpr auto kAsIs = ShownTextScanner::ShownAsIs;
constexpr auto kTr = ShownTextScanner::Translated;

const char kWindow[] = "TrelvoPrinterClassic";
const char kEngineering[] = "EngineerSetWidget";
const char kWindowFiles[] = "(^app/.*/TrelvoPrinterClassic[_a-z]*\\.cpp$|^app/remote/RemoteWindowSide\\.cpp$)";

// The program's translating calls, specific before general.
const QVector<Rule> kRules = {
    {".", "QT_TRANSLATE_NOOP", 1, "@0"},
    {".", "QT_TR_NOOP", 0, "@class"},
    {".", "QCoreApplication::translate|qApp->translate", 1, "@0"},
    {".", "Translator::instance\\(\\)->translate", 1, "@0"},
    // The main window and the plain classes it hands its translation to.
    {kWindowFiles, "translate|tr|m_window\\.translate", 0, kWindow},
    {kWindowFiles, "showLayoutMessage|showSettingsMessage", 0, kWindow},
    {kWindowFiles, "showLayoutMessage|showSettingsMessage", 1, kWindow},
    {"^app/shell/TrelvoPrinterClassic\\.cpp$", "translate", 0, kWindow},
    {"^app/tasks/TaskTableModel\\.cpp$", "tr", 0, kWindow},
    {"^app/layoutpage/(CanvasJobList|ExportSettingsDialog)\\.cpp$", "tr|m_tr", 0, kWindow},
    {"^app/layoutpage/ExportSettingsDialog\\.cpp$", "autoRow", 2, kWindow},
    {"^app/tasks/TrelvoPrinterClassic_cut\\.cpp$", "showError", 0, kWindow},
    {"^app/device/(DeviceErrorDialog|DeviceMessageText)\\.cpp$", "tr", 0, kWindow},
    {"^app/device/StateTickRules\\.cpp$", "tx", 1, kWindow},
    {"^app/device/SketchTools\\.cpp$", "text", 0, kWindow},
    {"^app/", "trWindow|trCut", 0, kWindow},
    {"^app/device/TLErrorMsgWork\\.cpp$", "tr", 0, "TLErrorMsgWork"},
    // The engineering window.
    {"^app/engineer/", "EngineerTexts::translate", 0, kEngineering},
    {"^app/engineer/EngineerTexts\\.cpp$", "translate", 0, kEngineering},
    {"^app/engineer/EngineerSetWidget[_a-z]*\\.cpp$", "showMessage|askQuestion", 0, kEngineering},
    {"^app/engineer/EngineerSetWidget[_a-z]*\\.cpp$", "askQuestion", 1, kEngineering},
    {"^app/engineer/EngineerSetWidget_files\\.cpp$", "fileMessage", 0, kEngineering},
    {"^app/engineer/EngineerSetWidget_files\\.cpp$", "fileMessage", 1, kEngineering},
    // The names of a refused entry: area and caption.
    {"^app/engineer/", "(?:\\w+(?:\\.|->))?refuse", 0, kEngineering},
    {"^app/engineer/", "(?:\\w+(?:\\.|->))?refuse", 1, kEngineering},
    {"^app/engineer/", "\\w+(?:\\.|->)(?:number|whole)", 1, kEngineering},
    {"^app/engineer/", "\\w+(?:\\.|->)(?:number|whole)", 2, kEngineering},
    {"^app/engineer/packageFirmwareWidget\\.cpp$", "tr2|message", 0, "packageFirmwareWidget"},
    {"^app/engineer/packageFirmwareWidget\\.cpp$", "message", 1, "packageFirmwareWidget"},
    {"^app/engineer/packageFirmwareWidget\\.cpp$", "browse", 2, "packageFirmwareWidget"},
    // Windows of their own with their own helpers.
    {"^app/shell/XListWidget\\.cpp$", "xtr", 0, "XListWidget"},
    {"^app/rip/cutink\\.cpp$", "tr", 0, "cutink"},
    {"^app/rip/curve\\.cpp$", "tr", 0, "curve"},
    {"^app/rip/RIPSchemeWidget\\.cpp$", "notice|question", 0, "RIPSchemeWidget"},
    {"^app/", "translated|trText|tr_", 0, "@class"},
    {"^app/main\\.cpp$", "tr", 0, "QObject"},
    {"^layout/data/VariableData\\.cpp$", "tr", 0, "XlsxIo"},
    // Qt's own: tr() of a QObject class, or of a named one.
    {".", "(\\w+)::tr", 0, "@1"},
    {"^(layout|tools)/", "tr", 0, "@class"},

    // Literals shown as they stand.
    {".", "setText|setToolTip|setWindowTitle|setPlaceholderText|setTitle|setStatusTip|addItem|addAction|addMenu|"
          "setTabText|insertItem",
     0, "-", kAsIs},
    {".", "setItemText|setTabText|insertItem|setHeaderData", 1, "-", kAsIs},
    {".", "QMessageBox::\\w+", 1, "-", kAsIs},
    {".", "QMessageBox::\\w+", 2, "-", kAsIs},
    {".", "TLDialog::showMessage", 0, "-", kAsIs},
    {".", "TLDialog::showMessage", 1, "-", kAsIs},
    {".", "TLDialog::showMessage", 2, "-", kAsIs},
    {".", "TLDialog::showMessage", 4, "-", kAsIs},
    // The box's other doors take the same texts at the same places.
    {".", "TLDialog::showMessageFromAnyThread|TLDialog::showPlainMessage", 0, "-", kAsIs},
    {".", "TLDialog::showMessageFromAnyThread|TLDialog::showPlainMessage", 1, "-", kAsIs},
    {".", "TLDialog::showMessageFromAnyThread|TLDialog::showPlainMessage", 2, "-", kAsIs},
    {".", "TLDialog::showMessageFromAnyThread|TLDialog::showPlainMessage", 4, "-", kAsIs},
};

// The sources of the program the operator runs; tests and the tools that run
// at build time show nothing to the operator (the service tools under tools/
// are programs of their own).
bool isProgramSource(const QString &path)
{
    static const QRegularExpression skipped(QStringLiteral(
        "(^|/)(tests|testsupport|fuzz|bench|compose|logo)/|^build/|^feather/"));
    return (path.endsWith(QLatin1String(".cpp")) || path.endsWith(QLatin1String(".h"))) && !path.contains(skipped);
}

QVector<ShownTextScanner::Found> scanTree()
{
    const QDir root(QStringLiteral(TRELVO_SOURCE_ROOT));
    const ShownTextScanner scanner(kRules);
    QVector<ShownTextScanner::Found> found;
    for (const char *top : {"app", "layout"}) {
        QDirIterator it(root.filePath(QLatin1String(top)), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = root.relativeFilePath(it.next());
            if (!isProgramSource(path))
                continue;
            QFile file(it.filePath());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            found += scanner.scan(path, QString::fromUtf8(file.readAll()));
        }
    }
    return found;
}

QString where(const ShownTextScanner::Found &f)
{
    return QStringLiteral("%1:%2 [%3] %4").arg(f.file).arg(f.line).arg(f.context, f.source);
}

// Texts a Chinese install shows alike: codes, units and names.
const QSet<QString> kShownAlike = {
    QStringLiteral("RIP"), QStringLiteral("PRN"),  QStringLiteral("English"), QStringLiteral("Trelvo"),
    QStringLiteral("GigE"), QStringLiteral("usb"), QStringLiteral("Close"), // interfaces; the closed ink line
};

bool shownAlike(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (!kShownAlike.contains(w) && !(w.size() <= 4 && w == w.toUpper()))
            return false;
    }
    return true;
}

class ShownTextTree : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        initFoundationResources();
        s_found = new QVector<ShownTextScanner::Found>(scanTree());
    }
    static void TearDownTestSuite()
    {
        delete s_found;
        s_found = nullptr;
    }
    static QVector<ShownTextScanner::Found> *s_found;
};
QVector<ShownTextScanner::Found> *ShownTextTree::s_found = nullptr;

TEST_F(ShownTextTree, EveryTranslatedTextHasItsChineseTranslation)
{
    const Translator::Table chinese = Translator::readSource(QStringLiteral(":/translate/Translation_cn.ts"));
    ASSERT_GT(chinese.size(), 10);
    QStringList missing;
    int translated = 0;
    for (const ShownTextScanner::Found &f : *s_found) {
        if (f.kind != ShownTextScanner::Translated)
            continue;
        ++translated;
        if (!chinese.value(f.context).contains(f.source))
            missing << where(f);
    }
    EXPECT_GT(translated, 800) << "the scan found too few texts: its rules no longer fit the sources";
    missing.removeDuplicates();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " texts without Chinese:\n"
                                   << missing.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ShownTextTree, NoLiteralWithAnEnglishWordIsShownUntranslated)
{
    QStringList shown;
    for (const ShownTextScanner::Found &f : *s_found)
        if (f.kind == ShownTextScanner::ShownAsIs && !shownAlike(f.source))
            shown << where(f);
    EXPECT_TRUE(shown.isEmpty()) << shown.size() << " English literals shown as they stand:\n"
                                 << shown.join(QLatin1Char('\n')).toStdString();
}

} // namespace

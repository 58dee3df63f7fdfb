// The program's windows on a Chinese and on an English install: every window
// the operator opens, walked through its own button, shows no English text in
// "cn" and no Chinese in "en"; and the language chosen in the engineering
// window re-texts what is open. A text is left in English when it holds a
// Latin word that is none of the words shown alike in both languages (ink
// codes, units, product and signal names); file names, numbers and versions
// are data, not texts.
#include "AccessCodes.h"
#include "AppStartup.h"
#include "EngineerSetWidget.h"
#include "PrnTestFiles.h"
#include "RipCanvas.h"
#include "TLPrnFileInfo.h"
#include "SettingsWindowFixture.h"
#include "TranslationTableBridge.h"
#include "Translator.h"
#include "XListWidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace {

const QString kEngineering = QStringLiteral("Tk42x");

// Words a Chinese install shows as they are: ink and axis codes, units,
// interfaces, formats and names.
const QSet<QString> kAlike = {
    "RIP", "Rip", "PRN", "DPI", "dpi", "ICC", "RGB", "CMYK", "IP", "MAC", "USB", "usb", "UV", "mm", "px", "pt",
    "Hz", "HZ", "hz", "ms", "bin", "ts", "TS", "xml", "cfg", "csv", "ID", "DDR", "WebSocket", "pass", "Bit",
    "Flash", "pulse", "LC", "LM", "LY", "LK", "White", "Oil", "Spot", "Close", "GigE", "MEIJI", "FASTUS",
    "SCREEN", "TrelvoPrinterApp", "Trelvo", "English", "PID", "VID", "Excel", "TXT", "QR", "EngineerSetWidget",
    "PDF", "Data", "Matrix", "Aztec", "Han", "Xin", "Code", "EAN", "UPC", "ITF", "JPG", "TIFF", "Tessavo", "Ip",
    // window titles the forms give, never shown in a frameless window's own bar
    "TLDialog", "TrelvoPrinterClassic", "packageFirmwareWidget", "AdvancedTaskSetWidget", "TLPrnFileInfo",
    "bit",
};

// Controls whose form text stays the same in every language (the logo
// captions, the skin names), and the symbology names of the QR window.
const QStringList kKeptAsFormed = {
    "TrelvoPrinterClassicClass/label_ColorBarWidth_7", "QRCodeWidClass/label_13", "EngineerSetWidgetClass/comboBox_6",
    "QRCodeWidClass/comboBox",
};
// Chinese an English install shows: the language's own name, and the
// engineering window's placeholders that have no English text.
const QStringList kChineseKept = {
    "EngineerSetWidgetClass/comboBox_5#0", "EngineerSetWidgetClass/label_3", "EngineerSetWidgetClass/label_13",
    "EngineerSetWidgetClass/comboBox_18#0", "curveClass/curveClass#title",
};

bool kept(const QStringList &places, const QString &where)
{
    for (const QString &p : places)
        if (where == p || where.startsWith(p + QLatin1Char('#')))
            return true;
    return false;
}

bool hasChinese(const QString &text)
{
    static const QRegularExpression cjk(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return text.contains(cjk);
}

bool leftInEnglish(QString text)
{
    if (hasChinese(text))
        return false;
    if (!text.contains(QLatin1Char(' ')))
        text.remove(QLatin1Char('\n')); // a file name wrapped over lines
    static const QRegularExpression word(QStringLiteral("[A-Za-z][A-Za-z0-9_./\\\\-]*"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString w = it.next().captured();
        if (w.size() < 2 || w.contains(QRegularExpression(QStringLiteral("[0-9_./\\\\]"))) || kAlike.contains(w))
            continue;
        if (w.size() <= 4 && w == w.toUpper())
            continue; // a signal, axis or colour code

        return true;
    }
    return false;
}

struct Shown
{
    QString where;
    QString text;
};

QString nameOf(const QObject *o)
{
    return o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName();
}

void add(QList<Shown> &out, const QWidget *w, const QString &what, const QString &text)
{
    if (!text.trimmed().isEmpty())
        out.append({nameOf(w->window()) + QLatin1Char('/') + nameOf(w) + what, text});
}

// What a window shows of its own: captions, titles, tabs, list items, column
// heads, tool tips, place-holders, menu entries. Typed values are not texts.
QList<Shown> shownTexts(QWidget *root)
{
    QList<Shown> out;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (qobject_cast<QFileDialog *>(w->window()))
            continue; // Qt's own file dialog
        if (w->isWindow())
            add(out, w, QStringLiteral("#title"), w->windowTitle());
        add(out, w, QStringLiteral("#tip"), w->toolTip());
        if (auto *label = qobject_cast<QLabel *>(w))
            add(out, w, QString(), label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(out, w, QString(), button->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(out, w, QString(), group->title());
        else if (auto *edit = qobject_cast<QLineEdit *>(w))
            add(out, w, QStringLiteral("#placeholder"), edit->placeholderText());
        if (auto *group = qobject_cast<QGroupBox *>(w))
            add(out, w, QString(), group->title());
        if (auto *tabs = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                add(out, w, QStringLiteral("#tab%1").arg(i), tabs->tabText(i));
        static const QStringList families = QFontDatabase().families();
        static const QSet<QString> fonts(families.begin(), families.end());
        if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                if (!fonts.contains(combo->itemText(i)))
                    add(out, w, QStringLiteral("#%1").arg(i), combo->itemText(i));
        if (auto *header = qobject_cast<QHeaderView *>(w);
            header && header->orientation() == Qt::Horizontal && !header->isHidden() && header->model())
            for (int c = 0; c < header->count(); ++c)
                if (!header->isSectionHidden(c))
                    add(out, w->parentWidget(), QStringLiteral("#head%1").arg(c),
                        header->model()->headerData(c, Qt::Horizontal).toString());
        for (QAction *action : w->actions())
            add(out, w, QStringLiteral("#action"), action->text());
    }
    return out;
}

// Collects the texts of every window that opens while a trigger runs (modal
// dialogs, message boxes, menus and windows of their own), then closes it.
class WindowCatcher
{
public:
    QList<Shown> run(const char *what, const std::function<void()> &trigger,
                     QList<QPointer<QWidget>> *keep = nullptr)
    {
        SCOPED_TRACE(what);
        m_before.clear();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                m_before.insert(w);
        QList<Shown> texts;
        int seen = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (!w->isVisible() || m_before.contains(w))
                    continue;
                m_before.insert(w);
                ++seen;
                texts += shownTexts(w);
                // Windows of their own stay open for the rest of the walk.
                if (keep && !qobject_cast<QMenu *>(w) && w->windowModality() == Qt::NonModal
                    && w->objectName() != QLatin1String("TLDIGLOG"))
                    keep->append(w);
                else if (auto *dialog = qobject_cast<QDialog *>(w))
                    dialog->reject();
                else
                    w->close();
            }
        });
        poll.start(5);
        trigger();
        for (int i = 0; i < 10; ++i)
            QTest::qWait(5);
        poll.stop();
        EXPECT_GT(seen, 0) << "the trigger opened no window";
        return texts;
    }

private:
    QSet<QWidget *> m_before;
};

class LanguageWalk : public SettingsWindowFixture
{
protected:
    void SetUp() override
    {
        SettingsWindowFixture::SetUp();
        initFoundationResources();
        m_bridge = new TranslationTableBridge(qApp);
        QCoreApplication::installTranslator(m_bridge);
        AccessCodes::store(centerConfig(), AccessCodes::Kind::Engineering,
                           AccessCodes::make(kEngineering, QByteArray::fromHex("00112233445566778899aabbccddeeff")));
        ui()->setCanvasRIPLayoutShow(true);
        m_oldLanguage = centerConfig()->language();
        m_oldTranslation = ui()->translationFile();
        QDir().mkpath(processFolder() + QStringLiteral("/TranslationFile"));
        ASSERT_TRUE(trelvo::test::copyStaged(processFolder().toStdString(), {"RIP/Config", "System/Config.ini"}));
    }
    void TearDown() override
    {
        for (const QPointer<QWidget> &w : m_kept)
            if (w)
                w->close();
        SettingsWindowFixture::TearDown();
        centerConfig()->remove(QStringLiteral("access"));
        ui()->setCanvasRIPLayoutShow(false);
        centerConfig()->setLanguage(m_oldLanguage);
        ui()->setTranslationFile(m_oldTranslation);
        Translator::instance()->load(processFolder(), QStringLiteral("absent.ts"), QString());
        QCoreApplication::removeTranslator(m_bridge);
        delete m_bridge;
    }

    static IAppUiConfig *ui() { return AppUiEnvConfig::instance()->config(); }

    // An install of that language, as start-up loads it.
    void install(const char *language)
    {
        centerConfig()->setLanguage(QString::fromLatin1(language));
        ui()->setTranslationFile(QStringLiteral("Translation_%1.ts").arg(QLatin1String(language)));
        Translator::instance()->reload();
    }

    void login(const QString &code)
    {
        child<QLineEdit>("lineEdit_49")->setText(code);
        QTest::keyClick(child<QLineEdit>("lineEdit_49"), Qt::Key_Return);
    }

    // A picture and a print file in a folder the thumbnail list shows.
    QString jobsFolder()
    {
        const QString dir = QString::fromStdString(file("jobs"));
        QDir().mkpath(dir);
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        picture.save(dir + QStringLiteral("/photo.png"));
        trelvo::test::writeFile((dir + QStringLiteral("/poster.prn")).toStdString(),
                                tasks_test::qmrxFile(64, 4, 1, 2, std::vector<uint8_t>(16 * 4, 0x55)));
        return dir;
    }

    XListWidget *list() const { return window->findChild<XListWidget *>(QStringLiteral("listWidget_itemPreview")); }

    // Every window of the program, each opened through its own control.
    QList<Shown> walk()
    {
        build(0);
        window->resize(1500, 900);
        window->show();
        WindowCatcher catcher;
        for (const char *page : {"btn_taskPreview", "btn_taskSet", "btn_printSet", "btn_adjustSet", "btn_engineer",
                                 "btn_RipLayout"})
            QTest::mouseClick(child<QToolButton>(page), Qt::LeftButton);
        QList<Shown> texts;
        texts += catcher.run("a message box", [&] { login(QStringLiteral("wrong")); });
        child("groupBox_QR")->setEnabled(true); // as for a selected task
        texts += catcher.run("QR code", [&] { child<QAbstractButton>("pushButton_25")->click(); }, &m_kept);
        texts += catcher.run("engineering", [&] { login(kEngineering); }, &m_kept);
        EngineerSetWidget *engineering = window->engineerSetWidget();
        EXPECT_NE(engineering, nullptr);
        if (engineering)
            texts += catcher.run(
                "configuration pack",
                [&] { engineering->findChild<QAbstractButton *>(QStringLiteral("btn_exportConfigPack"))->click(); },
                &m_kept);
        for (const char *tool : {"addBarcodeBtn", "autoLayoutBtn", "canvasSizeBtn", "matrixBtn", "printBtn_Export"})
            texts += catcher.run(tool, [&] { QTest::mouseClick(child<QToolButton>(tool), Qt::LeftButton); });

        // The thumbnail list: the menu of a print file, and the RIP window of
        // a picture with the windows that open from it.
        QTest::mouseClick(child<QToolButton>("btn_taskPreview"), Qt::LeftButton);
        XListWidget *thumbnails = list();
        thumbnails->resize(600, 400);
        const QString jobs = jobsFolder();
        thumbnails->loadFolder(jobs, 0);
        EXPECT_TRUE(waitUntil([&] { return !thumbnails->isLoading() && thumbnails->count() == 1; }));
        texts += catcher.run("thumbnail menu", [&] {
            const QPoint at = thumbnails->visualItemRect(thumbnails->item(0)).center();
            QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, thumbnails->viewport()->mapToGlobal(at));
            QApplication::sendEvent(thumbnails->viewport(), &rightClick);
        });
        thumbnails->setPreviewMode(1);
        EXPECT_TRUE(waitUntil([&] { return !thumbnails->isLoading() && thumbnails->count() == 1; }));
        texts += catcher.run(
            "RIP window",
            [&] {
                const QPoint at = thumbnails->visualItemRect(thumbnails->item(0)).center();
                QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, at);
                QTest::mouseDClick(thumbnails->viewport(), Qt::LeftButton, {}, at);
            },
            &m_kept);
        for (const QPointer<QWidget> &w : QList<QPointer<QWidget>>(m_kept))
            if (w && w->inherits("RipDlg"))
                for (const char *button : {"btn_SchemeManager", "btn_CurveSet"})
                    texts += catcher.run(button, [&] { w->findChild<QAbstractButton *>(button)->click(); }, &m_kept);
        // The canvas menu.
        QTest::mouseClick(child<QToolButton>("btn_RipLayout"), Qt::LeftButton);
        if (auto *canvas = window->findChild<RipCanvas *>())
            texts += catcher.run("canvas menu", [&] {
                const QPoint at = canvas->rect().center();
                QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, canvas->mapToGlobal(at));
                QApplication::sendEvent(canvas, &rightClick);
            });

        // A print file made a task: the task table's menu and the task's own
        // settings window; the ink and cost window of the task.
        QTest::mouseClick(child<QToolButton>("btn_taskPreview"), Qt::LeftButton);
        thumbnails->setPreviewMode(0);
        EXPECT_TRUE(waitUntil([&] { return !thumbnails->isLoading() && thumbnails->count() == 1; }));
        const QPoint prn = thumbnails->visualItemRect(thumbnails->item(0)).center();
        QTest::mouseClick(thumbnails->viewport(), Qt::LeftButton, {}, prn);
        QTest::mouseDClick(thumbnails->viewport(), Qt::LeftButton, {}, prn);
        auto *tasks = child<QTableView>("tableView_task");
        EXPECT_EQ(tasks->model()->rowCount(), 1);
        if (tasks->model()->rowCount() == 1) {
            const QPoint row = tasks->visualRect(tasks->model()->index(0, 0)).center();
            QTest::mouseClick(tasks->viewport(), Qt::LeftButton, {}, row);
            texts += catcher.run("task menu", [&] {
                QContextMenuEvent rightClick(QContextMenuEvent::Mouse, row, tasks->viewport()->mapToGlobal(row));
                QApplication::sendEvent(tasks->viewport(), &rightClick);
            });
            texts += catcher.run("task settings", [&] { child<QAbstractButton>("btn_singleTaskSet")->click(); },
                                 &m_kept);
        }
        TL_PRINT_TASK task{};
        TLPrnFileInfo inkAndCost(task);
        texts += shownTexts(&inkAndCost);

        texts += shownTexts(window.get());
        for (const QPointer<QWidget> &w : m_kept)
            if (w)
                texts += shownTexts(w);
        return texts;
    }

    QList<QPointer<QWidget>> m_kept;

private:
    TranslationTableBridge *m_bridge = nullptr;
    QString m_oldLanguage, m_oldTranslation;
};

QString listed(const QList<Shown> &texts)
{
    QStringList lines;
    for (const Shown &s : texts)
        lines << s.where + QStringLiteral(": ") + s.text;
    return lines.join(QLatin1Char('\n'));
}

TEST_F(LanguageWalk, AChineseInstallShowsNoEnglishTextInAnyWindow)
{
    install("cn");
    const QList<Shown> texts = walk();
    EXPECT_GT(texts.size(), 1000);
    QList<Shown> english;
    for (const Shown &s : texts)
        if (leftInEnglish(s.text) && !kept(kKeptAsFormed, s.where))
            english.append(s);
    EXPECT_TRUE(english.isEmpty()) << english.size() << " English texts:\n" << listed(english).toStdString();
}

TEST_F(LanguageWalk, AnEnglishInstallShowsNoChineseWhereAnEnglishTextExists)
{
    install("en");
    const QList<Shown> texts = walk();
    EXPECT_GT(texts.size(), 1000);
    QList<Shown> chinese;
    for (const Shown &s : texts)
        if (hasChinese(s.text) && !kept(kChineseKept, s.where))
            chinese.append(s);
    EXPECT_TRUE(chinese.isEmpty()) << chinese.size() << " Chinese texts:\n" << listed(chinese).toStdString();
}

// The language chosen in the engineering window and saved there: the open
// windows show it at once, and so does a window opened after.
TEST_F(LanguageWalk, TheLanguageSavedInTheEngineeringWindowRetextsTheOpenWindows)
{
    install("cn");
    build(openReady());
    window->show();
    login(kEngineering);
    EngineerSetWidget *engineering = window->engineerSetWidget();
    ASSERT_NE(engineering, nullptr);
    auto *language = engineering->findChild<QComboBox *>(QStringLiteral("comboBox_5"));
    ASSERT_NE(language, nullptr);
    ASSERT_EQ(language->currentIndex(), 0);
    ASSERT_EQ(language->itemText(1), "English");

    const auto check = [&](bool english) {
        QList<Shown> texts = shownTexts(window.get()) + shownTexts(engineering);
        WindowCatcher catcher;
        texts += catcher.run("a message box", [&] { login(QStringLiteral("wrong")); });
        texts += catcher.run("a window opened after", [&] { QTest::mouseClick(child<QToolButton>("addBarcodeBtn"), Qt::LeftButton); });
        QList<Shown> wrong;
        for (const Shown &s : texts)
            if (english ? hasChinese(s.text) && !kept(kChineseKept, s.where)
                        : leftInEnglish(s.text) && !kept(kKeptAsFormed, s.where))
                wrong.append(s);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.size() << " texts of the other language:\n" << listed(wrong).toStdString();
    };
    const auto choose = [&](Qt::Key key) {
        closeBoxes();
        QTest::keyClick(language, key);
        QTest::mouseClick(engineering->findChild<QPushButton *>(QStringLiteral("btn_save")), Qt::LeftButton);
        closeBoxes();
    };

    choose(Qt::Key_Down); // "English"
    EXPECT_EQ(centerConfig()->language(), "en");
    EXPECT_EQ(child<QToolButton>("btn_printSet")->text(), "Print set");
    SCOPED_TRACE("English chosen");
    check(true);

    choose(Qt::Key_Up); // back to Chinese
    EXPECT_EQ(centerConfig()->language(), "cn");
    EXPECT_EQ(child<QToolButton>("btn_printSet")->text(), QString::fromUtf8("打印设置"));
    SCOPED_TRACE("Chinese chosen");
    check(false);
}

} // namespace

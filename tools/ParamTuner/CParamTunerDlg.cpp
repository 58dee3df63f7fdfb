/*
 * Runs the main window: it lists the parameter files of a folder, loads the chosen one into a
 * tree, shows the tree in a property grid and writes it back on request. Opening goes through
 * OnBnClickedOpen, whether it starts from set-up, the file list or a new folder. The file on
 * display, its tree and the grid rows belong together, so they are replaced together, and only
 * after a file has loaded. Saving first reads the grid back into the tree, then converts a copy to
 * the stored layout and writes that copy.
 */
#include "CParamTunerDlg.h"

#include "CAboutDlg.h"
#include "DialogUnits.h"
#include "HeadConfigLayout.h"
#include "IniProfile.h"
#include "ModulePaths.h"
#include "ParamFile.h"
#include "ParamFileList.h"
#include "ParamPathCheck.h"
#include "PropertyGrid.h"
#include "QtGbk.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>

namespace {

const char kOpenFailed[] = "打开参数文件失败!";

} // namespace

// Trailing slashes are cut before the subfolder is added, so "/opt/tool//" gives
// "/opt/tool/SoftConfig/". The size test keeps a lone "/" from becoming empty.
CParamTunerDlg::CParamTunerDlg(const QString &programDir, QWidget *parent) : QDialog(parent)
{
    m_strProgramDir = programDir.isEmpty() ? QString::fromStdString(trelvo::paths::executableDir()) : programDir;
    while (m_strProgramDir.size() > 1 && m_strProgramDir.endsWith('/'))
        m_strProgramDir.chop(1);
    m_strParamDir = m_strProgramDir + "/SoftConfig/";
    buildForm();
}

CParamTunerDlg::~CParamTunerDlg() = default; // m_board closes an open connection

// Creates the widgets and connects them, but reads no file; lists, texts and the first file come
// from OnInitDialog.
void CParamTunerDlg::buildForm()
{
    setObjectName("102");
    setWindowTitle(QStringLiteral("参数配置工具"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    QFont dialogFont = font();
    dialogFont.setPointSize(9);
    setFont(dialogFont);
    setFixedSize(dialogUnits(0, 0, 308, 336).size());

    auto button = [this](const char *id, const QString &text, QRect geometry) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(id);
        // QDialog makes its push buttons auto-default, and Enter in the address field would then
        // click one of them.
        b->setAutoDefault(false);
        b->setGeometry(geometry);
        return b;
    };
    auto combo = [this](const char *id, QRect geometry) {
        auto *c = new QComboBox(this);
        c->setObjectName(id);
        // The height in the given rectangle is not used; each combo box gets the height of 13
        // dialog units.
        c->setGeometry(geometry.x(), geometry.y(), geometry.width(), dialogUnits(0, 0, 0, 13).height());
        return c;
    };

    m_wndPropList = new PropertyGrid(this);
    m_wndPropList->setObjectName("1000");
    m_wndPropList->setGeometry(dialogUnits(2, 35, 303, 284));
    m_btnSave = button("1001", QStringLiteral("保存"), dialogUnits(255, 320, 50, 14));
    m_btnOpen = button("1002", QStringLiteral("打开"), dialogUnits(3, 320, 25, 14));
    // The button stays hidden, but its slot is still the common way to load a file.
    m_btnOpen->hide();
    m_editFolder = new QLineEdit(this);
    m_editFolder->setObjectName("1003");
    m_editFolder->setReadOnly(true);
    m_editFolder->setGeometry(dialogUnits(2, 21, 205, 13));
    m_btnSaveAs = button("1004", QStringLiteral("另存为..."), dialogUnits(213, 320, 40, 14));
    m_cbFile = combo("1005", dialogUnits(209, 21, 77, 30));
    m_btnBrowse = button("1006", "...", dialogUnits(287, 20, 18, 14));
    m_btnConnect = button("1008", QStringLiteral("连接板卡"), dialogUnits(130, 3, 66, 14));
    m_cbLink = combo("1009", dialogUnits(3, 3, 48, 30));
    m_editAddress = new QLineEdit(this);
    m_editAddress->setObjectName("1010");
    m_editAddress->setGeometry(dialogUnits(53, 3, 77, 13));
    // Accepts up to four groups of at most three digits, blank groups included. It does not check
    // the range: "999" passes here and BoardConnection::address turns it into 255.
    m_editAddress->setValidator(new QRegularExpressionValidator(
        QRegularExpression(R"((\d{0,3})(\.\d{0,3}){0,3})"), m_editAddress));
    m_btnSaveToBoard = button("1011", QStringLiteral("配置存板卡"), dialogUnits(197, 3, 63, 14));
    m_cbLanguage = combo("1012", dialogUnits(261, 4, 43, 30));

    // The about item that the window's system menu carries.
    auto *about = new QAction(QStringLiteral("关于 ParamTuner(&A)..."), this);
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(16); });
    addAction(about);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    connect(m_btnSave, &QPushButton::clicked, this, &CParamTunerDlg::OnBnClickedSave);
    connect(m_btnOpen, &QPushButton::clicked, this, &CParamTunerDlg::OnBnClickedOpen);
    connect(m_btnSaveAs, &QPushButton::clicked, this, &CParamTunerDlg::OnBnClickedSaveAs);
    connect(m_btnBrowse, &QPushButton::clicked, this, &CParamTunerDlg::OnBnClickedBrowse);
    // activated is emitted for a choice by the operator, not for setCurrentIndex. Code that
    // selects an entry therefore has to do the follow-up work itself.
    connect(m_cbFile, QOverload<int>::of(&QComboBox::activated), this, &CParamTunerDlg::OnCbnSelchangeFile);
    connect(m_cbLink, QOverload<int>::of(&QComboBox::activated), this, &CParamTunerDlg::OnCbnSelchangeLink);
    connect(m_btnConnect, &QPushButton::clicked, this, &CParamTunerDlg::OnBnClickedConnect);
    connect(m_btnSaveToBoard, &QPushButton::clicked, this, &CParamTunerDlg::OnBnClickedSaveToBoard);
    connect(m_cbLanguage, QOverload<int>::of(&QComboBox::activated), this,
            &CParamTunerDlg::OnCbnSelchangeLanguage);
}

void CParamTunerDlg::showEvent(QShowEvent *event)
{
    // Set-up runs before the base class handles the event, so the dialog appears with its lists
    // and grid filled. A caller that has already run OnInitDialog does not get a second run.
    if (!m_bInitDone)
        OnInitDialog();
    QDialog::showEvent(event);
}

bool CParamTunerDlg::OnInitDialog()
{
    if (m_bInitDone)
        return true;
    // Set before the work starts, because opening the first file can show a message box; a nested
    // call then returns at once.
    m_bInitDone = true;
    // Grid look: no header, description area of three rows, modified values
    // bold, black group titles, names over two thirds of the width, all folded.
    m_wndPropList->setHeaderVisible(false);
    m_wndPropList->setDescriptionRows(3);
    m_wndPropList->setMarkModifiedProperties(true);
    m_wndPropList->setGroupNameColor(Qt::black);
    m_wndPropList->setNameColumnShare(2, 3);
    m_wndPropList->expandAll(false);
    connect(m_wndPropList, &PropertyGrid::sigPropertyChanged, this, &CParamTunerDlg::OnPropertyChanged);

    m_editFolder->setText(m_strParamDir);
    // Without the parameter folder the file list stays empty and no English file is set, so
    // loadEnglishTree has nothing to load. The name of the file to select comes from the ini file,
    // or is config.xml if the ini gives none.
    if (QFileInfo(m_strParamDir).isDir()) {
        m_strEnglishFile = m_strProgramDir + "/System/english.xml";
        const std::string ini = (m_strProgramDir + "/System/DeviceConfig.ini").toStdString();
        const QString name = trelvo::text::fromGbk(trelvo::ini::getPrivateProfileString("config", "path", ini, 260));
        FillFileList(m_strParamDir, name.isEmpty() ? QStringLiteral("config.xml") : name);
    }

    m_cbLink->addItems({"usb", "eth"});
    m_cbLink->setCurrentIndex(0);
    m_cbLanguage->addItems({QStringLiteral("中文(中国)"), "English"});
    // No language is selected yet; OnBnClickedOpen picks one from the first file that loads.
    m_cbLanguage->setCurrentIndex(-1);
    m_editAddress->setEnabled(false);
    m_btnSaveToBoard->setEnabled(false);
    m_editAddress->setText("192.168.0.2");

    // The grid is filled once from the still empty tree, so it is in a defined state even if the
    // first file does not open.
    FillPropertyGrid();
    OnBnClickedOpen();
    return true;
}

QString CParamTunerDlg::appName() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

// Trailing slashes are reduced first, so "/a//" and "x.xml" give "/a/x.xml", while the root "/"
// gives "/x.xml". Paths built here can be compared as text, which opening, saving and reselecting
// rely on. An empty name gives the folder with one slash at its end.
QString CParamTunerDlg::joinFolder(const QString &folder, const QString &name) const
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith('/'))
        f.chop(1);
    return f.endsWith('/') ? f + name : f + "/" + name;
}

// Replaces the list and its selection without loading anything; a caller that wants the selected
// file shown calls OnBnClickedOpen afterwards. A null folder leaves the list as it was.
bool CParamTunerDlg::FillFileList(const QString &folder, const QString &select)
{
    if (folder.isNull())
        return false;
    const ParamFileList::Result found = ParamFileList::scan(folder, select);
    const QSignalBlocker block(m_cbFile);
    m_cbFile->clear();
    m_cbFile->addItems(found.names);
    m_cbFile->setCurrentIndex(found.selected);
    return found.ok;
}

void CParamTunerDlg::loadEnglishTree()
{
    // The English tree is loaded once and then kept. After a failed load it is still empty, so the
    // next call tries again.
    if (!m_englishTree.groups.empty() || m_strEnglishFile.isEmpty())
        return;
    ParamGroup english;
    if (OpenParamFile(m_strEnglishFile.toStdString().c_str(), english))
        m_englishTree = std::move(english);
}

void CParamTunerDlg::OnCbnSelchangeFile()
{
    OnBnClickedOpen();
}

// Loads the file named by the folder field and the list. Choosing the file already on display does
// nothing, so its grid is not rebuilt and the file is not read again.
void CParamTunerDlg::OnBnClickedOpen()
{
    const QString name = m_cbFile->currentText();
    const QString path = joinFolder(m_editFolder->text(), name);
    if (path == m_strCurFile)
        return;
    if (m_cbLanguage->currentIndex() == 1)
        loadEnglishTree();

    // The file is read into a local tree, so a failed load leaves m_paramTree, and the items the
    // grid rows refer to, untouched.
    ParamGroup tree;
    if (name.isEmpty() || !OpenParamFile(path.toStdString().c_str(), tree)) {
        // The grid keeps the file it shows, and so do the field, the list and
        // the save target. An empty list (a folder without parameter files)
        // stays as chosen: Save then has no target.
        if (!name.isEmpty()) {
            messageBox(QString::fromUtf8(kOpenFailed) + "\n" + path, QStringLiteral("警告"), QMessageBox::Warning);
            reselectCurrentFile();
        }
        return;
    }
    m_strCurFile = path;

    // English, once selected, stays for later files. Otherwise each file decides: szLanguageID
    // "en" selects English, and any other value or a missing entry selects Chinese. m_nLanguage is
    // set along with the index because setCurrentIndex does not run the language slot.
    if (m_cbLanguage->currentIndex() != 1) {
        ParamItem language;
        if (FindParamByName(tree, "szLanguageID", language) && language.textValue == "en") {
            m_cbLanguage->setCurrentIndex(1);
            m_nLanguage = 1;
            loadEnglishTree();
        } else {
            m_cbLanguage->setCurrentIndex(0);
            m_nLanguage = 0;
        }
    }
    // The head group is converted to its editing form before the grid sees it; saveTreeTo reverses
    // this on a copy. Rows carry ParamItem pointers, so the grid is rebuilt as soon as the tree is
    // replaced.
    ConvertHeadConfigForEditing(tree);
    m_paramTree = std::move(tree);
    FillPropertyGrid();
}

// With "/d/a.xml" on display and a failed open in "/e", the field goes back to "/d" and the list
// is filled again from there. If the folder did not change, only the selection is put back.
void CParamTunerDlg::reselectCurrentFile()
{
    if (m_strCurFile.isEmpty())
        return;
    const QFileInfo shown(m_strCurFile);
    const QString folder = shown.path();
    if (joinFolder(m_editFolder->text(), shown.fileName()) != m_strCurFile) {
        m_editFolder->setText(folder);
        FillFileList(joinFolder(folder, QString()), shown.fileName());
    } else {
        const QSignalBlocker block(m_cbFile);
        m_cbFile->setCurrentIndex(m_cbFile->findText(shown.fileName(), Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
}

// Looks through the items of this group first, then goes down into its first subgroup only, level
// by level. The first match is copied to out; without a match out is left unchanged.
bool CParamTunerDlg::FindParamByName(const ParamGroup &group, const std::string &name, ParamItem &out)
{
    for (const ParamItem &item : group.items) {
        if (item.name == name) {
            out = item;
            return true;
        }
    }
    if (group.groups.empty())
        return false;
    return FindParamByName(group.groups.front(), name, out);
}

// Edits live in the grid until ReadBackGroup moves them into m_paramTree, so this has to come
// first. The conversion to the stored layout works on a copy, because the grid goes on showing the
// editing form after the save.
bool CParamTunerDlg::saveTreeTo(const QString &path)
{
    if (!ReadBackGroup(m_paramTree))
        return false;
    ParamGroup copy = m_paramTree;
    // A head group that cannot be read back would be stored as zeros: the save fails instead.
    if (HeadConfigLayout(m_printParam).toStored(copy) == HeadConfigLayout::ReadFailed)
        return false;
    return SaveParamFile(path.toStdString().c_str(), std::move(copy));
}

void CParamTunerDlg::OnBnClickedSave()
{
    const QString target = joinFolder(m_editFolder->text(), m_cbFile->currentText());
    // Only the file on display is written: nothing loaded (or a list that
    // names another file) would overwrite a file with values not its own.
    const bool ok = !m_strCurFile.isEmpty() && target == m_strCurFile && saveTreeTo(target);
    if (ok)
        messageBox(QStringLiteral("保存参数成功!"), QStringLiteral("提示"), QMessageBox::Information);
    else
        messageBox(QStringLiteral("保存参数失败，请重试!"), QStringLiteral("警告"), QMessageBox::Warning);
}

void CParamTunerDlg::OnBnClickedSaveAs()
{
    const QString path = chooseSaveFile(m_strCurFile);
    if (path.isEmpty())
        return;
    // m_strCurFile is not changed, so the dialog stays on the original file and a later Save
    // writes there, not to the new path.
    const bool ok = !m_strCurFile.isEmpty() && saveTreeTo(path);
    if (ok)
        messageBox(QStringLiteral("保存参数成功!"), QStringLiteral("提示"), QMessageBox::Information);
    else
        messageBox(QStringLiteral("保存参数失败，请重试!"), QStringLiteral("警告"), QMessageBox::Warning);
}

void CParamTunerDlg::OnBnClickedBrowse()
{
    QString folder = chooseFolder();
    if (folder.isEmpty())
        return;
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    m_editFolder->setText(folder);
    // A null selection names no preferred file; the scan decides which entry is selected, and that
    // one is opened next.
    FillFileList(joinFolder(folder, QString()), QString());
    OnBnClickedOpen();
}

void CParamTunerDlg::OnCbnSelchangeLanguage()
{
    const int index = m_cbLanguage->currentIndex();
    // Compares with the language in use, which a loaded file may have set, so picking the same
    // entry again does not rebuild the grid.
    if (index == m_nLanguage)
        return;
    m_nLanguage = index;
    if (index == 1) {
        setWindowTitle("Parameter configuration tool");
        m_btnConnect->setText("Connection");
        m_btnSaveToBoard->setText("Save to card");
        m_btnSaveAs->setText("Save as...");
        m_btnSave->setText("Save");
        // The English names have to be loaded before the grid is rebuilt below.
        loadEnglishTree();
    } else if (index == 0) {
        setWindowTitle(QStringLiteral("参数配置工具"));
        m_btnConnect->setText(QStringLiteral("连接板卡"));
        m_btnSaveToBoard->setText(QStringLiteral("配置存板卡"));
        m_btnSaveAs->setText(QStringLiteral("另存为..."));
        m_btnSave->setText(QStringLiteral("保存"));
    } else {
        return;
    }
    FillPropertyGrid();
}

// Checks one edited row. An accepted path is replaced by the form the check returns, a refused one
// is undone, and for other string or filepath items only the GBK check applies.
void CParamTunerDlg::OnPropertyChanged(PropertyGridProperty *row)
{
    if (!row || row->isGroup())
        return;
    // The row's parameter decides by its own name, so that the check holds
    // while English names are shown too.
    const auto *item = reinterpret_cast<const ParamItem *>(row->rowData());
    const QString name = item ? trelvo::text::fromGbk(item->alias) : row->name();
    const ParamPathCheck::Result check = ParamPathCheck::check(name, row->value().toString(), m_strProgramDir);
    if (check.outcome == ParamPathCheck::Accepted) {
        row->setValue(check.value);
    } else if (check.outcome == ParamPathCheck::Refused) {
        // A refused path is not kept: the row goes back to its value before the edit.
        row->setValue(row->previousValue());
        messageBox(check.message, appName(), QMessageBox::NoIcon);
    } else if (item && (item->type == "string" || item->type == "filepath")
               && !trelvo::text::toGbkChecked(row->value().toString())) {
        // The file keeps its texts in GBK: a character it lacks would be
        // saved as '?', a path would then name another file.
        const QString refused = row->value().toString();
        row->setValue(row->previousValue());
        messageBox(QStringLiteral("“%1”含有无法保存的字符").arg(refused), appName(), QMessageBox::NoIcon);
    }
}

void CParamTunerDlg::OnSysCommand(int id)
{
    // The low four bits are masked off, as Windows uses them internally in system commands: 16 to
    // 31 all open the about box, 32 does not.
    if ((id & 0xFFF0) == 16)
        showAbout();
}

QMessageBox::StandardButton CParamTunerDlg::messageBox(const QString &text, const QString &title,
                                                       QMessageBox::Icon icon, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, this);
    return QMessageBox::StandardButton(box.exec());
}

// An empty result means the operator cancelled, and the caller then saves nothing. The file dialog
// does not ask before an existing file is chosen.
QString CParamTunerDlg::chooseSaveFile(const QString &preset)
{
    return QFileDialog::getSaveFileName(nullptr, QStringLiteral("新建"), preset, QStringLiteral("xml文件(*.xml)"),
                                        nullptr, QFileDialog::DontConfirmOverwrite);
}

QString CParamTunerDlg::chooseFolder()
{
    return QFileDialog::getExistingDirectory(nullptr, QStringLiteral("请选择文件夹"));
}

void CParamTunerDlg::showAbout()
{
    CAboutDlg about(this);
    about.exec();
}

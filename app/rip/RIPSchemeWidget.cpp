/*
 * Drives the window in which RIP schemes are added, edited and deleted; RipSchemeFile supplies the
 * paths, the name check and the settings format. A new scheme takes three steps: onBtnAddClicked
 * resets the fields, onSchemeNameOK makes the folder and unlocks the settings, and
 * onBtnSaveClicked writes the files and only then lists the name. A double click loads a listed
 * scheme into the same fields, and Save then rewrites its settings in place. Browse, Save and the
 * curve window work on the folder of the name in the line edit, while Delete goes by
 * currentScheme. sigSchemeUpdata tells listeners to read the schemes again.
 */
#include "RIPSchemeWidget.h"

#include "AppCenterConfig.h"
#include "RipSchemeFile.h"
#include "RipWindowStyle.h"
#include "StyleSheetScale.h"
#include "Translator.h"
#include "XLogger.h"
#include "curve.h"
#include "ui_RIPSchemeWidget.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

// Delegates with the program folder from the application's configuration, under which the scheme
// and profile paths are built.
RIPSchemeWidget::RIPSchemeWidget(QWidget *parent)
    : RIPSchemeWidget(AppCenterEnvConfig::instance()->config()->appDirPath(), parent)
{
}

RIPSchemeWidget::RIPSchemeWidget(const QString &appDir, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::RIPSchemeWidgetClass>())
    , m_appDir(appDir)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/common/Resources/common/logo.ico")));
    // Without a window frame there is no system title bar, so label_title shows the title and
    // btn_close ends the window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // A cancelled file dialog returns an empty string, which onBtnBrowseClicked takes as no
    // choice. setIccChooser can replace this function.
    m_chooseIcc = [this] {
        return QFileDialog::getOpenFileName(nullptr, translated("Open File"), m_appDir + QStringLiteral("/RIP/ICC Profile"),
                                            translated("ICC File (*.icc *.ICM)"));
    };

    connect(ui->listWidget, &QListWidget::itemDoubleClicked, this, &RIPSchemeWidget::onSchemeItemClicked);
    connect(ui->pushButton, &QPushButton::clicked, this, &RIPSchemeWidget::onBtnAddClicked);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &RIPSchemeWidget::onBtnDelClicked);
    connect(ui->btn_Para_Ok_2, &QPushButton::clicked, this, &RIPSchemeWidget::onBtnSaveClicked);
    connect(ui->btn_browse, &QPushButton::clicked, this, &RIPSchemeWidget::onBtnBrowseClicked);
    connect(ui->btn_CurveSet_2, &QPushButton::clicked, this, &RIPSchemeWidget::onBtnCurClicked);
    // Return in the name field confirms a new scheme's name; no button is connected to that step
    // here.
    connect(ui->lineEdit, &QLineEdit::returnPressed, this, &RIPSchemeWidget::onSchemeNameOK);
    connect(ui->btn_close, &QPushButton::clicked, this, &RIPSchemeWidget::onBtnCloseClicked);

    // Save stores the index of the chosen entry as ripEngine and loading selects by it, so
    // reordering these entries would change what saved schemes mean.
    ui->comboBox->addItems({"SCREEN", "SCREEN64M", "SCREEN268M"});
    for (const QString &name : RipSchemeFile::list(m_appDir))
        ui->listWidget->addItem(name);
    fillProfileList(ui->comboBox_ICC_RGB, QStringLiteral("/RIP/ICC Profile/RGB"));
    fillProfileList(ui->comboBox_ICC_CMYK, QStringLiteral("/RIP/ICC Profile/CMYK"));
    // The settings stay locked until a scheme is loaded or a new name has been confirmed.
    setContlorEnable(false);
    resize(int(750 * uiScaleFactor()), int(350 * uiScaleFactor()));

    setWindowTitle(translated("RIP Param Set"));
    ui->label_title->setText(translated("RIP Param Set"));
    ui->label->setText(translated("RIP Scheme"));
    ui->pushButton->setText(translated("Add"));
    ui->pushButton_2->setText(translated("Delete"));
    ui->label_2->setText(translated("Scheme:"));
    ui->groupBox_14->setTitle(translated("Settings"));
    ui->label_100->setText(translated("Horizontal DPI:"));
    ui->label_95->setText(translated("Vertical DPI:"));
    ui->label_96->setText(translated("PRN Bit:"));
    ui->label_97->setText(translated("RIP Engine:"));
    ui->groupBox_7->setTitle(translated("Optimization"));
    ui->label_4->setText(translated("ICC Path:"));
    ui->btn_browse->setText(translated("Browse"));
    ui->groupBox_ColorSpace->setTitle(translated("Color Space"));
    ui->btn_CurveSet_2->setText(translated("Curve Set"));
    ui->btn_Para_Ok_2->setText(translated("Save"));
    applyRipWindowStyle(this, QStringLiteral("RIPSchemeWidget"));
}

// Defined here, where the Ui class is complete: the unique_ptr cannot destroy the type that the
// header only declares.
RIPSchemeWidget::~RIPSchemeWidget() = default;

QString RIPSchemeWidget::translated(const char *source) const
{
    return Translator::instance()->translate(QStringLiteral("RIPSchemeWidget"), QString::fromUtf8(source));
}

// Passes false with both buttons, where question passes true, and drops the answer.
void RIPSchemeWidget::notice(const char *title, const QString &text)
{
    m_message(translated(title), text, translated("Yes"), false, translated("No"), false);
}

void RIPSchemeWidget::notWritten(const QString &iniPath)
{
    XLOG_ERROR(QStringLiteral("Scheme settings not written: ") + iniPath);
    notice("error", translated("The scheme file %1 cannot be written, nothing was saved!")
                        .arg(iniPath));
}

// Only the answer 1 counts as yes; any other result leaves things as they are.
bool RIPSchemeWidget::question(const char *title, const QString &text)
{
    return m_message(translated(title), text, translated("Yes"), true, translated("No"), true) == 1;
}

// The blank entry at index 0 stands for no profile, which is why the callers fall back to index 0.
// QDir matches the name filter without regard to case, so "A.ICC" is listed too.
void RIPSchemeWidget::fillProfileList(QComboBox *box, const QString &folder)
{
    box->clear();
    box->addItem(QString());
    box->addItems(QDir(m_appDir + folder).entryList({QStringLiteral("*.icc")}, QDir::Files, QDir::Name));
}

// Compares the whole name. Save uses the answer to tell a new scheme from one being edited.
bool RIPSchemeWidget::listed(const QString &name) const
{
    return !ui->listWidget->findItems(name, Qt::MatchExactly).isEmpty();
}

// The list, the name field and the Add and Delete buttons are not among these, so another scheme
// can be picked while the settings are locked.
void RIPSchemeWidget::setContlorEnable(bool enable)
{
    for (QWidget *w : std::initializer_list<QWidget *>{ui->groupBox_14, ui->groupBox_7, ui->btn_CurveSet_2,
                                                       ui->btn_Para_Ok_2, ui->rdbtn4c_2, ui->rdbtn6c_2})
        w->setEnabled(enable);
}

// Starts a new scheme with default values but touches nothing on disk. The suggested name counts
// the list: with three schemes listed it ends in 4. It is selected so that typing replaces it, and
// onSchemeNameOK checks it.
void RIPSchemeWidget::onBtnAddClicked()
{
    addMode = true;
    ui->lineEdit->setText(translated("Scheme") + QString::number(ui->listWidget->count() + 1));
    ui->lineEdit->selectAll();
    ui->lineEdit->setFocus();
    nDpiX = 720;
    nDpiY = 1200;
    nBit = 1;
    IccDir.clear();
    ColorChan = 0;
    CureDir.clear();
    ui->ledit_dpiX_2->setText(QString::number(nDpiX));
    ui->ledit_dpiY_2->setText(QString::number(nDpiY));
    ui->ledit_prnBit_2->setText(QString::number(nBit));
    ui->lineEdit_IccPath->setText(IccDir);
    ui->rdbtn4c_2->setChecked(true);
    ui->rdbtn6c_2->setChecked(false);
    ui->lineEdit->setReadOnly(false);
    ui->comboBox_ICC_RGB->setCurrentIndex(0);
    ui->comboBox_ICC_CMYK->setCurrentIndex(0);
    setContlorEnable(false);
}

// Turns the typed name into a folder, which Save later requires for a new scheme. The name is
// checked before any path is built from it, and anything that already exists at that path is
// refused, so a new scheme never starts in another one's folder.
void RIPSchemeWidget::onSchemeNameOK()
{
    const QString name = ui->lineEdit->text();
    if (!RipSchemeFile::isAcceptableName(m_appDir, name)) {
        notice("error", translated("The scheme name is not valid!"));
        return;
    }
    const QString folder = RipSchemeFile::folder(m_appDir, name);
    if (QFileInfo::exists(folder)) {
        notice("error", translated("The folder already exists!"));
        return;
    }
    if (!QDir().mkpath(folder)) {
        notice("error", translated("The folder does not exist and automatic creation failed!"));
        return;
    }
    setContlorEnable(true);
    // The folder now bears this name, so the field is locked to keep later steps on the same
    // folder.
    ui->lineEdit->setReadOnly(true);
}

// Loads the scheme's settings into the fields. A double click on the name already in the field
// does nothing, so edits in progress are not overwritten.
void RIPSchemeWidget::onSchemeItemClicked(QListWidgetItem *item)
{
    if (!item || item->text() == ui->lineEdit->text())
        return;
    const QString name = item->text();
    addMode = false;
    setContlorEnable(true);
    ui->lineEdit->setText(name);
    currentScheme = name;
    const RipSchemeFile file = RipSchemeFile::read(RipSchemeFile::iniPath(m_appDir, name));
    nDpiX = file.nDpiX;
    nDpiY = file.nDpiY;
    nBit = file.nBit;
    // The two radio buttons know only 0 and 2, so any other stored value, such as 1, is taken as
    // 2.
    ColorChan = file.ColorChan == 0 ? 0 : 2;
    ui->comboBox->setCurrentIndex(int(file.ripEngine));
    // The field shows a name such as "Photo.icc" only while that file is in the scheme's folder.
    // The text matters later: Save takes an empty field to mean that the scheme has no profile.
    IccDir = QFileInfo(RipSchemeFile::iccPath(m_appDir, name)).isFile() ? name + QStringLiteral(".icc") : QString();
    ui->lineEdit_IccPath->setText(IccDir);
    CureDir = file.CureDir;
    // findText gives -1 for a profile that is no longer in the folder; that and an empty name both
    // select the blank entry.
    const int rgb = ui->comboBox_ICC_RGB->findText(file.IccRgbProfile, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->comboBox_ICC_RGB->setCurrentIndex(rgb < 0 || file.IccRgbProfile.isEmpty() ? 0 : rgb);
    const int cmyk = ui->comboBox_ICC_CMYK->findText(file.IccCmykProfile, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->comboBox_ICC_CMYK->setCurrentIndex(cmyk < 0 || file.IccCmykProfile.isEmpty() ? 0 : cmyk);
    ui->ledit_dpiX_2->setText(QString::number(nDpiX));
    ui->ledit_dpiY_2->setText(QString::number(nDpiY));
    ui->ledit_prnBit_2->setText(QString::number(nBit));
    ui->rdbtn4c_2->setChecked(ColorChan == 0);
    ui->rdbtn6c_2->setChecked(ColorChan != 0);
}

// Copies the chosen profile into the scheme's folder at once, without waiting for Save. The file
// is checked as an ICC profile first, so a wrong choice leaves the present profile alone.
void RIPSchemeWidget::onBtnBrowseClicked()
{
    const QString chosen = m_chooseIcc ? m_chooseIcc() : QString();
    if (chosen.isEmpty())
        return;
    if (!RipSchemeFile::isIccProfile(chosen)) {
        XLOG_ERROR(QStringLiteral("Not an ICC profile: ") + chosen);
        notice("error", translated("ICC add failed!"));
        return;
    }
    const QString name = ui->lineEdit->text();
    if (!RipSchemeFile::isAcceptableName(m_appDir, name)) {
        notice("error", translated("The scheme name is not valid!"));
        return;
    }
    const QString target = RipSchemeFile::iccPath(m_appDir, name);
    // QFile::copy does not overwrite, so a profile being replaced has to be removed first, and
    // only after the operator agrees.
    if (!addMode && QFileInfo::exists(target)) {
        if (!question("information", translated("The file already exists, do you want to replace it?")))
            return;
        // QFile::copy also carries permissions over, so a profile that came from a read-only file
        // may be read-only here.
        if (!QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            qDebug() << "Failed to change permissions.";
            notice("error", translated("Failed to change permissions!"));
            return;
        }
        qDebug() << "Permissions changed successfully.";
        QFile old(target);
        if (!old.remove()) {
            qDebug() << "remove error:" << old.errorString();
            notice("error", translated("Remove file error!"));
            return;
        }
    }
    if (!QFile::copy(chosen, target)) {
        notice("error", translated("ICC add failed!"));
        return;
    }
    // Set only after the copy has succeeded, so that the field does not name a profile the scheme
    // did not get.
    ui->lineEdit_IccPath->setText(chosen);
    IccDir = chosen;
}

// Has two roads: a name not yet listed is completed and added to the list, a listed one has its
// settings rewritten. Both take the values from the widgets.
void RIPSchemeWidget::onBtnSaveClicked()
{
    const QString name = ui->lineEdit->text();
    if (!RipSchemeFile::isAcceptableName(m_appDir, name)) {
        notice("error", translated("The scheme name is not valid!"));
        return;
    }
    const QString folder = RipSchemeFile::folder(m_appDir, name);
    const QString ini = RipSchemeFile::iniPath(m_appDir, name);
    const QString bin = RipSchemeFile::curvePath(m_appDir, name);
    const QString icc = RipSchemeFile::iccPath(m_appDir, name);
    // toUInt gives 0 for text that is empty or not an unsigned number.
    nDpiX = ui->ledit_dpiX_2->text().toUInt(nullptr, 10);
    nDpiY = ui->ledit_dpiY_2->text().toUInt(nullptr, 10);
    nBit = ui->ledit_prnBit_2->text().toUInt(nullptr, 10);
    IccDir = ui->lineEdit_IccPath->text();
    ColorChan = ui->rdbtn4c_2->isChecked() ? 0 : 2;
    CureDir.clear();

    RipSchemeFile file;
    file.nDpiX = nDpiX;
    file.nDpiY = nDpiY;
    file.nBit = nBit;
    // With nothing selected the index is -1, which as unsigned would become 4294967295; qMax makes
    // it 0 first.
    file.ripEngine = unsigned(qMax(0, ui->comboBox->currentIndex()));
    file.ColorChan = unsigned(ColorChan);
    file.IccRgbProfile = ui->comboBox_ICC_RGB->currentText();
    file.IccCmykProfile = ui->comboBox_ICC_CMYK->currentText();

    if (!listed(name)) {
        bool written = false;
        // The folder exists only if onSchemeNameOK made it; without it nothing is written and the
        // name is not listed.
        if (QFileInfo(folder).isDir()) {
            file.IccDir = QFileInfo(icc).isFile() ? icc : QString();
            file.CureDir = QFileInfo(bin).isFile() ? bin : QString();
            written = file.write(ini);
            if (!written) {
                notWritten(ini);
                removeDirRecursively(folder);
                return;
            }
        }
        if (!QFileInfo(bin).isFile()) {
            notice("information", translated("No linearization file, should default linearization be used?"));
            if (!QFile::copy(m_appDir + QStringLiteral("/RIP/Config/CurveData.bin"), bin))
                notice("error", translated("Use default linearization file error!"));
        }
        // The name is listed only once its settings are written and its set of files is complete.
        // Otherwise the folder goes again, which also leaves the name free for another try.
        if (written && RipSchemeFile::isComplete(m_appDir, name)) {
            ui->listWidget->addItem(name);
            notice("information", translated("Added successfully!"));
            emit sigSchemeUpdata();
        } else if (QFileInfo(folder).isDir()) {
            removeDirRecursively(folder);
        }
        return;
    }
    // An emptied path field means the scheme is to have no profile, so the copies in its folder
    // are deleted.
    if (IccDir.isEmpty())
        deleteICCFiles(folder);
    file.IccDir = IccDir;
    if (!file.write(ini)) {
        notWritten(ini);
        return;
    }
    notice("information", translated("Successfully saved!"));
    emit sigSchemeUpdata();
}

// Deletes the scheme last loaded by a double click, not the row merely highlighted in the list.
void RIPSchemeWidget::onBtnDelClicked()
{
    if (currentScheme.isEmpty()) {
        notice("warning", translated("Please select project!"));
        return;
    }
    const QString folder = RipSchemeFile::folder(m_appDir, currentScheme);
    // The removal below is recursive, so the name is checked once more before its folder is
    // touched; a failed check ends the click silently.
    if (!QFileInfo::exists(folder) || !RipSchemeFile::isAcceptableName(m_appDir, currentScheme))
        return;
    if (!question("information", translated("Are you sure to delete?") + currentScheme))
        return;
    if (!QDir(folder).removeRecursively()) {
        notice("error", translated("Delete failed!"));
        return;
    }
    const QList<QListWidgetItem *> items = ui->listWidget->findItems(currentScheme, Qt::MatchExactly);
    if (!items.isEmpty()) {
        // takeItem only detaches the item from the list and leaves it to the caller to delete.
        delete ui->listWidget->takeItem(ui->listWidget->row(items.first()));
        emit sigSchemeUpdata();
        return;
    }
    currentScheme.clear();
    ui->lineEdit->clear();
    setContlorEnable(false);
}

// Opens the curve editor on the folder of the scheme in the name field, with 0 for the first
// colour button and 2 otherwise. The window has no parent, so WA_DeleteOnClose is what frees it.
void RIPSchemeWidget::onBtnCurClicked()
{
    auto *window = new curve(nullptr, ui->rdbtn4c_2->isChecked() ? 0 : 2,
                             QFileInfo(RipSchemeFile::folder(m_appDir, ui->lineEdit->text())).absoluteFilePath(), m_appDir);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::WindowModal);
    window->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    window->show();
}

void RIPSchemeWidget::onBtnCloseClicked()
{
    close();
    // RipDlg answers this signal with deleteLater, so the widget outlives this call.
    emit windowClosed();
}

// Stops at the first file that cannot be removed and returns false, leaving the remaining ones in
// place. Subfolders are not searched.
bool RIPSchemeWidget::deleteICCFiles(const QString &dirPath)
{
    QDir dir(dirPath);
    if (!dir.exists()) {
        XLogger::instance()->log(4, XLogger::callerFile(__FILE__), QStringLiteral("deleteICCFiles"), __LINE__,
                                 QStringLiteral("Directory does not exist: ") + dirPath);
        return false;
    }
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("*.icc")}, QDir::Files)) {
        QFile file(info.absoluteFilePath());
        if (!file.remove()) {
            XLogger::instance()->log(4, XLogger::callerFile(__FILE__), QStringLiteral("deleteICCFiles"), __LINE__,
                                     QStringLiteral("Failed to delete file: ") + file.errorString());
            return false;
        }
    }
    return true;
}

// To QDir an empty path is the working directory, so callers must have checked the scheme name
// before they come here.
void RIPSchemeWidget::removeDirRecursively(const QString &path)
{
    QDir(path).removeRecursively();
}

/*
 * Builds the main form and handles one open waveform set: a configuration file with head types and
 * dot modes, and the node file whose path is derived from it. Opening reads the first into m_table
 * and the second into m_waves, then fills the lists. Saving first takes the edits on display back
 * into these two and then passes both to WaveSetWriter. m_shownHead and m_shownMode tell which
 * table entry the dot mode fields belong to, with -1 for none. Empty paths mean that no set is
 * open.
 */
#include "CWaveBenchDlg.h"
#include "CAboutDlg.h"
#include "CDlgAddHead.h"
#include "CWavePreview.h"
#include "DotModeFields.h"
#include "WaveBenchMessage.h"
#include "WaveNodeFile.h"
#include "WaveSetWriter.h"

#include <ModulePaths.h>

#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Control numbers serve as object names; field() and eventFilter rely on this to get from number
// to widget and back.
QString id(int n)
{
    return QString::number(n);
}

// Buttons in a QDialog are auto-default, so one with the focus would take the Return key away from
// the save button. Switching that off keeps save as the default.
QPushButton *makeButton(QWidget *parent, int n, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(id(n));
    b->setAutoDefault(false);
    return b;
}

QLineEdit *makeEdit(QWidget *parent, int n)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(id(n));
    return e;
}

// The width follows a minimum of 12 characters instead of the entries, so a long name in a list
// does not widen the form.
QComboBox *makeCombo(QWidget *parent, int n)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(id(n));
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(12);
    return c;
}

// Problems with the keys of a configuration file, as one message.
QString problemText(const QStringList &problems)
{
    const int shown = 10;
    QString text = QStringLiteral("配置文件中以下键缺失或格式不正确:\n") + problems.mid(0, shown).join(QLatin1Char('\n'));
    // The last line gives the total, not the rest: 23 problems show as ten keys followed by a line
    // with 23.
    if (problems.size() > shown)
        text += QStringLiteral("\n... (共 %1 个)").arg(problems.size());
    return text;
}
} // namespace

CWaveBenchDlg::CWaveBenchDlg(QWidget *parent)
    : QDialog(parent)
    , m_table(std::make_unique<HeadTypeTable>())
{
    setObjectName(QStringLiteral("102"));
    setWindowTitle(QStringLiteral("Quorva-波形配置"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    buildForm();

    // Both dialogs are held as function objects and can be replaced after construction. An empty
    // path from this one counts as cancelled.
    pickConfigFile = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("打开"), defaultWaveFolder(),
                                            QStringLiteral("bat文件(*.bat)"));
    };
    // Returns true only for the OK button. On cancel, name and headId keep the caller's values.
    runAddHeadDialog = [this](bool headMode, QString &name, QString &headId) {
        CDlgAddHead dlg(this);
        if (!headMode)
            dlg.setDotModeUse();
        dlg.SetValues(name, headId);
        if (dlg.DoModal() != 1)
            return false;
        dlg.GetValues(name, headId);
        return true;
    };

    // updateHeadButtons reads this count, so it is set first; with 0 the delete button for head
    // types starts disabled.
    m_table->nHeadTypeNums = 0;
    updateHeadButtons();
    // The size at set-up is the smallest the window may be dragged to.
    adjustSize();
    // Read after adjustSize, because before it the size does not yet reflect the layout.
    setMinimumSize(size());
}

CWaveBenchDlg::~CWaveBenchDlg() = default;

// Falls back to the program folder if wave is missing or is not a folder, so the file dialog
// starts in a sensible place.
QString CWaveBenchDlg::defaultWaveFolder()
{
    const QDir programDir(QString::fromStdString(trelvo::paths::executableDir()));
    const QString wave = programDir.filePath(QStringLiteral("wave"));
    return QFileInfo(wave).isDir() ? wave : programDir.path();
}

// Creates all widgets first and connects them at the end. The order matters: field() looks edits
// up by object name and would return null for one not yet made.
void CWaveBenchDlg::buildForm()
{
    auto *top = new QVBoxLayout(this);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("波形配置文件："), this));
    m_editPath = makeEdit(this, 1001);
    m_editPath->setReadOnly(true);
    pathRow->addWidget(m_editPath, 1);
    auto *open = makeButton(this, 1002, QStringLiteral("..."));
    pathRow->addWidget(open);
    top->addLayout(pathRow);

    // Head types, dot modes and the drive settings of the dot mode on display.
    auto *config = new QGroupBox(QStringLiteral("波形配置"), this);
    auto *configGrid = new QGridLayout(config);
    configGrid->addWidget(new QLabel(QStringLiteral("喷头类型选择："), config), 0, 0);
    m_comboHeadType = makeCombo(config, 1021);
    configGrid->addWidget(m_comboHeadType, 0, 1);
    m_btnAddHead = makeButton(config, 1022, QStringLiteral("添加"));
    auto *editHead = makeButton(config, 1023, QStringLiteral("编辑"));
    m_btnDeleteHead = makeButton(config, 1024, QStringLiteral("删除"));
    configGrid->addWidget(m_btnAddHead, 0, 2);
    configGrid->addWidget(editHead, 0, 3);
    configGrid->addWidget(m_btnDeleteHead, 0, 4);
    configGrid->addWidget(new QLabel(QStringLiteral("点型波形选择："), config), 1, 0);
    m_comboDotMode = makeCombo(config, 1025);
    configGrid->addWidget(m_comboDotMode, 1, 1);
    m_btnAddDotMode = makeButton(config, 1026, QStringLiteral("添加"));
    m_btnEditDotMode = makeButton(config, 1027, QStringLiteral("编辑"));
    m_btnDeleteDotMode = makeButton(config, 1028, QStringLiteral("删除"));
    configGrid->addWidget(m_btnAddDotMode, 1, 2);
    configGrid->addWidget(m_btnEditDotMode, 1, 3);
    configGrid->addWidget(m_btnDeleteDotMode, 1, 4);

    // Group 0 on the left, group 1 on the right; the hidden fields share a place.
    const int visibleOrder[] = {1003, 1017, 1004, 1005, 1007, 1018, 1006, 1020};
    auto *fields = new QGridLayout;
    // Two fields share a row, each taking a label column and an edit column. 1005 stands at i = 3,
    // which gives row 1, label in column 2 and edit in column 3.
    for (int i = 0; i < 8; ++i) {
        for (const DotModeFieldInfo &f : kDotModeFields) {
            if (f.id != visibleOrder[i])
                continue;
            const int row = i / 2;
            const int col = (i % 2) * 2;
            fields->addWidget(new QLabel(QString::fromLatin1(f.label), config), row, col);
            fields->addWidget(makeEdit(config, f.id), row, col + 1);
        }
    }
    // Hidden fields need their edits too, since opening and closing a set calls field() for each
    // entry of kDotModeFields and uses the result unchecked. They share row 4, below the four
    // visible rows.
    for (const DotModeFieldInfo &f : kDotModeFields) {
        if (!f.hidden)
            continue;
        auto *label = new QLabel(QString::fromLatin1(f.label), config);
        auto *edit = makeEdit(config, f.id);
        label->hide();
        edit->hide();
        fields->addWidget(label, 4, 0);
        fields->addWidget(edit, 4, 1);
    }
    configGrid->addLayout(fields, 2, 0, 1, 5);
    auto *sel1 = makeButton(config, 1029, QStringLiteral("预览组合波形"));
    auto *sel2 = makeButton(config, 1030, QStringLiteral("预览组合波形"));
    sel1->hide();
    sel2->hide();
    top->addWidget(config);

    // Waveforms and their nodes.
    auto *data = new QGroupBox(QStringLiteral("波形数据"), this);
    auto *dataGrid = new QGridLayout(data);
    dataGrid->addWidget(new QLabel(QStringLiteral("选择波形"), data), 0, 0);
    m_comboWave = makeCombo(data, 1031);
    dataGrid->addWidget(m_comboWave, 0, 1);
    dataGrid->addWidget(new QLabel(QStringLiteral("节点数"), data), 0, 2);
    m_editNodeCount = makeEdit(data, 1041);
    m_editNodeCount->setMaximumWidth(80);
    dataGrid->addWidget(m_editNodeCount, 0, 3);
    auto *previewWave = makeButton(data, 1034, QStringLiteral("预览波形"));
    dataGrid->addWidget(previewWave, 0, 4);
    dataGrid->addWidget(new QLabel(QStringLiteral("选择节点"), data), 1, 0);
    m_comboNode = makeCombo(data, 1035);
    dataGrid->addWidget(m_comboNode, 1, 1);
    auto *nodeRow = new QHBoxLayout;
    nodeRow->addWidget(new QLabel(QStringLiteral("电压"), data));
    m_editVoltage = makeEdit(data, 1037);
    nodeRow->addWidget(m_editVoltage);
    nodeRow->addWidget(new QLabel(QStringLiteral("采样时间"), data));
    m_editSampleTime = makeEdit(data, 1038);
    nodeRow->addWidget(m_editSampleTime);
    nodeRow->addWidget(new QLabel(QStringLiteral("偏移频率"), data));
    m_editOffset = makeEdit(data, 1039);
    // Permits digits only, so no sign or decimal point can be typed. An empty text also matches,
    // and setText is not held back by a validator.
    m_editOffset->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_editOffset));
    nodeRow->addWidget(m_editOffset);
    auto *saveNode = makeButton(data, 1042, QStringLiteral("保存节点"));
    saveNode->hide();
    for (QLineEdit *e : {m_editVoltage, m_editSampleTime, m_editOffset})
        e->setMinimumWidth(80);
    nodeRow->addWidget(saveNode);
    auto *prev = makeButton(data, 1046, QStringLiteral("<-"));
    auto *next = makeButton(data, 1045, QStringLiteral("->"));
    nodeRow->addWidget(prev);
    nodeRow->addWidget(next);
    dataGrid->addLayout(nodeRow, 1, 2, 1, 3);
    top->addWidget(data);

    // The preview takes what the window grows by.
    auto *previewBox = new QGroupBox(QStringLiteral("预览"), this);
    previewBox->setObjectName(id(1047));
    auto *previewLayout = new QVBoxLayout(previewBox);
    m_preview = new CWavePreview(previewBox);
    m_preview->setObjectName(id(1040));
    m_preview->setMinimumSize(600, 240);
    previewLayout->addWidget(m_preview);
    top->addWidget(previewBox, 1);

    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    auto *save = new QPushButton(QStringLiteral("保存"), this);
    save->setObjectName(id(1));
    save->setDefault(true);
    saveRow->addWidget(save);
    top->addLayout(saveRow);

    connect(open, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedOpen);
    connect(save, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedSave);
    // activated comes only from a choice by the user. Code that fills a list or sets its index
    // must call the matching handler itself, as OnBnClickedOpen does.
    connect(m_comboHeadType, QOverload<int>::of(&QComboBox::activated), this, &CWaveBenchDlg::OnCbnSelchangeHeadType);
    connect(m_comboDotMode, QOverload<int>::of(&QComboBox::activated), this, &CWaveBenchDlg::OnCbnSelchangeDotMode);
    connect(m_btnAddHead, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedAddHead);
    connect(editHead, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedEditHead);
    connect(m_btnDeleteHead, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedDeleteHead);
    connect(m_btnAddDotMode, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedAddDotMode);
    connect(m_btnEditDotMode, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedEditDotMode);
    connect(m_btnDeleteDotMode, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedDeleteDotMode);
    connect(m_comboWave, QOverload<int>::of(&QComboBox::activated), this, &CWaveBenchDlg::ShowNodeList);
    connect(m_comboNode, QOverload<int>::of(&QComboBox::activated), this, &CWaveBenchDlg::ShowNode);
    connect(saveNode, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedSaveNode);
    connect(next, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedNextNode);
    connect(prev, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedPrevNode);
    connect(previewWave, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedPreviewWave);
    connect(sel1, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedPreviewSel1);
    connect(sel2, &QPushButton::clicked, this, &CWaveBenchDlg::OnBnClickedPreviewSel2);
    // textChanged, unlike activated, is also sent when code sets or clears a field, so these
    // handlers run while a set is being opened or closed as well.
    connect(field(1003), &QLineEdit::textChanged, this, &CWaveBenchDlg::OnEnChangeWaveGroup0);
    connect(field(1004), &QLineEdit::textChanged, this, &CWaveBenchDlg::OnEnChangeWaveGroup0);
    connect(field(1007), &QLineEdit::textChanged, this, &CWaveBenchDlg::OnWaveGroup0Touched);
    connect(field(1017), &QLineEdit::textChanged, this, &CWaveBenchDlg::OnEnChangeWaveGroup1);
    connect(field(1005), &QLineEdit::textChanged, this, &CWaveBenchDlg::OnEnChangeWaveGroup1);
    connect(field(1018), &QLineEdit::textChanged, this, &CWaveBenchDlg::OnWaveGroup1Touched);
    // eventFilter sees only the widgets registered here and in the next loop; an edit that should
    // react to focus has to be in one of them.
    for (const auto &group : kGroupFieldIds)
        for (int n : group)
            field(n)->installEventFilter(this);
    for (QLineEdit *e : {m_editNodeCount, m_editVoltage, m_editSampleTime, m_editOffset})
        e->installEventFilter(this);
}

// Searches the group boxes as well, as findChild is recursive. Gives null if no line edit has that
// number, and the callers here do not test for it.
QLineEdit *CWaveBenchDlg::field(int n) const
{
    return findChild<QLineEdit *>(id(n));
}

// Gaining the focus marks the field's wave group as touched; losing it hands over the node count
// or the node values. The result of the base class is returned, so the edit still gets the event.
bool CWaveBenchDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        const int n = watched->objectName().toInt();
        if (n == 1003 || n == 1004 || n == 1007)
            OnWaveGroup0Touched();
        else if (n == 1017 || n == 1005 || n == 1018)
            OnWaveGroup1Touched();
    } else if (event->type() == QEvent::FocusOut
               && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        // Focus lost to a popup, such as the edit's own context menu, does not get here, because
        // the operator has not finished with the field.
        if (watched == m_editNodeCount)
            OnEnKillfocusNodeCount();
        else if (watched == m_editVoltage || watched == m_editSampleTime || watched == m_editOffset)
            OnEnKillfocusNodeField();
    }
    return QDialog::eventFilter(watched, event);
}

void CWaveBenchDlg::contextMenuEvent(QContextMenuEvent *event)
{
    // Stands in for the about item of the window's system menu.
    QMenu menu(this);
    menu.addAction(QStringLiteral("关于 WaveBench(&A)..."), this, &CWaveBenchDlg::OnAbout);
    menu.exec(event->globalPos());
}

void CWaveBenchDlg::OnAbout()
{
    CAboutDlg about(this);
    about.exec();
}

// To be called after each change of nHeadTypeNums: adding stops once the count reaches
// kMaxAddedHeadTypes, deleting needs at least one head type.
void CWaveBenchDlg::updateHeadButtons()
{
    m_btnAddHead->setEnabled(m_table->nHeadTypeNums < kMaxAddedHeadTypes);
    m_btnDeleteHead->setEnabled(m_table->nHeadTypeNums > 0);
    updateDotModeAdd();
}

// Until the node path is known nothing of the current set is touched, so a cancelled choice or an
// overlong path leaves it open as it was. From then on the old set is replaced.
void CWaveBenchDlg::OnBnClickedOpen()
{
    const QString path = pickConfigFile ? pickConfigFile() : QString();
    if (path.isEmpty())
        return;
    const QString nodePath = WaveNodeFile::nodeFilePath(path);
    if (nodePath.isEmpty()) {
        WaveBenchMessage::show(this, QStringLiteral("文件路径过长!"));
        return;
    }
    m_configPath = path;
    m_editPath->setText(path);
    m_nodePath = nodePath;
    // A save cut between its two files is finished first, so that the set
    // reads as one save; what killed saves left beside it goes.
    const WaveSetWriter::Tidied tidied = WaveSetWriter::tidyFolder(QFileInfo(path).absolutePath());
    // The list is compared by absolute path. A broken pair is still loaded after the warning, so
    // that the operator can look at it and save it again.
    if (tidied.broken.contains(QFileInfo(path).absoluteFilePath()))
        WaveBenchMessage::show(this,
                               QStringLiteral("配置文件 %1 与节点文件 %2 不是同一次保存的, 上次保存未能完成! "
                                              "请检查波形后重新保存。")
                                   .arg(path, nodePath),
                               QStringLiteral("警告"), QMessageBox::Warning);

    // encodeName turns the Qt string into the byte form that Qt uses for file names on this
    // system.
    m_ini.setPath(QFile::encodeName(path).toStdString());
    m_ini.read(*m_table);
    // The fields must not carry the previous set's dot mode into this one.
    m_shownHead = m_shownMode = -1;
    for (const DotModeFieldInfo &f : kDotModeFields)
        field(f.id)->clear();
    // An empty file lacks its keys by nature and is accepted as the start of a new set, so the
    // warning is limited to files with content.
    if (!m_ini.problems().isEmpty() && QFileInfo(path).size() > 0)
        WaveBenchMessage::show(this, problemText(m_ini.problems()), QStringLiteral("警告"), QMessageBox::Warning);

    fillHeadList();
    m_comboDotMode->clear();
    m_dotListHead = -1;
    if (m_table->nHeadTypeNums > 0) {
        m_comboHeadType->setCurrentIndex(0);
        fillDotModeList(0);
    }
    updateHeadButtons();
    // Called by hand, because setCurrentIndex above does not send activated.
    OnCbnSelchangeHeadType();

    // The configuration is already on display here. If the node file cannot be used, the whole set
    // is closed, so that a later save cannot write a pair of which only one half was read.
    if (!loadNodeFile()) {
        closeSet();
        return;
    }
    previewCombinedHeld();
}

// False means the set cannot be used and the caller must close it; the wave list is then not
// refreshed. With true the list shows what load left in m_waves.
bool CWaveBenchDlg::loadNodeFile()
{
    const WaveNodeFile::LoadInfo info = WaveNodeFile::load(m_nodePath, m_waves);
    switch (info.result) {
    case WaveNodeFile::LoadResult::BadFormat:
        WaveBenchMessage::show(this, QStringLiteral("文件格式不正确!"));
        return false;
    case WaveNodeFile::LoadResult::OpenFailed:
        WaveBenchMessage::show(this, QStringLiteral("打开文件失败!"));
        return false;
    // Not being able to create the node file is reported but does not end the opening: the set
    // stays open for editing. A file newly created needs no message.
    case WaveNodeFile::LoadResult::CreateFailed:
        WaveBenchMessage::show(this, QStringLiteral("创建文件失败!"));
        break;
    case WaveNodeFile::LoadResult::Created:
        break;
    case WaveNodeFile::LoadResult::Loaded:
        // A file whose header says 40 nodes but yields only 25 is kept with those 25, and the
        // warning names both numbers.
        if (info.truncated())
            WaveBenchMessage::show(this,
                                   QStringLiteral("波形文件的节点不完整: 文件头为 %1 个节点, 只载入了 %2 个!")
                                       .arg(info.headerNodes)
                                       .arg(info.loadedNodes),
                                   QStringLiteral("警告"), QMessageBox::Warning);
        break;
    }
    RefreshWaveList();
    return true;
}

// Returns the form to the state without a set. The emptied m_nodePath is what makes
// OnBnClickedSave refuse from then on.
void CWaveBenchDlg::closeSet()
{
    m_configPath.clear();
    m_nodePath.clear();
    m_editPath->clear();
    m_ini.setPath(std::string());
    m_table->clear();
    // Comes before the fields are cleared, because clearing sends textChanged and those handlers
    // must not find a dot mode still on display.
    m_shownHead = m_shownMode = -1;
    m_comboHeadType->clear();
    m_comboDotMode->clear();
    for (const DotModeFieldInfo &f : kDotModeFields)
        field(f.id)->clear();
    // The waveforms are reset first, so that the list is rebuilt from the reset data.
    ResetWaveforms();
    RefreshWaveList();
    m_preview->SetData({}, QString());
    updateHeadButtons();
}

// Checks come first and each failed one returns before a file is written. Only then does the
// writer get both halves of the set.
void CWaveBenchDlg::OnBnClickedSave()
{
    if (m_nodePath.isEmpty()) {
        WaveBenchMessage::show(this, QStringLiteral("保存失败"), QStringLiteral("警告"), QMessageBox::Warning);
        return;
    }
    // Typed values that have not been taken over yet enter the data here; if that fails, the save
    // stops without a further message from this method.
    if (!takeInPendingEdits())
        return;
    // The table gets the fields on display only through this call, so it must precede writer.save.
    StoreDotModeFields();
    const int total = WaveNodeFile::totalNodes(m_waves);
    // The limit applies to the nodes of all waveforms together. Exactly kMaxRecords still fits,
    // one more is refused.
    if (total > WaveNodeFile::kMaxRecords) {
        WaveBenchMessage::show(this,
                               QStringLiteral("节点总数为 %1, 超出波形文件的容量 %2, 未保存!")
                                   .arg(total)
                                   .arg(WaveNodeFile::kMaxRecords),
                               QStringLiteral("警告"), QMessageBox::Warning);
        return;
    }
    WaveSetWriter writer;
    // Only Saved leaves the method from inside the switch. The other results show their own cause
    // and then fall through to the general failure message, so the operator sees two boxes.
    switch (writer.save(m_ini, *m_table, m_nodePath, m_waves)) {
    case WaveSetWriter::Result::Saved:
        WaveBenchMessage::show(this, QStringLiteral("保存成功"), QStringLiteral("提示"), QMessageBox::Information);
        return;
    case WaveSetWriter::Result::ConfigNotWritten:
        WaveBenchMessage::show(this, QStringLiteral("写入配置文件失败!"));
        break;
    case WaveSetWriter::Result::NodeNotWritten:
        WaveBenchMessage::show(this, QStringLiteral("创建文件失败!"));
        break;
    // The two files now stem from different saves, so the message names both and says which one
    // was written.
    case WaveSetWriter::Result::OnlyConfigWritten:
        WaveBenchMessage::show(this,
                               QStringLiteral("只写入了配置文件 %1, 节点文件 %2 未能写入!").arg(m_configPath, m_nodePath));
        break;
    }
    WaveBenchMessage::show(this, QStringLiteral("保存失败"), QStringLiteral("警告"), QMessageBox::Warning);
}

// The engineering page's shell: construction, wiring, page switching,
// texts, style and window dragging.
#include "EngineerSetWidget.h"

#include "packageFirmwareWidget.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "CBoardParam.h"
#include "ConfigRecordEdit.h"
#include "ConfigRecordNotice.h"
#include "EngineerBoardStore.h"
#include "EngineerFormLists.h"
#include "EngineerStyleSheet.h"
#include "EngineerTexts.h"
#include "TLDialog.h"
#include "XLogger.h"
#include "ui_EngineerSetWidget.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIntValidator>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStandardItemModel>

#include <atomic>
#include <cstring>

namespace {

// Shared by all pages of the process; atomic, so that setting and reading it from different
// threads is no data race.
std::atomic<int> s_storeDelayMs{EngineerBoardStore::kStoreDelayMs};

// The regular expressions of the nibble and byte entries.
const char kNibble[] = "^(1[0-5]|[0-9])$";
// One alternative per range: 0-9, 10-99, 100-199, 200-249, 250-255. 256 fits none of them, nor
// does "07" with its leading zero.
const char kByte[] = "^([0-9]|[1-9][0-9]|1[0-9]{2}|2[0-4][0-9]|25[0-5])$";

} // namespace

EngineerFileDialogs EngineerFileDialogs::standard()
{
    EngineerFileDialogs d;
    d.saveFile = [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    };
    d.openFile = [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    };
    return d;
}

// The order of the steps matters: setupUi comes first because everything after it uses the form's
// widgets, and the pages are filled before wirePages and the wiring that follows it. The record
// and the board block are allocated up front because initPages writes through m_config.
EngineerSetWidget::EngineerSetWidget(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_EngineerSetWidgetClass>())
    , m_fileDialogs(EngineerFileDialogs::standard())
    , m_deviceSleep(DeviceWait::realSleep())
    , m_config(std::make_unique<TL_PRINTER_CONFIG>())
    , m_boardParam(std::make_unique<CBoardParam>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // The block gets the wait function here and again in setDeviceSleep, so that page and block
    // wait the same way.
    m_boardParam->setSleep(m_deviceSleep);
    m_headSwitchLayout = new QGridLayout(ui->widget_10);
    initTimers();

    for (QPushButton *b : ui->groupBox_boardIO->findChildren<QPushButton *>())
        b->setCheckable(true);
    // Set back after the loop; done before it, a loop that finds these two would make them
    // checkable again.
    ui->btn_on->setCheckable(false);
    ui->btn_off->setCheckable(false);
    for (QPushButton *b : ui->widget_5->findChildren<QPushButton *>())
        b->setCheckable(true);
    ui->spinBox->setRange(-4, 4);
    ui->groupBox_moveCfg_11->setEnabled(false);
    ui->groupBox_moveCfg_12->setEnabled(false);
    ui->groupBox_moveCfg_13->setEnabled(false);
    for (QComboBox *c : findChildren<QComboBox *>())
        c->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    initValidators();
    ui->lineEdit_126->setText(QStringLiteral("100"));
    ui->lineEdit_126->setReadOnly(true);

    wireShell();

    ui->groupBox_UVEnable->setCheckable(true);
    // setChecked() does not emit clicked, so the side bar's connection does not run and the page
    // has to be selected explicitly.
    ui->btn_MotorCfg->setChecked(true);
    ui->stackedWidget->setCurrentWidget(ui->pageMotor);
    ui->stackedWidget_Motor->setCurrentWidget(ui->page);
    ui->tabWidget->setCurrentWidget(ui->tab_XMotor);
    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->lineEdit->setReadOnly(true);
    ui->comboBox_DeviceIP->setFocusPolicy(Qt::NoFocus);
    ui->progressBar->setValue(0);
    for (QLabel *l : ui->groupBox_boardIO->findChildren<QLabel *>())
        l->setAlignment(Qt::AlignCenter);

    EngineerFormLists::fill(*ui);
    setBoardParamCtlEnabled(false);
    initPages();
    // Connected after the filling, so that index changes made by initPages do not run the two
    // slots as if the operator had chosen something.
    wirePages();
    // Connected once initPages has remembered what the pages show, since edits not yet saved are
    // told apart by that state.
    connect(ConfigRecordNotice::instance(), &ConfigRecordNotice::sigStored, this,
            &EngineerSetWidget::onConfigRecordStored);
    wireMotors();
    wireCalibration();
    wireBoardTest();
    wireFiles();
    // Needs m_xPulsePositioning and the head page as initPages leaves them, so it cannot move
    // further up.
    retranslateTexts();
    loadStyleSheet();
    m_currentTranslationFile = AppUiEnvConfig::instance()->config()->translationFile();

    // The form's layout needs more room than its stored size once styled.
    QSize size = sizeHint().expandedTo(this->size());
    // Each side takes the larger of hint and stored size, then the screen's limit: a hint of
    // 1300x900 and a form of 1200x950 give 1300x950, and 1280x950 where 1280x1024 is available.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize());
    resize(size);
    // Taken after the resize, because mousePressEvent only starts a drag inside this rectangle.
    m_dragArea = rect();
}

// Defined here, where the types that the header only declares and holds in unique_ptr are
// complete. The body runs before the members go, so stopSpeedTest can still use them.
EngineerSetWidget::~EngineerSetWidget()
{
    // A test left running would keep the board busy for the next page.
    if (m_speedTestRunning)
        stopSpeedTest();
    // A plain owning pointer, null until a builder is made; deleting null does nothing.
    delete m_packBuilder;
}

void EngineerSetWidget::cancelDialog(int mode)
{
    TLDialog::cancelIfOpen(mode);
}

void EngineerSetWidget::setStoreDelayMs(int ms)
{
    s_storeDelayMs = ms;
}

int EngineerSetWidget::storeDelayMs()
{
    return s_storeDelayMs;
}

// The parameter is moved from after the first line, so the block is given the member and not the
// parameter.
void EngineerSetWidget::setDeviceSleep(DeviceWait::Sleep sleep)
{
    m_deviceSleep = std::move(sleep);
    m_boardParam->setSleep(m_deviceSleep);
}

QString EngineerSetWidget::appDir() const
{
    return AppCenterEnvConfig::instance()->config()->appDirPath();
}

void EngineerSetWidget::initTimers()
{
    for (QTimer *t : {&m_xStateTimer, &m_yStateTimer, &m_y2StateTimer, &m_zStateTimer, &m_siStateTimer,
                      &m_icStateTimer, &m_rwFlashTimer, &m_xGearRateTimer, &m_speedTimer})
        t->setInterval(500);
    // The move tests poll at 100 ms, the cleaning-position legs as well.
    for (QTimer *t : {&m_xMoveTestTimer, &m_yMoveTestTimer, &m_zMoveTestTimer, &m_siMoveTestTimer, &m_icMoveTestTimer})
        t->setInterval(100);
    // Created here because wireBoardTest, later in the constructor, needs it; as a child it goes
    // with the page.
    m_statusTimer = new QTimer(this);
    m_statusTimer->setInterval(300);
}

// One validator object serves many fields. setValidator does not take ownership, so the page is
// made the parent of each. A field holds one validator only, and a later call replaces an earlier
// one: whole groups come before single names where both could meet.
void EngineerSetWidget::initValidators()
{
    auto *int6 = new QIntValidator(0, 999999, this);
    auto *int255 = new QIntValidator(0, 255, this);
    auto *dec1 = new QDoubleValidator(-999999, 999999, 1, this);
    auto *dec4 = new QDoubleValidator(0, 999999, 4, this);
    // Entries are read back in the C locale; they must be typed in it too.
    for (QValidator *v : std::initializer_list<QValidator *>{int6, int255, dec1, dec4})
        v->setLocale(QLocale::c());
    // The default notation would also accept exponents such as "1e3".
    dec1->setNotation(QDoubleValidator::StandardNotation);
    dec4->setNotation(QDoubleValidator::StandardNotation);

    const auto below = [](QWidget *w, QValidator *v) {
        for (QLineEdit *e : w->findChildren<QLineEdit *>())
            e->setValidator(v);
    };
    // Names the form does not have are skipped silently, so a renamed field simply loses its
    // validator.
    const auto named = [this](const QStringList &names, QValidator *v) {
        for (const QString &name : names)
            if (auto *e = findChild<QLineEdit *>(name))
                e->setValidator(v);
    };
    // Both ends are included: range(32, 33) gives lineEdit_32 and lineEdit_33, range(55, 55) just
    // lineEdit_55.
    const auto range = [](int from, int to) {
        QStringList names;
        for (int i = from; i <= to; ++i)
            names << QStringLiteral("lineEdit_%1").arg(i);
        return names;
    };

    for (QWidget *w : {ui->page_Advanced, static_cast<QWidget *>(ui->groupBox_moveCfg_6),
                       static_cast<QWidget *>(ui->groupBox_moveCfg_9), static_cast<QWidget *>(ui->groupBox_moveCfg_10)})
        below(w, int6);
    named({QStringLiteral("lineEdit_4"), QStringLiteral("lineEdit_122"), QStringLiteral("lineEdit_123")}, int255);
    for (QWidget *w : {ui->groupBox_moveCfg_7, ui->groupBox_moveCfg_8, ui->groupBox_UVEnable})
        below(w, dec1);
    // The gaps are deliberate boundaries between formats: 31, 34 and 56 are left out here and get
    // four decimals below. One decimal and a sign are allowed, so -12.5 passes and 12.55 does not.
    named(QStringList{QStringLiteral("lineEdit_label_XMotorMoveDistance"),
                      QStringLiteral("lineEdit_XMotorRealMoveDistance")}
              + range(11, 30) + range(32, 33) + range(35, 42) + range(46, 50) + range(55, 55) + range(57, 62)
              + range(65, 71) + range(73, 74) + range(79, 85) + range(119, 119) + range(121, 121),
          dec1);
    // These values start at 0, so a minus sign is refused.
    named({QStringLiteral("lineEdit_XMotorGeraRate"), QStringLiteral("lineEdit_XMotorRasterRate"),
           QStringLiteral("lineEdit_31"), QStringLiteral("lineEdit_34"), QStringLiteral("lineEdit_56")},
          dec4);
    named({QStringLiteral("lineEdit_95"), QStringLiteral("lineEdit_98")},
          new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kNibble)), this));
    named({QStringLiteral("lineEdit_96"), QStringLiteral("lineEdit_97")},
          new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(kByte)), this));
}

void EngineerSetWidget::wireShell()
{
    connect(ui->btn_close, &QPushButton::clicked, this, &EngineerSetWidget::onBtnCloseClicked);
    connect(ui->btn_export, &QPushButton::clicked, this, &EngineerSetWidget::onBtnExportClicked);
    connect(ui->btn_loadBoard, &QPushButton::clicked, this, &EngineerSetWidget::onBtnLoadBoardClicked);
    connect(ui->btn_SaveWave, &QPushButton::clicked, this, &EngineerSetWidget::onBtnSaveWaveClicked);
    connect(ui->btn_save, &QPushButton::clicked, this, &EngineerSetWidget::onBtnSaveClicked);

    for (const SideBarEntry &entry : sideBar()) {
        QWidget *page = entry.page;
        // The page pointer is copied into the lambda, because entry belongs to a temporary list
        // that is gone after the loop. The button as context ends the connection when it is
        // destroyed.
        connect(entry.button, &QToolButton::clicked, entry.button,
                [this, page] { ui->stackedWidget->setCurrentWidget(page); }, Qt::DirectConnection);
    }

    // The motor tabs' Stop buttons stop their motor; the result does not matter.
    const struct
    {
        QPushButton *button;
        int motor;
    } stops[] = {{ui->pushButton_5, TL_MOTOR_X},   {ui->pushButton_8, TL_MOTOR_X},  {ui->pushButton_16, TL_MOTOR_Y},
                 {ui->pushButton_26, TL_MOTOR_Z},  {ui->pushButton_30, TL_MOTOR_IC}, {ui->pushButton_36, TL_MOTOR_SI}};
    // The motor number is copied for the same reason, as the table is local. The handle is read at
    // the click instead, so Stop goes to the board selected at that moment.
    for (const auto &stop : stops) {
        const int motor = stop.motor;
        connect(stop.button, &QPushButton::clicked, this, [this, motor] { tlMotorStop(m_deviceHandle, motor); });
    }

    connect(ui->btn_saveToBoard, &QPushButton::clicked, this, &EngineerSetWidget::onBtnSaveToBoardClicked);
    connect(ui->btn_backupBoard, &QPushButton::clicked, this, &EngineerSetWidget::onBtnBackupBoardClicked);
    connect(ui->btn_restoreBoard, &QPushButton::clicked, this, &EngineerSetWidget::onBtnRestoreBoardClicked);
}

// The one table of buttons and pages, built on each call and used both for wiring the clicks and
// by showField; a pair missing here can neither be clicked open nor found by field.
std::vector<EngineerSetWidget::SideBarEntry> EngineerSetWidget::sideBar() const
{
    return {
        {ui->btn_MotorCfg, ui->pageMotor},       {ui->btn_cleanCfg, ui->page_Clean},
        {ui->btn_UVSet, ui->page_UVCfg},         {ui->btn_headerCfg, ui->page_HeaderCfg},
        {ui->btn_advancedSet, ui->page_Advanced}, {ui->btn_boardSet, ui->page_BorderCfg},
        {ui->btn_boardTest, ui->page_BoardTest}, {ui->btn_softCfg, ui->page_softCfg},
        {ui->btn_boardInfo, ui->PageBorderInfo},
    };
}

// Works from the outside in: side bar page, tab, scroll position, then focus, so that the field is
// on the visible page before it is scrolled to and focused. A null field is ignored, and a field
// outside the tab widget leaves the current tab alone.
void EngineerSetWidget::showField(QWidget *field)
{
    if (!field)
        return;
    for (const SideBarEntry &entry : sideBar())
        if (entry.page->isAncestorOf(field)) {
            // Checking the button does not emit clicked, so the page is switched by hand as well.
            entry.button->setChecked(true);
            ui->stackedWidget->setCurrentWidget(entry.page);
        }
    for (int i = 0; i < ui->tabWidget->count(); ++i)
        if (ui->tabWidget->widget(i)->isAncestorOf(field))
            ui->tabWidget->setCurrentIndex(i);
    if (ui->scrollArea->isAncestorOf(field))
        ui->scrollArea->ensureWidgetVisible(field);
    field->setFocus(Qt::OtherFocusReason);
    // With the text selected, the first key typed replaces the old value.
    if (auto *edit = qobject_cast<QLineEdit *>(field))
        edit->selectAll();
}

// Connections whose senders the page filling sets up first.
void EngineerSetWidget::wirePages()
{
    connect(ui->comboBox_51, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EngineerSetWidget::onWaveBoxIndexChanged);
    connect(ui->comboBox_DeviceIP, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &EngineerSetWidget::onDeviceIndexChanged);
}

// The device list comes first because the read uses m_deviceHandle. The record is then read once,
// and the pages are filled from m_config.
void EngineerSetWidget::initPages()
{
    loadDeviceList();
    std::memset(m_config.get(), 0, sizeof *m_config);
    if (!ConfigRecordEdit::read(m_deviceHandle, m_config.get(), "engineering page")) {
        // A page of zeros would store zeros: the page shows what it has but
        // does not save.
        std::memset(m_config.get(), 0, sizeof *m_config);
        XLOG_ERROR(QStringLiteral("Cannot read the configuration of board ") + selectedDevice().address);
        ui->btn_save->setEnabled(false);
        showMessage("Error", EngineerTexts::translate("Failed to read the configuration from the device. "
                                                      "The page cannot save until it is opened again."));
    }
    // A raster position of 0 means positioning by pulses. The flag decides here whether the
    // calculate button shows, and retranslateTexts passes it on for the texts.
    m_xPulsePositioning = m_config->stBoardConfig.stRasterCfgInfo.nXRasterPos == 0;
    ui->btn_xCalculate->setVisible(m_xPulsePositioning);
    loadRecordPages();
    initHeadPage();
    showBoardInfo();
    loadSoftConfig();
    // Must stay last: a save compares the pages with what is remembered here, so a field filled
    // afterwards would count as an edit of the operator.
    rememberShown();
}

// Sets the fixed texts first, then those of the temperature table and the board information, which
// are put together in code. It can run again after a change of language.
void EngineerSetWidget::retranslateTexts()
{
    EngineerTexts::apply(*ui, m_xPulsePositioning, m_headColourModel, m_headSwitchLayout);
    // Null until the head tables are built; the texts then have no table to go to.
    if (m_headTempModel) {
        QStringList labels;
        for (const char *key : {"Head", "Wave", "Set Temp", "Act Temp", "Channel A", "Channel B"})
            labels << EngineerTexts::translate(key);
        m_headTempModel->setHorizontalHeaderLabels(labels);
        // Each row must have an item in column 0, since item() returns null for an empty cell.
        // Rows count from 0 and heads from 1, so row 0 reads "Head 1".
        for (int row = 0; row < m_headTempModel->rowCount(); ++row)
            m_headTempModel->item(row, 0)->setText(EngineerTexts::translate("Head %1").arg(row + 1));
    }
    showBoardInfo();
}

void EngineerSetWidget::loadStyleSheet()
{
    IAppUiConfig *config = AppUiEnvConfig::instance()->config();
    setStyleSheet(EngineerStyleSheet::load(config->uiShowMode(), config->font()));
}

// Only the title is translated here; message is shown as passed, so callers translate it first and
// can add values to it. mode is the tag by which cancelDialog finds the open box.
void EngineerSetWidget::showMessage(const char *title, const QString &message, bool modal, int mode)
{
    TLDialog::showMessage(EngineerTexts::translate(title), message, EngineerTexts::translate("Yes"), false,
                          EngineerTexts::translate("No"), modal, mode);
}

// Unlike showMessage it translates the message too, so callers pass the English key. The box is
// modal, and its result goes back unchanged.
int EngineerSetWidget::askQuestion(const char *title, const char *message)
{
    return TLDialog::showMessage(EngineerTexts::translate(title), EngineerTexts::translate(message),
                                 EngineerTexts::translate("Yes"), true, EngineerTexts::translate("No"), true, 0);
}

void EngineerSetWidget::onBtnCloseClicked()
{
    // close() returns false when closeEvent ignores the event, and then nobody may be told that
    // the page has closed.
    if (close())
        emit sigClose();
}

void EngineerSetWidget::closeEvent(QCloseEvent *event)
{
    // The page follows and stops its firmware transfer: it stays while one runs.
    if (firmwareUpdateHolds("Close")) {
        // Makes close() return false, which also keeps sigClose from being sent.
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void EngineerSetWidget::mousePressEvent(QMouseEvent *event)
{
    // The event's position is relative to the page, while the title's rect() starts at its own
    // corner, hence the mapping.
    const bool onTitle = ui->widget_title->rect().contains(ui->widget_title->mapFrom(this, event->pos()));
    if (event->button() == Qt::LeftButton && onTitle) {
        m_pressPos = event->pos();
        m_dragActive = m_dragArea.contains(m_pressPos);
    }
    QWidget::mousePressEvent(event);
}

void EngineerSetWidget::mouseMoveEvent(QMouseEvent *event)
{
    // m_pressPos is not updated during the drag: positions are relative to the window, which
    // follows the pointer. Pressed at (50,10) and now at (53,14), the window moves by (3,4), and
    // the pointer is over (50,10) again.
    if (m_dragActive)
        move(pos() + (event->pos() - m_pressPos));
    QWidget::mouseMoveEvent(event);
}

void EngineerSetWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of any button ends the drag, not just that of the left one.
    m_dragActive = false;
    QWidget::mouseReleaseEvent(event);
}

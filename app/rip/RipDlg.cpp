/*
 * Runs the dialog that turns a picture into a print file. Settings pass from RipParamStore into
 * the widgets when it opens and back on Ok. A job, begun by the button or by RipFileFun and
 * RipLayoutFileFun, is filled into m_param and m_paths, handed to m_driver by startJob and
 * followed by m_pollTimer until sigRipTaskFinished reports its end. The preview takes its own
 * road: setImagePath starts a read on the picture pool and m_checkTimer collects the result. The
 * engine is a plug-in used by the job thread, so it is released only after that thread has ended.
 */
#include "RipDlg.h"

#include "AppCenterConfig.h"
#include "PicturePool.h"
#include "PictureRefusal.h"
#include "RIPSchemeWidget.h"
#include "RipImageProbe.h"
#include "RipJobDriver.h"
#include "RipParamStore.h"
#include "RipPluginLoader.h"
#include "RipPreviewLoader.h"
#include "RipSchemeFile.h"
#include "RipWindowStyle.h"
#include "ScratchFiles.h"
#include "StyleSheetScale.h"
#include "Translator.h"
#include "XLogger.h"
#include "curve.h"
#include "ui_RipDlg.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QTransform>
#include <QtConcurrent>

#include <utility>

namespace {

// The position in this table is what is stored as a layer's white type, so the order must stay.
// The words are also the keys for their translation.
const char *const kWhiteSources[] = {"Blank", "Spot", "Cover", "Color Cover", "Color Density", "Colourless Cover"};

// Keeps six significant digits and drops trailing zeros: 1.50 becomes "1.5" and 1234567 becomes
// "1.23457e+06".
QString general(double v)
{
    return QString::number(v, 'g', 6);
}

} // namespace

// Delegates with the configured program folder and the shared settings store; the other
// constructor accepts its own of both.
RipDlg::RipDlg(QWidget *parent)
    : RipDlg(AppCenterEnvConfig::instance()->config()->appDirPath(), RipParamStore::instance(), parent)
{
}

RipDlg::RipDlg(const QString &appDir, RipParamStore *store, QWidget *parent, RipMessageFn messenger)
    : QDialog(parent)
    , ui(std::make_unique<Ui::RipDlgClass>())
    , m_appDir(appDir)
    , m_store(store)
    , m_message(std::move(messenger))
{
    ui->setupUi(this);
    // The parameter page is taller than the dialog: its lower rows and the
    // "Ok" button must stay reachable without a mouse wheel.
    ui->scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->comboBox_3->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setWindowTitle(translated("RIP Set"));
    setWindowIcon(QIcon(QStringLiteral(":/common/Resources/common/logo.ico")));
    m_chooseSaveFile = [this](const QString &start) {
        return QFileDialog::getSaveFileName(nullptr, translated("Save File"), start, translated("PRN File (*.prn)"));
    };

    m_checkTimer.setInterval(1000);
    connect(&m_checkTimer, &QTimer::timeout, this, &RipDlg::onCheckTimeOut);

    for (QWidget *w : std::initializer_list<QWidget *>{ui->groupBox_14, ui->label_85, ui->ledit_ZoomX, ui->label_86,
                                                       ui->ledit_ZoomY})
        w->hide();
    ui->groupBox->setCheckable(true);
    // The turn and mirror buttons wait for a preview; onCheckTimeOut enables them once one is
    // shown.
    setContorlButtonEnable(false);
    ui->label_10->setFixedSize(int(300 * uiScaleFactor()), int(300 * uiScaleFactor()));

    // The engine, loaded by its absolute path in the program folder.
    const QByteArray enginePath = QFile::encodeName(m_appDir + QStringLiteral("/RIP/Rip.so"));
    m_engine = loadPluginHandle(enginePath.constData());
    // Without the engine the dialog still opens, but m_engineReady stays false and each way of
    // starting a job returns at once.
    if (!m_engine) {
        const QString why = pluginLoadError();
        m_engineReady = false;
        m_message(translated("error"), translated("The Rip.dll load error!"), translated("Yes"), false, translated("No"), false);
        qDebug().noquote() << "Load Error Code : " + why;
        XLOG_ERROR(QStringLiteral("Load Error Code : ") + why);
    }
    // Made even when no engine was loaded, so the methods below can call the driver without
    // testing for it. The engine must come first because the driver is built on its handle.
    m_driver = std::make_unique<RipJobDriver>(m_engine, m_appDir, pluginLastErrorFunction(m_engine),
                                              pluginCancelFunction(m_engine));
    // The index in this list is what the store keeps as the engine, so the order must not change.
    ui->comboBox_3->addItems({"SCREEN", "SCREEN64M", "SCREEN268M"});
    ui->ProBar_Rip->setValue(0);
    if (m_engine)
        m_engine->Init();
    // Must run before the signals below are connected; otherwise filling the widgets would call
    // the slots that write to the store.
    applySavedSettings();

    ui->tabWidget->setCurrentIndex(0);
    m_pollTimer.setInterval(100);
    connect(&m_pollTimer, &QTimer::timeout, this, &RipDlg::onPollTimeout);
    connect(ui->btn_close, &QPushButton::clicked, this, &RipDlg::onBtnCloseClicked);
    // Every end of the program ends its event loop: a job it cuts leaves no
    // half-written print file.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &RipDlg::cutJobAtEnd);
    connect(ui->btn_SchemeManager, &QPushButton::clicked, this, &RipDlg::onButtonSchemeManagerClicked);
    connect(ui->radioButton, &QRadioButton::toggled, this, &RipDlg::onAutoToTaskChanged);
    connect(ui->radioButton_2, &QRadioButton::toggled, this, &RipDlg::onUseSchemeChanged);
    connect(ui->comboBox_2, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &RipDlg::onSchemeChanged);
    // clicked comes only from the operator, not from setChecked, so a change made by code is not
    // saved through this slot.
    connect(ui->groupBox, &QGroupBox::clicked, this, &RipDlg::onOutputSizeChanged);
    connect(ui->btn_turnLeft, &QPushButton::clicked, this, &RipDlg::onBtnTurnLeftClicked);
    connect(ui->btn_turnRight, &QPushButton::clicked, this, &RipDlg::onBtnTurnRightClicked);
    connect(ui->btn_HMirror, &QPushButton::clicked, this, &RipDlg::onBtnHorizontalMirrorClicked);
    connect(ui->btn_VMirror, &QPushButton::clicked, this, &RipDlg::onBtnVerticalMirrorClicked);
    connect(ui->btn_RIP, &QPushButton::clicked, this, &RipDlg::onBtnRIPClicked);
    connect(ui->btn_PrnFileNameSet, &QPushButton::clicked, this, &RipDlg::onBtnPrnFileNameSetClicked);
    connect(ui->ckb_White1, &QCheckBox::stateChanged, this, &RipDlg::onCkbWhite1StateChanged);
    connect(ui->ckb_White2, &QCheckBox::stateChanged, this, &RipDlg::onCkbWhite2StateChanged);
    connect(ui->ckb_White3, &QCheckBox::stateChanged, this, &RipDlg::onCkbWhite3StateChanged);
    connect(ui->ckb_White4, &QCheckBox::stateChanged, this, &RipDlg::onCkbWhite4StateChanged);
    connect(ui->btn_Para_Ok, &QPushButton::clicked, this, &RipDlg::onBtnParaOkClicked);
    connect(ui->btn_Quit, &QPushButton::clicked, this, &RipDlg::onBtnQuitClicked);
    connect(ui->btn_CurveSet, &QPushButton::clicked, this, &RipDlg::onBtnCurveSetClicked);

    ui->tabWidget->setDocumentMode(true);
    resize(int(490 * uiScaleFactor()), int(490 * uiScaleFactor()));
    setTexts();
    applyRipWindowStyle(this, QStringLiteral("RipDlg"));
    // With the dialog as context the timer is dropped if the dialog is destroyed within that
    // second.
    QTimer::singleShot(1000, this, [this] { ui->btn_Para_Ok->setFocus(Qt::OtherFocusReason); });
}

// The order matters: the job is called off and waited for before the engine is released, and the
// engine is released before its library is unloaded.
RipDlg::~RipDlg()
{
    XLOG_TRACE(QStringLiteral("free!"));
    // The flag is shared with the read on the pool, which can still look at it after the dialog is
    // gone. The read itself is not waited for.
    if (m_previewCallOff)
        *m_previewCallOff = true;
    // Nobody waits for a job that still runs: it ends at its next row.
    m_driver->callOff();
    m_driver->wait(); // the job thread uses the engine and its blocks
    if (m_engine) {
        m_engine->Release();
        freePluginHandle(m_engine);
        m_engine = nullptr;
    }
    m_pollTimer.stop();
    // The manager is created without a parent, so nobody else deletes it. It is null if it was
    // never opened or was already closed.
    delete m_schemeManager;
}

QString RipDlg::translated(const char *source) const
{
    return Translator::instance()->translate(QStringLiteral("RipDlg"), QString::fromUtf8(source));
}

// All values are milliseconds. The two hold times say how long the turn and mirror buttons stay
// disabled after a click.
void RipDlg::setIntervals(int pollMs, int checkMs, int transformHoldMs, int mirrorHoldMs)
{
    m_pollTimer.setInterval(pollMs);
    m_checkTimer.setInterval(checkMs);
    m_transformHoldMs = transformHoldMs;
    m_mirrorHoldMs = mirrorHoldMs;
}

// Sets the visible texts through Translator, with the English words as keys.
void RipDlg::setTexts()
{
    ui->label_5->setText(translated("RIP Set"));
    ui->tabWidget->setTabText(0, translated("Basic Settings"));
    ui->tabWidget->setTabText(1, translated("Parameter Settings"));
    ui->label->setText(translated("Image Path:"));
    ui->label_2->setText(translated("Output Path:"));
    ui->btn_PrnFileNameSet->setText(translated("Browse"));
    ui->label_7->setText(translated("RIP Progress:"));
    ui->label_4->setText(translated("RIP State:"));
    ui->radioButton_2->setText(translated("Use Scheme"));
    ui->btn_SchemeManager->setText(translated("Scheme Manager"));
    ui->radioButton->setText(translated("Auto Print"));
    ui->btn_RIP->setText(translated("RIP Start"));
    ui->groupBox_14->setTitle(translated("Settings"));
    ui->label_85->setText(translated("Horizontal Zoom:"));
    ui->label_86->setText(translated("Vertical Zoom:"));
    ui->label_87->setText(translated("Horizontal DPI:"));
    ui->label_88->setText(translated("Vertical DPI:"));
    ui->label_89->setText(translated("PRN Bit:"));
    ui->groupBox_2->setTitle(translated("Screening"));
    ui->label_13->setText(translated("RIP Engine:"));
    ui->label_14->setText(translated("Slant Angle:"));
    ui->groupBox->setTitle(translated("Size"));
    ui->label_3->setText(translated("Width(mm):"));
    ui->label_9->setText(translated("Height(mm):"));
    ui->radioButton_3->setText(translated("Lock Aspect Ratio"));
    ui->groupBox_4->setTitle(translated("Color Space"));
    ui->groupBox_3->setTitle(translated("Camera"));
    ui->label_11->setText(translated("Contrast:"));
    ui->label_12->setText(translated("Brightness:"));
    ui->label_15->setText(translated("Saturation:"));
    ui->groupBox_15->setTitle(translated("White Ink Settings"));
    ui->label_91->setText(translated("Enable"));
    ui->label_92->setText(translated("Data Sources"));
    ui->label_93->setText(translated("Density"));
    ui->label_94->setText(translated("Indentation"));
    QCheckBox *const checks[] = {ui->ckb_White1, ui->ckb_White2, ui->ckb_White3, ui->ckb_White4};
    // The number goes in before the translation, so index 0 looks up "Spot 1:" and each of the
    // four labels is a key of its own.
    for (int i = 0; i < 4; ++i)
        checks[i]->setText(translated(QStringLiteral("Spot %1:").arg(i + 1).toUtf8().constData()));
    ui->btn_CurveSet->setText(translated("Linearization"));
    ui->checkBox->setText(translated("Forward"));
    ui->btn_Quit->setText(translated("Cancel"));
    ui->btn_Para_Ok->setText(translated("Ok"));
}

// Fills widgets and m_param from the store, so both agree before Ok is first pressed. It is meant
// to run once: the white sources and the schemes are appended without clearing, and a second call
// would list them twice.
void RipDlg::applySavedSettings()
{
    const RipParamStore &s = *m_store;
    const auto fillProfiles = [this](QComboBox *box, const QString &folder, const QString &chosen) {
        box->clear();
        box->addItem(QString());
        box->addItems(QDir(m_appDir + folder).entryList({QStringLiteral("*.icc")}, QDir::Files,
                                                        QDir::Name | QDir::IgnoreCase));
        // A saved profile that is no longer in the folder gives -1 and falls back to the blank
        // entry, which means no profile.
        const int at = chosen.isEmpty() ? 0 : box->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
        box->setCurrentIndex(at < 0 ? 0 : at);
    };
    fillProfiles(ui->comboBox_ICC_RGB, QStringLiteral("/RIP/ICC Profile/RGB"), s.IccRgbProfile());
    fillProfiles(ui->comboBox_ICC_CMYK, QStringLiteral("/RIP/ICC Profile/CMYK"), s.IccCmykProfile());
    // While the output size is switched off the fields show 0.0, whatever size the store holds.
    ui->lineEdit->setText(s.enableOutputSize() ? QString::number(s.outputWidth(), 'f', 1) : QStringLiteral("0.0"));
    ui->lineEdit_2->setText(s.enableOutputSize() ? QString::number(s.outputHeight(), 'f', 1) : QStringLiteral("0.0"));
    ui->checkBox->setChecked(s.ripReverse());
    ui->groupBox_14->setVisible(s.isSetShow());
    ui->comboBox_3->setCurrentIndex(s.ripEngine());
    ui->lineEdit_6->setText(QString::number(s.tiltAngle()));
    ui->radioButton_3->setChecked(s.RIPScale());
    ui->groupBox->setChecked(s.enableOutputSize());
    ui->lineEdit_3->setText(QString::number(s.contrast()));
    ui->lineEdit_4->setText(QString::number(s.brightness()));
    ui->lineEdit_5->setText(QString::number(s.saturation()));
    ui->radioButton->setChecked(s.RIPAutoPrint());
    listSchemes();
    ui->radioButton_2->setChecked(s.Schem());

    ui->ledit_ZoomX->setText(general(s.fZoomX()));
    ui->ledit_ZoomY->setText(general(s.fZoomY()));
    m_param.fZoomX = float(s.fZoomX());
    m_param.fZoomY = float(s.fZoomY());
    ui->ledit_dpiX->setText(QString::number(s.nDpiX()));
    ui->ledit_dpiY->setText(QString::number(s.nDpiY()));
    m_param.nDpiX = s.nDpiX();
    m_param.nDpiY = s.nDpiY();
    ui->ledit_prnBit->setText(QString::number(s.nBit()));
    m_param.nBit = s.nBit();
    QCheckBox *const checks[] = {ui->ckb_White1, ui->ckb_White2, ui->ckb_White3, ui->ckb_White4};
    QComboBox *const sources[] = {ui->cmb_SrcWhite1, ui->cmb_SrcWhite2, ui->cmb_SrcWhite3, ui->cmb_SrcWhite4};
    QLineEdit *const densities[] = {ui->ledit_DensityWhite1, ui->ledit_DensityWhite2, ui->ledit_DensityWhite3,
                                    ui->ledit_DensityWhite4};
    QLineEdit *const indents[] = {ui->ledit_IndentWhite1, ui->ledit_IndentWhite2, ui->ledit_IndentWhite3,
                                  ui->ledit_IndentWhite4};
    for (int i = 0; i < 4; ++i) {
        checks[i]->setChecked(s.whiteSpotEnable(i));
        m_param.WhiteSpot[i].enable = s.whiteSpotEnable(i);
        for (const char *text : kWhiteSources)
            sources[i]->addItem(translated(text));
        // Has to follow the loop that adds the entries, because an index cannot be selected in an
        // empty box.
        sources[i]->setCurrentIndex(s.whiteSpotType(i));
        m_param.WhiteSpot[i].type = s.whiteSpotType(i);
        densities[i]->setText(general(s.whiteSpotDensity(i)));
        m_param.WhiteSpot[i].density = float(s.whiteSpotDensity(i));
        indents[i]->setText(QString::number(s.whiteSpotIndent(i)));
        m_param.WhiteSpot[i].indent = s.whiteSpotIndent(i);
        // Called directly, since the check box signals are not yet connected and a box that stays
        // unchecked would send none.
        whiteRowEnabled(i, s.whiteSpotEnable(i));
    }
    ui->rdbtn4c->setChecked(s.ColorChan() == QLatin1String("4C"));
    ui->rdbtn6c->setChecked(s.ColorChan() == QLatin1String("6C"));
    if (s.ColorChan() != QLatin1String("4C") && s.ColorChan() != QLatin1String("6C")) {
        // Neither: an exclusive pair cannot show that by itself.
        ui->rdbtn4c->setAutoExclusive(false);
        ui->rdbtn4c->setChecked(false);
        ui->rdbtn4c->setAutoExclusive(true);
    }
    // 4C means a light count of 0 and 6C one of 2; with any other text the count keeps the value
    // it had.
    if (s.ColorChan() == QLatin1String("4C"))
        m_param.nLightCount = 0;
    else if (s.ColorChan() == QLatin1String("6C"))
        m_param.nLightCount = 2;
}

// Appends the schemes on disk, so a caller that refreshes must clear the box first. If the saved
// scheme is gone the first one is selected; with no schemes at all the current text is empty.
void RipDlg::listSchemes()
{
    ui->comboBox_2->addItems(RipSchemeFile::list(m_appDir));
    const int at = ui->comboBox_2->findText(m_store->RIPScheme(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->comboBox_2->setCurrentIndex(at < 0 ? 0 : at);
    ui->comboBox_2->setEnabled(m_store->Schem());
}

// Lists the schemes again after the manager has changed them. The slot is disconnected meanwhile:
// clearing and refilling moves the index, and onSchemeChanged would then overwrite the saved
// scheme name that listSchemes is about to look up.
void RipDlg::onSchemeUpdata()
{
    disconnect(ui->comboBox_2, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &RipDlg::onSchemeChanged);
    ui->comboBox_2->clear();
    {
        // The button is set back to the saved state, and the blocker keeps that from being stored
        // again.
        const QSignalBlocker block(ui->radioButton);
        ui->radioButton->setChecked(m_store->RIPAutoPrint());
    }
    listSchemes();
    connect(ui->comboBox_2, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &RipDlg::onSchemeChanged);
}

// Saves at once, without waiting for Ok, as do the three slots below for their own settings.
void RipDlg::onSchemeChanged()
{
    m_store->setRIPScheme(ui->comboBox_2->currentText());
    m_store->save();
}

// The shown scheme is stored together with the switch, so a name selected only by fallback is on
// record once schemes are used.
void RipDlg::onUseSchemeChanged(bool on)
{
    m_store->setRIPScheme(ui->comboBox_2->currentText());
    m_store->setSchem(on);
    m_store->save();
    ui->comboBox_2->setEnabled(on);
}

void RipDlg::onAutoToTaskChanged()
{
    m_store->setRIPAutoPrint(ui->radioButton->isChecked());
    m_store->save();
}

void RipDlg::onOutputSizeChanged(bool on)
{
    m_store->setEnableOutputSize(on);
    m_store->save();
}

// The layer is 0 to 3 and indexes the arrays unchecked. The row's check box is not touched, so a
// disabled row can be switched on again.
void RipDlg::whiteRowEnabled(int layer, bool on)
{
    QComboBox *const sources[] = {ui->cmb_SrcWhite1, ui->cmb_SrcWhite2, ui->cmb_SrcWhite3, ui->cmb_SrcWhite4};
    QLineEdit *const densities[] = {ui->ledit_DensityWhite1, ui->ledit_DensityWhite2, ui->ledit_DensityWhite3,
                                    ui->ledit_DensityWhite4};
    QLineEdit *const indents[] = {ui->ledit_IndentWhite1, ui->ledit_IndentWhite2, ui->ledit_IndentWhite3,
                                  ui->ledit_IndentWhite4};
    sources[layer]->setEnabled(on);
    densities[layer]->setEnabled(on);
    indents[layer]->setEnabled(on);
}

// The rows are numbered from 1 on screen and from 0 in the arrays, so each slot passes its number
// less one.
void RipDlg::onCkbWhite1StateChanged(int state) { whiteRowEnabled(0, state == Qt::Checked); }
void RipDlg::onCkbWhite2StateChanged(int state) { whiteRowEnabled(1, state == Qt::Checked); }
void RipDlg::onCkbWhite3StateChanged(int state) { whiteRowEnabled(2, state == Qt::Checked); }
void RipDlg::onCkbWhite4StateChanged(int state) { whiteRowEnabled(3, state == Qt::Checked); }

// Takes the parameter page into m_param and the store together, then saves the store once at the
// end. Text that is not a number is read as 0.
void RipDlg::onBtnParaOkClicked()
{
    RipParamStore &s = *m_store;
    // The job runs on its own copy of the blocks: the dialog's may change.
    const double zoomX = ui->ledit_ZoomX->text().toDouble(), zoomY = ui->ledit_ZoomY->text().toDouble();
    m_param.fZoomX = float(zoomX);
    m_param.fZoomY = float(zoomY);
    s.setFZoomX(zoomX);
    s.setFZoomY(zoomY);
    m_param.nDpiX = ui->ledit_dpiX->text().toInt(nullptr, 10);
    m_param.nDpiY = ui->ledit_dpiY->text().toInt(nullptr, 10);
    m_param.nBit = ui->ledit_prnBit->text().toInt(nullptr, 10);
    s.setNDpiX(m_param.nDpiX);
    s.setNDpiY(m_param.nDpiY);
    s.setNBit(m_param.nBit);
    QCheckBox *const checks[] = {ui->ckb_White1, ui->ckb_White2, ui->ckb_White3, ui->ckb_White4};
    QComboBox *const sources[] = {ui->cmb_SrcWhite1, ui->cmb_SrcWhite2, ui->cmb_SrcWhite3, ui->cmb_SrcWhite4};
    QLineEdit *const densities[] = {ui->ledit_DensityWhite1, ui->ledit_DensityWhite2, ui->ledit_DensityWhite3,
                                    ui->ledit_DensityWhite4};
    QLineEdit *const indents[] = {ui->ledit_IndentWhite1, ui->ledit_IndentWhite2, ui->ledit_IndentWhite3,
                                  ui->ledit_IndentWhite4};
    for (int i = 0; i < 4; ++i) {
        RipWhiteSpot &w = m_param.WhiteSpot[i];
        w.enable = checks[i]->isChecked();
        // The store gets the double and the job block the float: 0.1 as a float is about
        // 0.100000001, which should not find its way into the settings.
        const double density = densities[i]->text().toDouble();
        w.density = float(density);
        w.indent = indents[i]->text().toInt(nullptr, 10);
        w.type = sources[i]->currentIndex();
        s.setWhiteSpot(i, w.enable, density, w.indent, w.type);
    }
    // The folder is remembered only if the field names an existing file; a mistyped path leaves
    // the last good folder in place. The print file is treated alike, so a name not yet written
    // does not count.
    const QFileInfo pic(ui->lineEdit_PicPath->text());
    if (!ui->lineEdit_PicPath->text().isEmpty() && pic.isFile())
        s.setPicDir(pic.absolutePath());
    const QFileInfo prn(ui->lineEdit_PrnPath->text());
    if (!ui->lineEdit_PrnPath->text().isEmpty() && prn.isFile())
        s.setPrnDir(prn.absolutePath());
    // With neither button checked the stored colour setting and the light count are left as they
    // were.
    if (ui->rdbtn4c->isChecked()) {
        s.setColorChan(QStringLiteral("4C"));
        m_param.nLightCount = 0;
    } else if (ui->rdbtn6c->isChecked()) {
        s.setColorChan(QStringLiteral("6C"));
        m_param.nLightCount = 2;
    }
    s.setIccRgbProfile(ui->comboBox_ICC_RGB->currentText());
    s.setIccCmykProfile(ui->comboBox_ICC_CMYK->currentText());
    ui->tabWidget->setCurrentIndex(0);
    s.setEnableOutputSize(ui->groupBox->isChecked());
    s.setOutputWidth(ui->lineEdit->text().toFloat());
    s.setOutputHeight(ui->lineEdit_2->text().toFloat());
    s.setRIPScale(ui->radioButton_3->isChecked());
    s.setRipEngine(ui->comboBox_3->currentIndex());
    s.setTiltAngle(ui->lineEdit_6->text().toInt(nullptr, 10));
    s.setContrast(ui->lineEdit_3->text().toInt(nullptr, 10));
    s.setBrightness(ui->lineEdit_4->text().toInt(nullptr, 10));
    s.setSaturation(ui->lineEdit_5->text().toInt(nullptr, 10));
    s.setRipReverse(ui->checkBox->isChecked());
    s.save();
}

void RipDlg::onBtnQuitClicked()
{
    ui->tabWidget->setCurrentIndex(0);
}

// Tells the operator and returns true while a job runs. The engine's own progress and the driver's
// state must both say idle before closing is allowed; without an engine there can be no job to
// wait for.
bool RipDlg::jobHoldsClose()
{
    if (!m_engine)
        return false;
    int state = 0, total = 0, done = 0;
    m_engine->GetProgress(&state, &total, &done);
    if (ripEngineIdle(state, total, done) && m_driver->state() != 1)
        return false;
    m_message(translated("warning"), translated("RIP in progress, please try again later."), translated("Ok"), false,
              translated("No"), false);
    return true;
}

// QDialog sends both Escape and a request to close the window through here, so neither can get
// past a running job.
void RipDlg::reject()
{
    if (!jobHoldsClose())
        QDialog::reject();
}

// The job is asked about first, so a refusal leaves the timer and the scheme manager as they are.
// The manager is a window of its own and would otherwise stay open after the dialog.
void RipDlg::onBtnCloseClicked()
{
    if (jobHoldsClose())
        return;
    m_pollTimer.stop();
    delete m_schemeManager;
    m_schemeManager = nullptr;
    close();
    emit windowClosed();
}

// Creates the manager on first use and afterwards only brings the open one to the front.
void RipDlg::onButtonSchemeManagerClicked()
{
    if (!m_schemeManager) {
        m_schemeManager = new RIPSchemeWidget(m_appDir, nullptr);
        connect(m_schemeManager, &RIPSchemeWidget::sigSchemeUpdata, this, &RipDlg::onSchemeUpdata);
        RIPSchemeWidget *manager = m_schemeManager;
        // The signal comes from inside one of the manager's own methods, so deleteLater is used
        // and not a direct delete. The pointer is cleared at once, so the next click makes a new
        // manager and not one about to be deleted.
        connect(manager, &RIPSchemeWidget::windowClosed, manager, [this, manager] {
            if (m_schemeManager == manager)
                m_schemeManager = nullptr;
            manager->deleteLater();
        }, Qt::DirectConnection);
    }
    m_schemeManager->show();
    m_schemeManager->raise();
}

// Suggests the picture's name without its last extension, so "a.b.tif" gives "a.b", in the saved
// print folder or, if that is gone, in the home folder. It only fills in the field; nothing is
// written, and a cancelled dialog leaves the field alone.
void RipDlg::onBtnPrnFileNameSetClicked()
{
    const QString picPath = ui->lineEdit_PicPath->text();
    QString suggested;
    if (!picPath.isEmpty() && QFileInfo(picPath).isFile()) {
        const QString name = QFileInfo(picPath).fileName();
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        suggested = dot < 0 ? name : name.left(dot);
    }
    const QString prnDir = m_store->PrnDir();
    const QString start = QDir(prnDir).exists() ? prnDir + QLatin1Char('/') + suggested
                                                : QDir::homePath() + QLatin1Char('/') + suggested;
    const QString chosen = m_chooseSaveFile ? m_chooseSaveFile(start) : QString();
    if (!chosen.isEmpty())
        ui->lineEdit_PrnPath->setText(chosen);
}

// Passes an empty folder where the scheme manager passes a scheme's. The parentless window deletes
// itself on closing.
void RipDlg::onBtnCurveSetClicked()
{
    auto *window = new curve(nullptr, ui->rdbtn4c->isChecked() ? 0 : 2, QString(), m_appDir);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowModality(Qt::WindowModal);
    window->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    window->show();
}

bool RipDlg::isImageCmyk(const QString &path) const
{
    return RipImageProbe::isImageCmyk(path);
}

// Reads the widgets and not the store, so edits not yet confirmed with Ok count for jobs started
// by RipFileFun and RipLayoutFileFun.
RipJobContext RipDlg::jobContext() const
{
    RipJobContext c;
    c.contrast = ui->lineEdit_3->text().toInt(nullptr, 10);
    c.brightness = ui->lineEdit_4->text().toInt(nullptr, 10);
    c.saturation = ui->lineEdit_5->text().toInt(nullptr, 10);
    c.schemeName = ui->comboBox_2->currentText();
    return c;
}

// The last step on each road to a job; m_paths and m_param must be filled by then. If the start is
// held or the driver refuses, it returns false with m_removeAfter, the notice and the timer
// unchanged.
bool RipDlg::startJob(bool freeOutput, const QString &notice)
{
    // Read back from the filled block, so the comparison uses the path the job really gets.
    const QString source = RipJobFill::fieldText(m_paths.strImagePath, kRipPathChars);
    const bool ownSource = !m_removeAfter.isEmpty() && source == m_removeAfter;
    if (m_startHeld && m_startHeld())
        return false;
    if (!m_driver->start(m_paths, m_param, ownSource ? m_removeAfter : QString()))
        return false;
    // The driver has been given the file to remove, so it is forgotten here and a later job cannot
    // claim it again.
    if (ownSource)
        m_removeAfter.clear();
    // A PRN under a name that was free, or ripped from a scratch file, is the
    // program's own.
    if (freeOutput || ScratchFiles::instance().isNoted(source))
        ScratchFiles::instance().note(RipJobFill::fieldText(m_paths.strPrnPath, kRipPathChars));
    m_jobNotice = notice;
    // Started only for a job the driver accepted; onPollTimeout stops it when that job ends.
    m_pollTimer.start();
    return true;
}

// Checks the picture, the output folder and an existing output before it touches the driver, so a
// refusal on the way leaves the engine as it was.
void RipDlg::onBtnRIPClicked()
{
    if (!m_engineReady)
        return;
    QString image = ui->lineEdit_PicPath->text();
    if (image.contains(QLatin1String("gswin_cover"))) {
        // A PDF's cover picture stands for the PDF: only the file name maps back.
        const QFileInfo cover(image);
        QString name = cover.fileName();
        name.remove(QStringLiteral("gswin_cover"));
        // For example "gswin_coverbook.tif" becomes "book.tif" and then "book.pdf". If no such PDF
        // lies beside the cover, the cover picture itself is ripped.
        if (name.endsWith(QLatin1String(".tif")))
            name.replace(name.size() - 3, 3, QStringLiteral("pdf"));
        const QString pdf = cover.path() + QLatin1Char('/') + name;
        if (!name.isEmpty() && QFileInfo(pdf).isFile())
            image = pdf;
    }
    if (!QFileInfo(image).isFile()) {
        m_message(translated("warning"), translated("The image does not exist, please select again!"), translated("Yes"), false, translated("No"), false);
        return;
    }
    const QString rgbName = m_store->IccRgbProfile();
    XLOG_INFO(QStringLiteral("ICC input: colorSpace=%1, profile=%2, path=%3")
                  .arg(isImageCmyk(image) ? QStringLiteral("CMYK") : QStringLiteral("RGB"), rgbName,
                       m_appDir + QStringLiteral("/RIP/ICC Profile/RGB/") + rgbName));
    const QString prn = ui->lineEdit_PrnPath->text();
    if (!QFileInfo(QFileInfo(prn).absolutePath()).isDir() || prn.isEmpty()) {
        m_message(translated("warning"), translated("The output file directory does not exist, please select again!"), translated("Yes"), false,
                  translated("No"), false);
        return;
    }
    // With auto print on no question is asked, and the bitmap beside the old print file is left
    // alone.
    if (QFileInfo::exists(prn) && !ui->radioButton->isChecked()) {
        if (m_message(translated("information"), translated("The file already exists, do you want to replace it ?"), translated("Yes"), true,
                      translated("No"), true)
            != 1)
            return;
        // For "out.prn" this is "out.prn.bmp". It belongs to the print being replaced; failing to
        // remove it is only logged and does not stop the job.
        const QString bmp = prn + QStringLiteral(".bmp");
        if (QFileInfo::exists(bmp)) {
            if (QFile::setPermissions(bmp, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
                qDebug() << "Permissions changed successfully.";
            else
                qDebug() << "Failed to change permissions.";
            QFile preview(bmp);
            if (!preview.remove())
                qDebug() << "remove error:" << preview.errorString();
        }
    }
    // Must come before resetEngine, which would otherwise hit a job still at work.
    if (!m_driver->canStart()) {
        m_message(translated("information"), translated("Please wait for the work to be completed!"), translated("Yes"), false, translated("No"), false);
        return;
    }
    m_driver->resetEngine();
    ui->ProBar_Rip->setValue(0);
    RipDialogValues d;
    d.imagePath = image;
    d.prnPath = prn;
    d.useScheme = ui->radioButton_2->isChecked();
    d.schemeName = ui->comboBox_2->currentText();
    d.autoPrint = ui->radioButton->isChecked();
    d.sizeChecked = ui->groupBox->isChecked();
    d.width = ui->lineEdit->text().toFloat();
    d.height = ui->lineEdit_2->text().toFloat();
    d.slantAngle = ui->lineEdit_6->text().toInt(nullptr, 10);
    d.contrast = ui->lineEdit_3->text().toInt(nullptr, 10);
    d.brightness = ui->lineEdit_4->text().toInt(nullptr, 10);
    d.saturation = ui->lineEdit_5->text().toInt(nullptr, 10);
    // The rotation is passed as counted, not reduced to one full turn: five right turns give 450.
    d.previewRotation = m_rotation;
    d.horizontalMirror = m_hMirror;
    d.verticalMirror = m_vMirror;
    d.forward = ui->checkBox->isChecked();
    d.screeningIndex = ui->comboBox_3->currentIndex();
    QString error;
    const RipJobFill fill(m_appDir);
    // Fills m_param and m_paths from the dialog values and the store. On failure the reason is
    // shown and the button stays enabled for another try.
    if (!fill.fillInteractive(d, *m_store, m_param, m_paths, &error)) {
        XLOG_ERROR(error);
        m_message(translated("warning"), error, translated("Yes"), false, translated("No"), false);
        return;
    }
    // Without its scheme the job is ripped at the defaults, not at what the
    // parameter page shows: the operator is told which.
    QString notice;
    // Comes after the fill because it quotes the values the job really got, as in: RIP scheme
    // "Photo" not found: ripped at 720 x 1200 dpi, 1 bit. onPollTimeout shows it once the print
    // file is written.
    if (d.useScheme && fill.schemeMissing(d.schemeName)) {
        const QString used = translated("ripped at %1 x %2 dpi, %3 bit.")
                                 .arg(m_param.nDpiX)
                                 .arg(m_param.nDpiY)
                                 .arg(m_param.nBit);
        notice = (d.schemeName.isEmpty() ? translated("No RIP scheme:")
                                         : translated("RIP scheme \"%1\" not found:").arg(d.schemeName))
                 + QLatin1Char(' ') + used;
    }
    // The output may replace an existing file, so it is not claimed as free. The button stays off
    // until onPollTimeout sees the job end.
    if (startJob(false, notice))
        ui->btn_RIP->setEnabled(false);
}

// Starts a job for a caller and not for the operator: there are no questions or message boxes, and
// a failure is logged and returned as false. startJob is told that the output name was free, so
// the print file is noted as the program's own.
bool RipDlg::RipFileFun(const QString &imagePath, const QString &prnPath, int mode, float width, float height,
                        int rotationCode)
{
    // canStart is asked before the reset, so a call made during a job returns without disturbing
    // it.
    if (!m_engineReady || !m_driver->canStart())
        return false;
    m_driver->resetEngine();
    ui->ProBar_Rip->setValue(0);
    XLOG_INFO(QStringLiteral("RIP file: ") + imagePath);
    QString error;
    if (!RipJobFill(m_appDir).fillFile(imagePath, prnPath, mode, width, height, rotationCode, jobContext(), *m_store,
                                       m_param, m_paths, &error)) {
        XLOG_ERROR(error);
        return false;
    }
    return startJob(true);
}

// Goes the same way as RipFileFun, but takes no print path; the one filled in for the job can be
// read with jobPrnPath.
bool RipDlg::RipLayoutFileFun(const QString &tiffPath)
{
    if (!m_engineReady || !m_driver->canStart())
        return false;
    m_driver->resetEngine();
    ui->ProBar_Rip->setValue(0);
    XLOG_INFO(QStringLiteral("RIP file: ") + tiffPath);
    QString error;
    if (!RipJobFill(m_appDir).fillLayout(tiffPath, jobContext(), *m_store, m_param, m_paths, &error)) {
        XLOG_ERROR(error);
        return false;
    }
    return startJob(true);
}

int RipDlg::ripState() const
{
    return m_driver->state();
}

// Reads the path from the block last filled, so it holds until the next job is filled in.
QString RipDlg::jobPrnPath() const
{
    return RipJobFill::fieldText(m_paths.strPrnPath, kRipPathChars);
}

QString RipDlg::jobFailure() const
{
    return m_driver->failure();
}

// Runs when the event loop ends. An empty result means that there was no partial output to remove.
void RipDlg::cutJobAtEnd()
{
    const QString dropped = m_driver->dropPartialOutput();
    if (!dropped.isEmpty())
        XLOG_WARN(QStringLiteral("RIP job cut by the program's end: removed ") + dropped);
}

// In state 1 the driver's own percentage is given, in state 2 a full 100, and in any other state
// 0. The pointer may be null if only the state is wanted.
int RipDlg::ripProgress(double *progress) const
{
    const int state = m_driver->state();
    if (progress)
        *progress = state == 1 ? m_driver->progress() : state == 2 ? 100.0 : 0.0;
    return state;
}

// Handles one driver event per tick on the window's thread, which is why it may set widgets
// directly.
void RipDlg::onPollTimeout()
{
    const RipJobDriver::Poll p = m_driver->poll();
    switch (p.event) {
    case RipJobDriver::Event::WhitePretreatment:
        ui->lb_RipSts->setText(translated("White ink pretreatment"));
        return;
    case RipJobDriver::Event::Progress:
        // The bar drops the fraction, so 99.9 shows as 99, while the signal carries the full
        // value.
        ui->ProBar_Rip->setValue(int(p.percent));
        ui->lb_RipSts->setText(translated("RIP processing!"));
        emit sigRipProgress(p.percent);
        return;
    case RipJobDriver::Event::Finished:
    case RipJobDriver::Event::Failed: {
        const bool ok = p.event == RipJobDriver::Event::Finished;
        // Stopped before anything is reported, so that a job's end is told once.
        m_pollTimer.stop();
        ui->btn_RIP->setEnabled(true);
        ui->ProBar_Rip->setValue(ok ? 100 : 0);
        const QString result = ok ? translated("RIP completed!") : translated("RIP error!");
        // What the rip used is told only for a print file it wrote; why it
        // failed, where the engine said it.
        const QString told = ok ? m_jobNotice : m_driver->failure();
        // Wrapped: a long reason must not widen the dialog.
        ui->lb_RipSts->setWordWrap(true);
        ui->lb_RipSts->setText(told.isEmpty() ? result : result + QLatin1Char(' ') + told);
        // Copied out before the signal, because a receiver that deletes the dialog takes the
        // driver with it.
        const int mode = m_driver->mode();
        const QString pic = m_driver->imagePath(), prn = m_driver->prnPath();
        // Last: a receiver may delete this dialog.
        emit sigRipTaskFinished(ok, mode, pic, prn);
        return;
    }
    case RipJobDriver::Event::None:
        return;
    }
}

// Proposes a print file beside the picture and starts reading the preview. The name is cut at its
// first dot, so "poster.v2.tif" gives "poster.prn".
void RipDlg::setImagePath(const QString &path)
{
    ui->lineEdit_PicPath->setText(path);
    const QFileInfo info(path);
    const QString base = info.fileName().section(QLatin1Char('.'), 0, 0);
    ui->lineEdit_PrnPath->setText(info.absolutePath() + QLatin1Char('/') + base + QStringLiteral(".prn"));
    m_previewReady = false;
    m_checkTimer.start();
    if (m_previewCallOff)
        *m_previewCallOff = true;
    // Each read has a flag of its own: the earlier read keeps the old one, already set to true,
    // and the new read starts with false.
    m_previewCallOff = std::make_shared<std::atomic<bool>>(false);
    m_previewJob = QtConcurrent::run(PicturePool::instance(), &RipDlg::ansyRun, path, m_previewBandBytes, m_previewCallOff);
}

// Runs on a pool thread and uses nothing but its arguments, so it does not depend on the dialog
// still being there. An error is logged only if the read was still wanted.
RipPreviewLoader::Preview RipDlg::ansyRun(const QString &path, qint64 maxBandBytes,
                                          const std::shared_ptr<std::atomic<bool>> &callOff)
{
    RipPreviewLoader::Preview preview = RipPreviewLoader::load(path, kPreviewSide, maxBandBytes, callOff.get());
    if (!preview.error.isEmpty() && !*callOff)
        XLOG_FOR(XLogger::Error, "ansyRun", preview.error);
    return preview;
}

// Asks on each tick whether the read has ended, so result() never makes the window wait. Setting a
// new path replaces m_previewJob, and the result of an earlier read is then not looked at.
void RipDlg::onCheckTimeOut()
{
    if (!m_previewJob.isFinished())
        return;
    const RipPreviewLoader::Preview p = m_previewJob.result();
    if (p.image.isNull() && !p.tooLarge && !p.refused)
        return; // nothing to show; the timer runs on without effect
    m_checkTimer.stop();
    // The picture's own size, whether it can be shown or not, where its
    // header told it.
    if (!p.pixels.isEmpty()) {
        m_picWidthMM = p.widthMM;
        m_picHeightMM = p.heightMM;
        ui->lineEdit->setText(QString::number(m_picWidthMM, 'f', 1));
        ui->lineEdit_2->setText(QString::number(m_picHeightMM, 'f', 1));
        // Connected only once a size is known, as linkAspect needs one. UniqueConnection keeps the
        // next picture from connecting the slots a second time.
        connect(ui->lineEdit, &QLineEdit::textChanged, this, &RipDlg::onWidthChanged, Qt::UniqueConnection);
        connect(ui->lineEdit_2, &QLineEdit::textChanged, this, &RipDlg::onHeightChanged, Qt::UniqueConnection);
    }
    if (p.refused || p.tooLarge) {
        // Where the operator looks, in the words every road says it with.
        ui->label_10->setWordWrap(true);
        ui->label_10->setText(p.refused ? PictureRefusal::forOperator(p.refusal)
                                        : translated("The picture is too large to preview."));
        return;
    }
    m_previewImage = p.image;
    m_previewReady = true;
    // The buttons come on only if the picture could really be shown.
    if (showScaled(m_previewImage))
        setContorlButtonEnable(true);
}

void RipDlg::showPreview(const QPixmap &picture)
{
    ui->label_10->setAlignment(Qt::AlignCenter);
    ui->label_10->setPixmap(picture);
}

// Sets the other size field in the picture's proportion while the aspect lock is on. For a picture
// of 200 x 100 mm, a width of 300 gives 300 / 200 * 100 = 150.0. A size of 0 or less means none is
// known, and dividing by it is avoided.
void RipDlg::linkAspect(QLineEdit *from, QLineEdit *to, double fromSize, double toSize, void (RipDlg::*slot)())
{
    if (!ui->radioButton_3->isChecked() || fromSize <= 0)
        return;
    const double value = from->text().toDouble();
    // Small values, such as the first digit of a longer number, do not move the other field.
    if (value <= 5.0)
        return;
    // Without this, setText would call the slot for the other direction, which would rewrite the
    // field the operator is typing in.
    disconnect(to, &QLineEdit::textChanged, this, slot);
    to->setText(QString::number(value / fromSize * toSize, 'f', 1));
    connect(to, &QLineEdit::textChanged, this, slot, Qt::UniqueConnection);
}

void RipDlg::onWidthChanged()
{
    linkAspect(ui->lineEdit, ui->lineEdit_2, m_picWidthMM, m_picHeightMM, &RipDlg::onHeightChanged);
}

void RipDlg::onHeightChanged()
{
    linkAspect(ui->lineEdit_2, ui->lineEdit, m_picHeightMM, m_picWidthMM, &RipDlg::onWidthChanged);
}

void RipDlg::setContorlButtonEnable(bool on)
{
    for (QPushButton *b : {ui->btn_turnLeft, ui->btn_turnRight, ui->btn_HMirror, ui->btn_VMirror})
        b->setEnabled(on);
}

// Disables all four buttons for the given time, so that quick clicks do not pile up. The timer
// drops its call if the dialog is destroyed first.
void RipDlg::holdTransformButtons(int ms)
{
    setContorlButtonEnable(false);
    QTimer::singleShot(ms, this, [this] { setContorlButtonEnable(true); });
}

void RipDlg::onBtnTurnLeftClicked()
{
    turnPreview(-90, false);
}

// Positive degrees turn clockwise on screen, since y runs downwards there.
void RipDlg::onBtnTurnRightClicked()
{
    turnPreview(90, true);
}

// Adds a quarter turn to m_rotation, which later goes to the job as well, and redraws the preview.
// Width and height change places, so 200 x 100 mm becomes 100 x 200.
void RipDlg::turnPreview(int degrees, bool logEmptyTurn)
{
    holdTransformButtons(m_transformHoldMs);
    if (m_previewImage.isNull())
        return;
    m_rotation += degrees;
    // A quarter turn: the Size fields and the aspect lock follow the turned
    // picture, which the job sizes to them.
    std::swap(m_picWidthMM, m_picHeightMM);
    {
        // The blockers keep the aspect slots from recalculating one field while the two are being
        // exchanged.
        const QSignalBlocker blockWidth(ui->lineEdit), blockHeight(ui->lineEdit_2);
        const QString width = ui->lineEdit->text();
        ui->lineEdit->setText(ui->lineEdit_2->text());
        ui->lineEdit_2->setText(width);
    }
    // From the decoded picture each time, by the whole rotation.
    const QImage turned = m_previewImage.transformed(QTransform().rotate(m_rotation), Qt::FastTransformation);
    // showScaled logs an error for a null picture; with logEmptyTurn false a failed turn ends here
    // without one.
    if (turned.isNull() && !logEmptyTurn)
        return;
    showScaled(turned);
}

// Flips the flag that goes to the job and mirrors the preview to match; a second click undoes
// both.
void RipDlg::onBtnHorizontalMirrorClicked()
{
    holdTransformButtons(m_mirrorHoldMs);
    m_hMirror = !m_hMirror;
    mirrorPreview(true);
}

void RipDlg::onBtnVerticalMirrorClicked()
{
    holdTransformButtons(m_transformHoldMs);
    m_vMirror = !m_vMirror;
    mirrorPreview(false);
}

// Works on the picture the label shows, so turns and mirrors already made are kept. Exactly one of
// the two axes is mirrored. If the label shows text there is no pixmap and nothing happens.
void RipDlg::mirrorPreview(bool horizontal)
{
    const QPixmap shown = ui->label_10->pixmap(Qt::ReturnByValue);
    if (shown.isNull())
        return;
    showScaled(shown.toImage().mirrored(horizontal, !horizontal));
}

// Fits the picture into the label without distorting it: in a label of 300 x 300, a picture of 600
// x 300 is shown at 300 x 150. For a null picture it returns false and the label keeps what it
// had.
bool RipDlg::showScaled(const QImage &picture)
{
    const QPixmap scaled = picture.isNull() ? QPixmap()
                                            : QPixmap::fromImage(picture).scaled(ui->label_10->size(),
                                                                                 Qt::KeepAspectRatio,
                                                                                 Qt::FastTransformation);
    if (scaled.isNull()) {
        XLOG_ERROR(QStringLiteral("RIP preview image failed!"));
        return false;
    }
    showPreview(scaled);
    return true;
}

// Swallows both Enter keys, which QDialog would otherwise turn into a click on the default button.
// Other keys go on as usual, Escape among them, which ends in reject.
void RipDlg::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

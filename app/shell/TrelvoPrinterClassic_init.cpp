// The main window's widgets in their working start state: ranges, validators,
// combo items, table models, start pages and states from the settings and the
// configuration record. Runs once, right after the form is built.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "AppUiConfig.h"
#include "FileNameFitter.h"
#include "HeadCorrectTable.h"
#include "MainWindowTexts.h"
#include "RecordText.h"
#include "SettingsVisibility.h"
#include "StyleSheetScale.h"
#include "XFileSystemModel.h"
#include "xNumericDelegate.h"

#include <QDir>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLayout>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// Gives the widgets their start state from two sources, the interface settings object and
// m_config. initUi does the one-off work and calls initTableModels, which creates the five table
// models and stores them in the window's member pointers. showHeadCorrectRows later refills one of
// those models, so initTableModels has to run before it. Pixel sizes pass through scaled with the
// interface scale factor, and table headers and combo items pass through the window's translator.
int scaled(int pixels, double factor)
{
    // The cast cuts the fraction instead of rounding: 5 pixels at a factor of 1.5 give 7, not 8.
    return static_cast<int>(pixels * factor);
}

} // namespace

// Reads the settings and m_config as they stand, so both must be loaded before the call. The loops
// over findChildren reach only widgets that exist when they run; one created later needs its
// margins or menu policy set by itself.
void TrelvoPrinterClassic::initUi()
{
    const double f = uiScaleFactor();
    IAppUiConfig *uiConfig = AppUiEnvConfig::instance()->config();
    const MainWindowTexts::Translate tr = translator();

    setDeviceButtonsEnabled(false);
    ui->widget_24->setEnabled(false);
    ui->widget_32->hide();
    ui->pushButton_21->hide();
    ui->btn_RipLayout->hide();

    for (QSpinBox *box : {ui->spinBox_nMultyWhiteInk, ui->spinBox_nMultyOil, ui->spinBox_nMultySpot})
        box->setRange(0, 100);
    m_translationFileAtStart = uiConfig->translationFile();
    // At a factor of 1.5 the window cannot be made smaller than 2250 by 1200.
    setMinimumSize(scaled(1500, f), scaled(800, f));
    ui->spinBox->setSuffix(QStringLiteral("%"));

    // Pairs each channel slider with its label. Only the names for widget_LY and widget_LK come
    // from the settings, asked for by 6 and 7, which are also their places in this table counted
    // from 0.
    const struct
    {
        ColorChannelSlider *slider;
        QString name;
    } sliders[] = {
        {ui->widget_K, QStringLiteral("K")},         {ui->widget_C, QStringLiteral("C")},
        {ui->widget_M, QStringLiteral("M")},         {ui->widget_Y, QStringLiteral("Y")},
        {ui->widget_LC, QStringLiteral("LC")},       {ui->widget_LM, QStringLiteral("LM")},
        {ui->widget_LY, uiConfig->inkOrderName(6)},  {ui->widget_LK, uiConfig->inkOrderName(7)},
        {ui->widget_White, QStringLiteral("White")}, {ui->widget_Oil, QStringLiteral("Oil")},
        {ui->widget_Spot, QStringLiteral("Spot")},   {ui->widget_O, QStringLiteral("O")},
        {ui->widget_R, QStringLiteral("R")},         {ui->widget_G, QStringLiteral("G")},
        {ui->widget_B, QStringLiteral("B")},
    };
    for (const auto &s : sliders)
        s.slider->setName(s.name);

    setWidgetProperty(ui->btn_42vInfo, "IconState", QStringLiteral("Disable"));

    // The common test-print slot tells its buttons apart by this code.
    const struct
    {
        QWidget *button;
        int code;
    } charts[] = {
        {ui->pushButton_20, 40001}, {ui->pushButton_8, 40003},  {ui->pushButton_9, 40002},
        {ui->pushButton_10, 40005}, {ui->pushButton_11, 40006}, {ui->pushButton_12, 40004},
        {ui->pushButton_13, 40007}, {ui->pushButton_14, 40008}, {ui->btn_printLocationFile, 40010},
    };
    // The codes do not follow the button numbers: pushButton_8 carries 40003 and pushButton_9
    // carries 40002. A button added to the table needs a code of its own, and the property name
    // must match the one the slot reads.
    for (const auto &c : charts)
        c.button->setProperty("code", c.code);

    // Accepts 1 to 99999 without leading zeros, so a typed 0 is turned down at once. An empty
    // field counts as unfinished input, and setText from code is not held back by a validator. The
    // window owns the validator, since a line edit does not take it over.
    auto *pages = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^([1-9]\\d{0,4})$")), this);
    for (QLineEdit *e : {ui->lineEdit_nPage, ui->lineEdit_XPage, ui->lineEdit_YPage})
        e->setValidator(pages);
    auto *lengths = new QDoubleValidator(0, 999999, 2, this);
    // The default notation is scientific and would let an exponent such as 1e5 through.
    lengths->setNotation(QDoubleValidator::StandardNotation);
    for (QLineEdit *e : {ui->lineEdit_XSpace, ui->lineEdit_YSpace, ui->lineEdit_43, ui->lineEdit_44, ui->lineEdit_8,
                         ui->lineEdit_9, ui->lineEdit_54, ui->lineEdit_41, ui->lineEdit_42, ui->lineEdit_47})
        e->setValidator(lengths);
    // The fields in this group may go below zero; the validator above, with its lower bound of 0,
    // rejects a leading minus.
    auto *signedLengths = new QDoubleValidator(-999999, 999999, 2, this);
    signedLengths->setNotation(QDoubleValidator::StandardNotation);
    for (QLineEdit *e : {ui->lineEdit_XMargin, ui->lineEdit_YMargin, ui->lineEdit_AXMargin, ui->lineEdit_AYMargin,
                         ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3, ui->lineEdit_7, ui->lineEdit_6})
        e->setValidator(signedLengths);
    auto *counts = new QIntValidator(0, 999999, this);
    for (QLineEdit *e : {ui->lineEdit_RioX, ui->lineEdit_RioY, ui->lineEdit_RioWidth, ui->lineEdit_RioHeight,
                         ui->lineEdit_QR_width, ui->lineEdit_QR_height, ui->lineEdit_QR_XPos, ui->lineEdit_QR_YPos})
        e->setValidator(counts);

    // A spin box clamps each value to its range, 0 to 99 by default, so the range has to be wide
    // enough before a stored value is put in.
    ui->spinBox_GDoubleDirHDiff->setRange(-999999, 999999);
    ui->spinBox_GDoubleDirVDiff->setRange(-999999, 999999);

    const bool usb = RecordText::read(m_config.stBoardBaseCfg.BoardIp[0]) == QLatin1String("0.0.0.0");
    ui->label_connectInfo->setText(usb ? QStringLiteral("usb2.0") : QStringLiteral("GigE"));
    setWidgetStyleProperty(ui->label_connectPicture, "IconState",
                           usb ? QStringLiteral("Unconnect_USB") : QStringLiteral("Unconnect_LINK"));

    m_fileNames[0] = new FileNameFitter(ui->label_20);
    m_fileNames[1] = new FileNameFitter(ui->label_42);
    // With this policy the view shows no menu itself but emits customContextMenuRequested, so a
    // menu appears only where a slot answers that signal.
    ui->tableView_task->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->tableView_historyTask->setContextMenuPolicy(Qt::CustomContextMenu);
    ui->groupBox_14->setVisible(m_config.stUiConfig.nZMotorMode != 0);
    ui->groupBox_15->setVisible(m_config.stUiConfig.nCyclePrintShowMode != 0);
    m_showCleanDialogAtStart = uiConfig->showCleanDialog();
    ui->groupBox_configFileSet->setVisible(uiConfig->showConfigSet());

    ui->btn_taskSetSave->setEnabled(false);
    ui->widget_22->hide();
    ui->widget_23->hide();
    ui->label_28->setText(QStringLiteral("G00:0.0℃"));
    ui->groupBox_taskSet->setEnabled(false);
    ui->groupBox_MarginEnable->setCheckable(true);
    ui->groupBox_MarginEnable->setEnabled(false);
    ui->groupBox_Rio->setEnabled(false);
    // A group box that turns checkable becomes checked, and setChecked does nothing while it is
    // not checkable. The order therefore has to be setCheckable first, then setChecked.
    ui->groupBox_Rio->setCheckable(true);
    ui->groupBox_Rio->setChecked(false);
    ui->groupBox_QR->setEnabled(false);
    ui->groupBox_QR->setCheckable(true);
    ui->btn_singleTaskSet->setEnabled(false);
    ui->groupBox_8->setCheckable(true);
    ui->groupBox_8->setChecked(m_config.stCommonConfig.stEclosionConfig.bPasssEclosionEn);
    for (QSpinBox *box : {ui->spinBox_2, ui->spinBox_3}) {
        box->setEnabled(false);
        box->setRange(-99999, 99999);
    }
    ui->doubleSpinBox_stepCorrect_2->setRange(-500, 500);
    ui->groupBox_10->setCheckable(true);
    ui->groupBox_10->setChecked(m_config.stCommonConfig.stCutInkConfig.bEn);
    ui->lineEdit_49->setEchoMode(QLineEdit::Password);
    MainWindowTexts::setStateText(ui->label_connectStateInfo, "Disconnected!", translator());
    ui->lineEdit_12->setReadOnly(true);
    ui->comboBox_8->setMaxVisibleItems(20);
    ui->spinBox->setRange(0, 100);
    ui->doubleSpinBox_dbDir->setRange(-1000, 1000);
    ui->horizontalSlider_eclosion->setRange(0, 100);
    ui->label_40->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);

    ui->widget_previevInfo->layout()->setSpacing(scaled(5, f));
    ui->widget_margins->layout()->setContentsMargins(scaled(5, f), scaled(5, f), scaled(5, f), scaled(5, f));
    ui->widget_margins->layout()->setSpacing(scaled(5, f));
    ui->widget_39->layout()->setSpacing(scaled(8, f));
    ui->widget_39->layout()->setContentsMargins(scaled(10, f), scaled(6, f), scaled(6, f), scaled(5, f));
    // The search goes through all levels, so nested group boxes are included; one without a layout
    // is passed over.
    for (QGroupBox *group : findChildren<QGroupBox *>()) {
        if (QLayout *layout = group->layout()) {
            layout->setSpacing(scaled(5, f));
            // The left margin is one pixel times the factor, cut to a whole number: 1 at 1.5, 2 at
            // 2.0 and 0 below 1.0.
            layout->setContentsMargins(static_cast<int>(f), scaled(15, f), scaled(5, f), scaled(5, f));
        }
    }

    // One scaled number serves as item width, item height and picture size, which keeps the
    // previews square.
    const int thumb = scaled(uiConfig->bmpItemWidth(), f);
    ui->listWidget_itemPreview->setItemWidth(thumb);
    ui->listWidget_itemPreview->setItemHeight(thumb);
    ui->listWidget_itemPreview->setPuctureSize(QSize(thumb, thumb));
    ui->listWidget_itemPreview->setFocusPolicy(Qt::NoFocus);
    ui->listWidget_itemPreview->setSelectionMode(QAbstractItemView::ExtendedSelection);

    ui->tableView_log->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->tableView_log->setSelectionMode(QAbstractItemView::SingleSelection);
    for (QTableView *view : {ui->tableView_historyTask, ui->tableView_task}) {
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
    }

    // Showing a page does not tick its button, so both are set together. Going through
    // showContentPage would also commit the parameter bar.
    ui->btn_taskPreview->setChecked(true);
    ui->stackedWidget_content->setCurrentWidget(ui->page_preview);
    ui->btn_taskTable->setChecked(true);
    ui->stackedWidget_task->setCurrentWidget(ui->page_printTask);

    // Under NoContextMenu a right click is left to the parent widget. The line edits inside spin
    // boxes are found as well.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            w->setContextMenuPolicy(Qt::NoContextMenu);

    m_printLogModeAtStart = uiConfig->printLogMode();

    fillAddInkList();

    m_fileTreeModel = new XFileSystemModel(ui->fileTreeView);
    m_fileTreeModel->setRootPath(QString());
    // Without the Files and Hidden flags the tree lists visible folders only, and links to folders
    // stay out.
    m_fileTreeModel->setFilter(QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    ui->fileTreeView->setModel(m_fileTreeModel);
    // Keeps the name column and hides size, type and date. This must follow setModel, because the
    // header has no sections to hide before it has a model.
    for (int column = 1; column <= 3; ++column)
        ui->fileTreeView->setColumnHidden(column, true);
    ui->fileTreeView->setHeaderHidden(true);
    ui->fileTreeView->setRootIndex(m_fileTreeModel->index(QString()));
    ui->fileTreeView->setAnimated(false);
    ui->fileTreeView->setSortingEnabled(true);
    // Enabling sorting already sorts by whatever the header indicator says; this call settles it
    // on names, ascending.
    ui->fileTreeView->sortByColumn(0, Qt::AscendingOrder);
    ui->fileTreeView->setSelectionMode(QAbstractItemView::SingleSelection);
    // A deep folder is indented past a narrow tree: the column is as wide as
    // its rows, and the tree scrolls sideways to them.
    ui->fileTreeView->header()->setStretchLastSection(false);
    ui->fileTreeView->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    ui->fileTreeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ui->treeView->setSelectionMode(QAbstractItemView::SingleSelection);

    ui->tableView_colorMatch->loadHeadColors(&m_config);
    ui->tableView_colorMatch->setHeaderLabels(MainWindowTexts::translated(MainWindowTexts::colorMatchHeader(), tr));
    LoadTempConfig();

    initTableModels(f);
    // A view does not take ownership of its delegate, so the table is passed as parent to have it
    // freed with the table.
    auto *whole = new xNumericDelegate(ui->tableView_headCorrect);
    whole->setRange(-999999, 999999);
    ui->tableView_headCorrect->setItemDelegate(whole);
    loadConfigFileList();
    MainWindowTexts::fillCombos(this, tr);
}

// Meant to run once. Each model is a child of its view, so a second call would overwrite the
// member pointers while the earlier models lived on until their views go.
void TrelvoPrinterClassic::initTableModels(double f)
{
    const MainWindowTexts::Translate tr = translator();
    const struct
    {
        QTableView *view;
        // Points at the member pointer itself, so the loop can store the new model in it.
        QStandardItemModel **model;
    } tables[] = {
        {ui->tableView_canvastasks, &m_canvasTaskModel}, {ui->tableView_task, &m_taskTableModel},
        {ui->tableView_historyTask, &m_historyTableModel}, {ui->tableView_log, &m_deviceMessageModel},
        {ui->tableView_headCorrect, &m_headCorrectModel},
    };
    for (const auto &t : tables) {
        // Finds the header entry by the view's object name. A view added to the table above needs
        // an entry with exactly that name, because the result is used directly.
        const auto header = std::find_if(
            MainWindowTexts::tableHeaders().cbegin(), MainWindowTexts::tableHeaders().cend(),
            [&](const MainWindowTexts::TableHeader &h) { return t.view->objectName() == QLatin1String(h.view); });
        *t.model = new QStandardItemModel(t.view);
        t.view->setModel(*t.model);
        (*t.model)->setHorizontalHeaderLabels(MainWindowTexts::translated(header->labels, tr));
        QHeaderView *columns = t.view->horizontalHeader();
        // An empty width list means the columns share the table's width evenly. With widths given
        // the mode must be Interactive, as stretched sections ignore a set width. The labels come
        // first because they create the columns; a listed 75 at a factor of 1.5 then becomes 112.
        columns->setSectionResizeMode(header->widths.isEmpty() ? QHeaderView::Stretch : QHeaderView::Interactive);
        t.view->verticalHeader()->hide();
        t.view->setFocusPolicy(Qt::NoFocus);
        for (int c = 0; c < header->widths.size(); ++c)
            t.view->setColumnWidth(c, scaled(header->widths.at(c), f));
    }
}

// Refills m_headCorrectModel from m_config for the material chosen in comboBox_16. The index
// counts from 0 and is -1 when nothing is chosen; it is handed on unchecked, so fill has to deal
// with it. The callback supplies the translated text for a head number.
void TrelvoPrinterClassic::showHeadCorrectRows()
{
    // A material outside M1..M3 names no column of positions: no rows.
    HeadCorrectTable::fill(m_headCorrectModel, m_config, ui->comboBox_16->currentIndex(),
                           [this](int head) { return translate("Head %1").arg(head); });
}

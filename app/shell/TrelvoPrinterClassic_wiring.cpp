// The main window's standing connections: every control of the form to its
// operation, the window's own signals, and the device and print timers.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>

namespace {

// Device and print timers: name, interval.
constexpr int kCheckDeviceMs = 1000;
constexpr int kDeviceInfoMs = 500;
constexpr int kActionMs = 500;
constexpr int kStateCheckMs = 1000;
// Ten ticks a second, five times the rate of the device info and action timers.
constexpr int kZAdjustMs = 100;

} // namespace

// Run this once, after the form is set up: the senders are read from it here, and a second run
// would connect each pair again, so that one click ran its slot twice.
void TrelvoPrinterClassic::connectControls()
{
    using W = TrelvoPrinterClassic;
    // A shorthand for this call only. The lambdas below capture the window and read ui again when
    // they run, so none of them keeps this pointer.
    auto *u = ui.get();

    // Title bar and navigation.
    connect(u->btn_close, &QPushButton::clicked, this, &W::onBtnCloseClicked);
    connect(u->btn_maximize, &QPushButton::clicked, this, &W::onBtnMaximizeClicked);
    connect(u->btn_minimize, &QPushButton::clicked, this, &W::onBtnMinimizeClicked);
    connect(u->btn_taskPreview, &QToolButton::clicked, this, &W::onTBtnTaskPreviewClicked);
    connect(u->btn_RipLayout, &QToolButton::clicked, this, &W::onTBtnRipLayoutClicked);
    connect(u->btn_taskSet, &QToolButton::clicked, this, &W::onTBtnTaskSetClicked);
    connect(u->btn_printSet, &QToolButton::clicked, this, &W::onTBtnPrinteSetClicked);
    connect(u->btn_adjustSet, &QToolButton::clicked, this, &W::onTBtnAdjustSetClicked);
    connect(u->btn_maintopRip, &QToolButton::clicked, this, &W::onTBtnMainTopRipClicked);
    connect(u->btn_engineer, &QToolButton::clicked, this, &W::onTBtnEngineerSetClicked);

    // Tool bar.
    const struct
    {
        QToolButton *button;
        void (W::*pressed)();
        void (W::*released)();
    } jogs[] = {
        {u->tbtn_moveLeft, &W::onTBtnXMoveLeftPreased, &W::onTBtnXMoveLeftRealsed},
        {u->tbtn_moveRight, &W::onTBtnXMoveRightPreased, &W::onTBtnXMoveRightRealsed},
        {u->tbtn_moveUp, &W::onTBtnMoveUpPreased, &W::onTBtnMoveUpRealsed},
        {u->tbtn_moveDown, &W::onTBtnMoveDownPreased, &W::onTBtnMoveDownRealsed},
        {u->tbtn_feed, &W::onTBtnFeedPreased, &W::onTBtnFeedRealsed},
        {u->tbtn_back, &W::onTBtnBackPreased, &W::onTBtnBackRealsed},
    };
    // Pressed and released, not clicked, so that the two slots bracket the time a button is held.
    // Qt also emits released when the pointer is dragged off the held button and pressed when it
    // comes back, so one mouse press can run the pair more than once.
    for (const auto &j : jogs) {
        connect(j.button, &QToolButton::pressed, this, j.pressed);
        connect(j.button, &QToolButton::released, this, j.released);
    }
    connect(u->tbtn_XReset, &QToolButton::clicked, this, &W::onBtnXResetClicked);
    connect(u->tbtn_YReset, &QToolButton::clicked, this, &W::onBtnYResetClicked);
    connect(u->tbtn_ZReset, &QToolButton::clicked, this, &W::onBtnZResetClicked);
    connect(u->tbtn_SaveConfig, &QToolButton::clicked, this, &W::onBtnPrintSetSaveClicked);
    // The operator's Print sends the task the page shows, as stored: not
    // over edits not saved.
    connect(u->tbtn_print, &QToolButton::clicked, this, [this] {
        // The enabled state of btn_taskSetSave serves as the unsaved mark. While it is enabled the
        // operator gets a message and no print starts.
        if (!refuseUnsavedTaskSettings())
            startOperatorPrint(actedTaskId());
    });
    connect(u->tbtn_stop, &QToolButton::clicked, this, &W::onBtnPrintStopClicked);
    connect(u->tbtn_pause, &QToolButton::clicked, this, &W::onBtnPrintPauseClicked);
    connect(u->tbtn_adjust, &QToolButton::clicked, this, &W::onBtnHeadStatusClicked);
    connect(u->tbtn_Altimetry, &QToolButton::clicked, this, &W::onBtnAltimetryClicked);
    connect(u->tbtn_clean, &QToolButton::clicked, this, &W::onBtnCleanClicked);
    connect(u->tbtn_flash, &QToolButton::clicked, this, &W::onBtnFlashClicked);
    connect(u->tbtn_Save, &QToolButton::clicked, this, &W::onTBtnSaveBoardClicked);
    connect(u->tbtn_load, &QToolButton::clicked, this, &W::onTBtnLoadBoardClicked);

    // Parameter bar. A margin is stored when its edit is finished, never
    // half typed.
    connect(u->lineEdit, &QLineEdit::editingFinished, this, &W::onGXMarginChanged);
    // editingFinished comes on Return or loss of focus, not from setText. The task save relies on
    // this when it writes the stored margins back into these three fields.
    connect(u->lineEdit_2, &QLineEdit::editingFinished, this, &W::onGYMarginChanged);
    connect(u->lineEdit_3, &QLineEdit::editingFinished, this, &W::onGZMarginChanged);
    // Unlike the margin fields, a spin box reports a new value set by code just as it reports an
    // edit. Code that fills these controls runs the slots too unless it blocks their signals.
    connect(u->spinBox_2, qOverload<int>(&QSpinBox::valueChanged), this, &W::onGStepValueChanged);
    connect(u->spinBox_3, qOverload<int>(&QSpinBox::valueChanged), this, &W::onGDbDirValueChanged);
    // A combo box also reports a change when its list is cleared or first filled, so these slots
    // can be called with index -1 or before the operator has chosen anything.
    connect(u->comboBox_GYSpeed, qOverload<int>(&QComboBox::currentIndexChanged), this, &W::onGXSpeedChanged);
    connect(u->comboBox_2, qOverload<int>(&QComboBox::currentIndexChanged), this, &W::onGPrintDirChanged);
    connect(u->comboBox_SelStation, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &W::onGSelStationChanged);
    // clicked comes from the operator, not from setChecked, so the task save can tick
    // checkBox_GYMargin to match the stored margins without running this slot.
    connect(u->checkBox_GYMargin, &QCheckBox::clicked, this, &W::onGYMarginEnableChanged);
    connect(u->checkBox_colorInk, &QCheckBox::clicked, this, &W::onColorInkChanged);
    connect(u->checkBox_whiteInk, &QCheckBox::clicked, this, &W::onWhiteInkChanged);
    connect(u->checkBox_spotInk, &QCheckBox::clicked, this, &W::onSpotInkChanged);
    connect(u->checkBox_oilInk, &QCheckBox::clicked, this, &W::onOilInkChanged);
    connect(u->checkBox_arrayPrint, &QCheckBox::clicked, this, &W::onArrayPrintModeChanged);
    connect(u->spinBox_GDoubleDirVDiff, qOverload<int>(&QSpinBox::valueChanged), this,
            &W::onDoubleDiffVerticalValueChanged);
    connect(u->spinBox_GDoubleDirHDiff, qOverload<int>(&QSpinBox::valueChanged), this,
            &W::onDoubleDiffHorizontalValueChanged);

    // Task lists.
    connect(u->btn_taskTable, &QPushButton::clicked, this, &W::onBtnTaskTableClicked);
    connect(u->btn_historyTaskTable, &QPushButton::clicked, this, &W::onBtnHistoryTaskTableClicked);
    connect(u->tableView_task, &QTableView::clicked, this, &W::onTaskTableItemClicked);
    // The first click of a double click has already gone to onTaskTableItemClicked by the time the
    // page switches.
    connect(u->tableView_task, &QTableView::doubleClicked, this,
            [this] { switchContentPage(ui->page_taskSet, ui->btn_taskSet); });
    // Qt emits this signal only while the view's context menu policy is Qt::CustomContextMenu;
    // under another policy the slot is never reached. The same holds for the history table.
    connect(u->tableView_task, &QWidget::customContextMenuRequested, this, &W::onTaskTableContextMenu);
    connect(u->tableView_historyTask, &QWidget::customContextMenuRequested, this, &W::onHistoryTaskTableContextMenu);
    connect(u->tableView_historyTask, &QTableView::doubleClicked, this, &W::onHistoryTaskTableItemClicked);

    // Preview page.
    connect(u->fileTreeView, &QTreeView::doubleClicked, this, &W::onTreeItemDoubleClicked);
    connect(u->fileTreeView, &QTreeView::clicked, this, &W::onTreeItemClicked);
    // Opening a branch by keyboard or by code counts as a click on it. The index passed is the
    // opened branch, which need not be the current item.
    connect(u->fileTreeView, &QTreeView::expanded, this, &W::onTreeItemClicked);
    connect(u->treeView, &QTreeView::doubleClicked, this, &W::onCustomTreeItemDoubleClicked);
    connect(u->treeView, &QTreeView::clicked, this, &W::onCustomTreeItemClicked);
    connect(u->listWidget_itemPreview, &XListWidget::previewItemClicked, this, &W::onPreviewItemClicked);
    connect(u->listWidget_itemPreview, &XListWidget::previewItemDoubleClicked, this, &W::onPreviewItemDoubleClicked);
    connect(u->listWidget_itemPreview, &XListWidget::sigActionPrint, this, &W::onPreviewItemPrint);
    connect(u->listWidget_itemPreview, &XListWidget::sigActionAddSelected, this, &W::onPreviewAddSelected);
    connect(u->listWidget_itemPreview, &XListWidget::sigActionVerticalCut, this, &W::onPreviewItemVerticalCut);
    connect(u->listWidget_itemPreview, &XListWidget::sigActionHorizontalCut, this, &W::onPreviewItemHorizontalCut);
    // The other half of the search: onBtnSearchClicked leaves a request to be taken up when a
    // running load has ended, and this signal brings applyPreviewRequest in at that point.
    connect(u->listWidget_itemPreview, &XListWidget::displayFinished, this, &W::applyPreviewRequest);
    // The search runs on every edit, as on the button.
    connect(u->btn_search, &QPushButton::clicked, this, &W::onBtnSearchClicked);
    // textChanged also comes from setText, and once for each change: typing three letters calls
    // the slot three times. The slot takes no argument, so the text has to be read from the field.
    connect(u->lineEdit_search, &QLineEdit::textChanged, this, &W::onBtnSearchClicked);
    connect(u->comboBox_previewMode, qOverload<int>(&QComboBox::currentIndexChanged), this, &W::onPreviewModeChanged);

    // Print settings page.
    connect(u->pushButton, &QPushButton::clicked, this, &W::onBtnSketcherClicked);
    connect(u->pushButton_7, &QPushButton::clicked, this, &W::onBtnCalCClicked);
    connect(u->pushButton_17, &QPushButton::clicked, this, &W::onBtnAutoXMarginClicked);
    connect(u->pushButton_18, &QPushButton::clicked, this, &W::onBtnScanDataModifyClicked);
    connect(u->pushButton_19, &QPushButton::clicked, this, &W::onBtnScanClicked);
    connect(u->groupBox_10, &QGroupBox::clicked, this, &W::onSetCutInkClicked);
    // The feathering slider and its spin box follow each other; setting a
    // value a control already has emits nothing, so the pair settles.
    connect(u->horizontalSlider_eclosion, &QSlider::valueChanged, u->spinBox, &QSpinBox::setValue);
    // Moving the slider to 40 sets the spin box to 40, which sets the slider to the 40 it already
    // has, and the exchange ends. Should the ranges differ, the narrower one wins: a 120 cut to
    // 100 by the spin box comes back and moves the slider to 100.
    connect(u->spinBox, qOverload<int>(&QSpinBox::valueChanged), u->horizontalSlider_eclosion, &QSlider::setValue);
    connect(u->pushButton_2, &QPushButton::clicked, this, &W::onBtnZJustUPClicked);
    connect(u->pushButton_3, &QPushButton::clicked, this, &W::onBtnZJustDownClicked);
    connect(u->pushButton_40, &QPushButton::clicked, this, &W::onBtnYJustFeedClicked);
    connect(u->pushButton_41, &QPushButton::clicked, this, &W::onBtnYJustBackClicked);
    connect(u->btn_addInkStart, &QPushButton::clicked, this, &W::onBtnAddInkStartClicked);
    connect(u->btn_addInkStop, &QPushButton::clicked, this, &W::onBtnAddInkStopClicked);
    connect(u->btn_addInkReset, &QPushButton::clicked, this, &W::onBtnAddInkResetClicked);
    connect(u->btn_configChang, &QPushButton::clicked, this, &W::onBtnChangeConfigClicked);
    connect(u->btn_cut, &QPushButton::clicked, this, &W::onBtnManualCutClicked);
    connect(u->btn_locationStart, &QPushButton::clicked, this, &W::onBtnLocationStartClicked);
    // Shares its slot with the eight chart buttons of the adjust page. clicked carries just the
    // checked state, so the slot's arguments cannot tell which button was pressed.
    connect(u->btn_printLocationFile, &QPushButton::clicked, this, &W::onPrintTestFileButtonClicked);

    // Task settings page.
    connect(u->btn_taskSetSave, &QPushButton::clicked, this, &W::onBtnTaskSetSaveClicked);
    connect(u->btn_singleTaskSet, &QPushButton::clicked, this, &W::onBtnSingleTaskSetClicked);
    connect(u->groupBox_Rio, &QGroupBox::clicked, this, &W::onPrintRegionBoxClicked);
    connect(u->groupBox_QR, &QGroupBox::clicked, this, &W::onQREncodeClicked);
    // Checked on Return, not on each key, because onRioValueChanged replaces a region that does
    // not fit. In an image 1000 wide, x 900 with width 200 reaches 1100, so the fields go back to
    // the whole image; x 800 with width 200 just fits. A check on each key would overwrite numbers
    // still being typed.
    for (QLineEdit *region : {u->lineEdit_RioX, u->lineEdit_RioY, u->lineEdit_RioWidth, u->lineEdit_RioHeight})
        connect(region, &QLineEdit::returnPressed, this, &W::onRioValueChanged);
    // The way back from the preview to the page; typed values go the other way, through
    // setImageRect in onRioValueChanged.
    connect(u->label_40, &ResizableLabel::sigRectChanged, this, &W::onPrintRegionChanged);
    // The loops below cover line edits, radio buttons, combo boxes and check boxes. A group box is
    // none of these and needs its own connection to mark the page unsaved.
    connect(u->groupBox_MarginEnable, &QGroupBox::clicked, this, &W::onTaskSetSaveChanged);
    // These two are radio buttons despite their names. toggled reports being switched off as well
    // as on, so a slot also runs when another button of the group takes over.
    connect(u->checkBox_YMargin, &QRadioButton::toggled, this, &W::onCheckBoxYMarginChanged);
    connect(u->checkBox_AYMargin, &QRadioButton::toggled, this, &W::onCheckBoxAYMarginChanged);
    connect(u->pushButton_24, &QPushButton::clicked, this, &W::onBtnQRBrowseClicked);
    connect(u->pushButton_25, &QPushButton::clicked, this, &W::onBtnQRCodeSetClicked);
    // Any edit on the page marks it unsaved.
    for (QLineEdit *e : u->widget_taskSetWid->findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, &W::onTaskSetSaveChanged);
    // findChildren searches all levels, but only among widgets that exist now: one added to the
    // page later has to be connected by itself.
    for (QRadioButton *r : u->widget_taskSetWid->findChildren<QRadioButton *>())
        connect(r, &QRadioButton::toggled, this, &W::onTaskSetSaveChanged);
    // Line edits, radio buttons and combo boxes also signal when code fills the page, which marks
    // it unsaved. That is why onBtnTaskSetSaveClicked disables the save button again after
    // loadTaskSettings.
    for (QComboBox *c : u->widget_taskSetWid->findChildren<QComboBox *>())
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, &W::onTaskSetSaveChanged);
    // clicked leaves out changes made by setChecked, so loading a task's check boxes does not by
    // itself mark the page.
    for (QCheckBox *c : u->widget_taskSetWid->findChildren<QCheckBox *>())
        connect(c, &QCheckBox::clicked, this, &W::onTaskSetSaveChanged);

    // Adjust page.
    connect(u->comboBox_16, qOverload<int>(&QComboBox::currentIndexChanged), this, &W::onMaterialValueChanged);
    connect(u->comboBox_17, qOverload<int>(&QComboBox::currentIndexChanged), this, &W::onDbCorrectValueChanged);
    for (QPushButton *chart : {u->pushButton_8, u->pushButton_9, u->pushButton_10, u->pushButton_11, u->pushButton_12,
                               u->pushButton_13, u->pushButton_14, u->pushButton_20})
        connect(chart, &QPushButton::clicked, this, &W::onPrintTestFileButtonClicked);
    connect(u->pushButton_21, &QPushButton::clicked, this, &W::onBtnF2GearSaveClicked);

    // Engineer page.
    connect(u->btn_login, &QPushButton::clicked, this, &W::onBtnLoginClicked);
    connect(u->lineEdit_49, &QLineEdit::returnPressed, this, &W::onBtnLoginClicked);
    connect(u->pushButton_16, &QPushButton::clicked, this, &W::onBtnImagePreviewPathClicked);
    connect(u->pushButton_22, &QPushButton::clicked, this, &W::onBtnNetworkInfoSetClicked);
    // Records that the operator touched the box, not which way it was set. Code that shows the
    // adapter's state with setChecked leaves the flag alone.
    connect(u->checkBox_11, &QCheckBox::clicked, this, [this] { m_networkDhcpTyped = true; });
    // Also emitted when the adapter list is refilled and the current index moves, not only on the
    // operator's choice.
    connect(u->comboBox_19, qOverload<int>(&QComboBox::currentIndexChanged), this, &W::onNetworkAdapterChosen);

    // MainTop RIP page.
    connect(u->pushButton_4, &QPushButton::clicked, this, &W::onMainTopRipBrowseClicked);
    connect(u->pushButton_5, &QPushButton::clicked, this, &W::onMainTopRipStartClicked);
    connect(u->pushButton_6, &QPushButton::clicked, this, &W::onMainTopRipOutPathBrowseClicked);

    // RIP layout page.
    const struct
    {
        // The table holds one button type and one slot signature, so a button of another class or
        // a slot with parameters needs a connect of its own.
        QToolButton *button;
        void (W::*slot)();
    } layout[] = {
        {u->addImageBtn, &W::onAddImage},       {u->addTextBtn, &W::onAddText},
        {u->addBarcodeBtn, &W::onAddBarcode},   {u->autoLayoutBtn, &W::onAutoLayout},
        {u->splitBtn, &W::onSplit},             {u->deleteBtn, &W::onDelete},
        {u->matrixBtn, &W::onMatrix},           {u->canvasSizeBtn, &W::onCanvasSize},
        {u->printBtn_Export, &W::onExportTIFF}, {u->printBtn, &W::onPrintCanvasClicked},
        {u->btn_ripParamSet, &W::onCanvasRipSetClicked},
    };
    for (const auto &l : layout)
        connect(l.button, &QToolButton::clicked, this, l.slot);
    // The canvas and its job table share the page; the canvas shows first.
    u->btn_canvasView->setCheckable(true);
    u->btn_taskView->setCheckable(true);
    u->btn_canvasView->setChecked(true);
    // Set before currentChanged is connected below, so choosing the first page here does not touch
    // the floating toolbar.
    u->stackedWidget_canvas->setCurrentIndex(0);
    // A click on a checkable button flips it, so clicking the view already shown would uncheck its
    // button. Both states are therefore set outright, which keeps exactly one of the two checked.
    connect(u->btn_canvasView, &QPushButton::clicked, this, [this] {
        ui->stackedWidget_canvas->setCurrentIndex(0);
        ui->btn_canvasView->setChecked(true);
        ui->btn_taskView->setChecked(false);
    });
    connect(u->btn_taskView, &QPushButton::clicked, this, [this] {
        ui->stackedWidget_canvas->setCurrentIndex(1);
        ui->btn_taskView->setChecked(true);
        ui->btn_canvasView->setChecked(false);
    });
    // The floating toolbar belongs to the canvas at index 0 and is hidden for the job table at
    // index 1. The signal comes only when the page really changes, so clicking the current view's
    // button leaves the toolbar as it is.
    connect(u->stackedWidget_canvas, &QStackedWidget::currentChanged, this,
            [this](int index) { setFloatingToolBarVisible(index == 0); });

    // The window's own signals.
    connect(this, &W::sigPrintFinished, this, &W::onPrintFinished);
    // With Qt's default connection type, a signal emitted on the window's own thread runs the slot
    // at once; one emitted from another thread is queued and runs in the window's event loop.
    connect(this, &W::sigPrintCanceled, this, &W::onPrintCancelhed);
}

// Has to run before anything starts or stops one of these timers, since it fills the members. A
// second run would overwrite the pointers while the earlier timers live on as children of the
// window, still connected.
void TrelvoPrinterClassic::initTimers()
{
    const struct
    {
        // The address of the member, so that the loop can store the new timer in the window
        // itself; a plain pointer here would only change the table's copy.
        QTimer **timer;
        const char *name;
        int intervalMs;
        void (TrelvoPrinterClassic::*slot)();
    } timers[] = {
        {&m_checkDeviceTimer, "timer_checkDevice", kCheckDeviceMs, &TrelvoPrinterClassic::onCheckDeviceTimeout},
        {&m_deviceInfoTimer, "timer_deviceInfo", kDeviceInfoMs, &TrelvoPrinterClassic::onDeviceInfoTimeout},
        {&m_actionTimer, "timer_action", kActionMs, &TrelvoPrinterClassic::onActionTimeout},
        {&m_stateCheckTimer, "timer_stateCheck", kStateCheckMs, &TrelvoPrinterClassic::onStateCheckTimeout},
        {&m_zAdjustTimer, "timer_zAdjust", kZAdjustMs, &TrelvoPrinterClassic::onZAdjuestTimeOut},
    };
    // Started and stopped by the device connection and the operations that need them.
    for (const auto &t : timers) {
        *t.timer = new QTimer(this);
        (*t.timer)->setObjectName(QLatin1String(t.name));
        (*t.timer)->setInterval(t.intervalMs);
        // The timers repeat until stopped. Their slots run in the window's event loop, so one that
        // takes long holds up the interface and the other timers.
        connect(*t.timer, &QTimer::timeout, this, t.slot);
    }
    // Not a device timer: the restart after a switch or an engineering save.
    m_restartTimer = new QTimer(this);
    m_restartTimer->setObjectName(QStringLiteral("restartTimer"));
    // Fires once per start, and starting it again while it waits begins the wait anew, so repeated
    // requests end in one restart. No interval is set here: the delay has to come from the code
    // that starts it, as the default is zero.
    m_restartTimer->setSingleShot(true);
    connect(m_restartTimer, &QTimer::timeout, this, &TrelvoPrinterClassic::reStart);
}

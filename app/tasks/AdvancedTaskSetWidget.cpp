/*
 * Shows the advanced settings of one print task (ink channels, margins, eclosion and colour bar)
 * in a frameless dialog and hands back the edited task. On construction the task and the printer
 * configuration are loaded into an AdvancedTaskValues, which decides the visible margin fields and
 * fills the widgets. Ok takes the opposite path: the widgets are gathered into a new
 * AdvancedTaskValues, applied to a copy of the task record and, if accepted, emitted with
 * sigTaskEdited. Closing then runs through done(), which emits sigClose, so an owner hears of the
 * edit before the end of the window.
 */
#include "AdvancedTaskSetWidget.h"
#include "ui_AdvancedTaskSetWidget.h"

#include "AppUiConfig.h"
#include "ConfigRecordEdit.h"
#include "SkinStyleSheet.h"
#include "RecordText.h"
#include "TLDialog.h"
#include "TaskResources.h"
#include "Translator.h"
#include "XLogger.h"

#include <QDoubleValidator>
#include <QIntValidator>
#include <QMouseEvent>

#include <climits>
#include <cstring>
#include <memory>

// Works on its own copy of the task, so the caller's record stays as it was and changes travel
// only through sigTaskEdited. setupUi must come first because everything after it uses the
// widgets.
AdvancedTaskSetWidget::AdvancedTaskSetWidget(const TL_PRINT_TASK_EA &task, TLHANDLE handle, int row, QWidget *parent)
    : QDialog(parent), m_task(task), m_row(row), m_handle(handle), ui(new Ui::AdvancedTaskSetWidgetClass)
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/common/Resources/common/logo.ico")));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Taken once, after setupUi has given the dialog its size; presses inside this rectangle start
    // a drag.
    m_dragArea = rect();

    // A group box keeps a checked state only when it is checkable, and showValues() and
    // shownValues() rely on that state. Unchecking a group also disables the fields in it.
    for (QGroupBox *group : {ui->groupBox_ChannelEnable, ui->groupBox_MarginEnable, ui->groupBox_EclosionColorbar,
                             ui->groupBox_QRCode})
        group->setCheckable(true);
    // Validators limit typing only: an emptied field is still possible, so the texts are checked
    // again when Ok applies them.
    for (QLineEdit *edit : {ui->lineEdit_whiteInkCount, ui->lineEdit_OilCount, ui->lineEdit_SpotCount})
        edit->setValidator(new QIntValidator(0, INT_MAX, edit));
    for (QLineEdit *edit : {ui->lineEdit_XMargin, ui->lineEdit_YMargin, ui->lineEdit_ZMargin, ui->lineEdit_AXMargin,
                            ui->lineEdit_AYMargin, ui->lineEdit_EclosionPercent}) {
        auto *validator = new QDoubleValidator(0, 9999, 2, edit);
        // Standard notation refuses exponents such as 1e3, and the C locale keeps the decimal
        // separator a dot whatever the system language.
        validator->setNotation(QDoubleValidator::StandardNotation);
        validator->setLocale(QLocale::c());
        edit->setValidator(validator);
    }
    ui->groupBox_QRCode->hide();
    for (QLineEdit *edit : findChildren<QLineEdit *>())
        edit->setContextMenuPolicy(Qt::NoContextMenu);

    connect(ui->btn_close, &QPushButton::clicked, this, &AdvancedTaskSetWidget::onBtnCloseClicked);
    connect(ui->btn_confirm, &QPushButton::clicked, this, &AdvancedTaskSetWidget::onBtnConfirmClicked);
    connect(ui->checkBox_YMargin, &QRadioButton::toggled, this, &AdvancedTaskSetWidget::onCheckBoxYMarginChanged);
    connect(ui->checkBox_AYMargin, &QRadioButton::toggled, this, &AdvancedTaskSetWidget::onCheckBoxAYMarginChanged);

    TL_PRINTER_CONFIG config;
    const bool configRead = readConfig(&config);
    // A failed read passes null instead of the zeroed record, so that load() can tell a missing
    // configuration from one whose values are zero.
    const AdvancedTaskValues values = AdvancedTaskValues::load(m_task.stTask, configRead ? &config : nullptr);
    applyShowModes(values);
    showValues(values);

    initTaskResources();
    setStyleSheet(SkinStyleSheet::load(QStringLiteral("AdTaskSet")));
    retranslate();
}

AdvancedTaskSetWidget::~AdvancedTaskSetWidget()
{
    // The generated ui object is not a QObject and has no parent to delete it; the widgets it
    // points to belong to the dialog.
    delete ui;
}

// The English source text, as UTF-8, is the lookup key, so rewording a text in this class also
// changes the key its translation is found by.
QString AdvancedTaskSetWidget::tr_(const char *text) const
{
    return Translator::instance()->translate(QStringLiteral("AdvancedTaskSetWidget"), QString::fromUtf8(text));
}

bool AdvancedTaskSetWidget::readConfig(TL_PRINTER_CONFIG *config) const
{
    // Cleared first so that no field is left indeterminate if the read fails.
    std::memset(config, 0, sizeof *config);
    return ConfigRecordEdit::read(m_handle, config, "advanced task settings");
}

// The modes are cumulative: 0 hides both margins of an axis, 1 shows the first, and 2 adds the A
// margin. The Z margin stays hidden in every mode.
void AdvancedTaskSetWidget::applyShowModes(const AdvancedTaskValues &values)
{
    ui->label_XMargin->setVisible(values.xShowMode >= 1);
    ui->lineEdit_XMargin->setVisible(values.xShowMode >= 1);
    ui->label_AXMargin->setVisible(values.xShowMode >= 2);
    ui->lineEdit_AXMargin->setVisible(values.xShowMode >= 2);
    ui->checkBox_YMargin->setVisible(values.yShowMode >= 1);
    ui->lineEdit_YMargin->setVisible(values.yShowMode >= 1);
    ui->checkBox_AYMargin->setVisible(values.yShowMode >= 2);
    ui->lineEdit_AYMargin->setVisible(values.yShowMode >= 2);
    ui->label_ZMargin->hide();
    ui->lineEdit_ZMargin->hide();
    // A spacer is a layout item and cannot be hidden, so it is shrunk to nothing to close the gap
    // left by the hidden fields.
    if (values.xShowMode < 2)
        ui->hspacer_AX->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui->hspacer_Z->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AdvancedTaskSetWidget::showValues(const AdvancedTaskValues &v)
{
    ui->groupBox_ChannelEnable->setChecked(v.channelInTask);
    ui->checkBox_color->setChecked(v.colorInk);
    ui->lineEdit_whiteInkCount->setText(v.whiteCount);
    ui->lineEdit_OilCount->setText(v.oilCount);
    ui->lineEdit_SpotCount->setText(v.spotCount);

    ui->groupBox_MarginEnable->setChecked(v.marginInTask);
    ui->lineEdit_XMargin->setText(v.xMargin);
    ui->lineEdit_AXMargin->setText(v.axMargin);
    ui->lineEdit_YMargin->setText(v.yMargin);
    ui->lineEdit_AYMargin->setText(v.ayMargin);
    ui->lineEdit_ZMargin->setText(v.zMargin);
    ui->checkBox_YMargin->setChecked(v.yMarginOn);
    // Set directly because toggled fires only on a change: a box that is already unchecked would
    // send no signal and leave its field enabled.
    ui->lineEdit_YMargin->setEnabled(v.yMarginOn);
    ui->checkBox_AYMargin->setChecked(v.ayMarginOn);
    ui->lineEdit_AYMargin->setEnabled(v.ayMarginOn);

    // Clearing first makes count() start at 0, so each entry's data equals its index, from Normal
    // = 0 to Plus Even = 4.
    ui->comboBox_EclosionMode->clear();
    for (const char *mode : {"Normal", "Even", "Enhance", "Ink mode", "Plus Even"})
        ui->comboBox_EclosionMode->addItem(tr_(mode), ui->comboBox_EclosionMode->count());
    ui->comboBox_colorbarMode->clear();
    for (const char *mode : {"None", "Right", "Left", "Both"})
        ui->comboBox_colorbarMode->addItem(tr_(mode), ui->comboBox_colorbarMode->count());
    // The stored mode is used directly as the index, so the order of the texts above is part of
    // the data's meaning and must not change.
    ui->comboBox_EclosionMode->setCurrentIndex(v.eclosionMode);
    ui->comboBox_colorbarMode->setCurrentIndex(v.colorBarMode);
    ui->lineEdit_EclosionPercent->setText(v.eclosionPercent);
    ui->groupBox_EclosionColorbar->setChecked(v.otherInTask);
}

// The reverse of showValues(). Numbers stay as typed text, and apply() is where a bad one is
// found. The hidden Z margin is not read back.
AdvancedTaskValues AdvancedTaskSetWidget::shownValues() const
{
    AdvancedTaskValues v;
    v.channelInTask = ui->groupBox_ChannelEnable->isChecked();
    v.colorInk = ui->checkBox_color->isChecked();
    v.whiteCount = ui->lineEdit_whiteInkCount->text();
    v.oilCount = ui->lineEdit_OilCount->text();
    v.spotCount = ui->lineEdit_SpotCount->text();
    v.marginInTask = ui->groupBox_MarginEnable->isChecked();
    v.xMargin = ui->lineEdit_XMargin->text();
    v.axMargin = ui->lineEdit_AXMargin->text();
    v.yMargin = ui->lineEdit_YMargin->text();
    v.ayMargin = ui->lineEdit_AYMargin->text();
    v.yMarginOn = ui->checkBox_YMargin->isChecked();
    v.ayMarginOn = ui->checkBox_AYMargin->isChecked();
    v.otherInTask = ui->groupBox_EclosionColorbar->isChecked();
    v.eclosionMode = ui->comboBox_EclosionMode->currentIndex();
    v.eclosionPercent = ui->lineEdit_EclosionPercent->text();
    v.colorBarMode = ui->comboBox_colorbarMode->currentIndex();
    return v;
}

void AdvancedTaskSetWidget::retranslate()
{
    const struct
    {
        QWidget *widget;
        // Group boxes carry their caption in "title", the other widgets in "text"; setting it by
        // name lets one loop serve them all. The combo box entries are translated in showValues()
        // instead.
        const char *property;
        const char *text;
    } texts[] = {
        {ui->label_title, "text", "Current task set"},
        {ui->groupBox_ChannelEnable, "title", "Channel Enable"},
        {ui->checkBox_color, "text", "Color:"},
        {ui->label_whiteInkCount, "text", "WhiteInk Count:"},
        {ui->label_OilCount, "text", "Oil Count:"},
        {ui->label_SpotCount, "text", "Spot Count:"},
        {ui->groupBox_MarginEnable, "title", "Margin Enable"},
        {ui->label_XMargin, "text", "XMargin:"},
        {ui->checkBox_YMargin, "text", "YMargin:"},
        {ui->label_AXMargin, "text", "AXMargin:"},
        {ui->checkBox_AYMargin, "text", "AYMargin:"},
        {ui->label_ZMargin, "text", "ZMargin:"},
        {ui->groupBox_EclosionColorbar, "title", "Eclosion Colorbar"},
        {ui->label_EclosionMode, "text", "Eclosion Mode:"},
        {ui->label_EclosionPercent, "text", "Eclosion Percent:"},
        {ui->label_colorbarMode, "text", "Colorbar Mode:"},
        {ui->groupBox_QRCode, "title", "QRCode"},
        {ui->btn_confirm, "text", "Ok"},
    };
    for (const auto &t : texts)
        t.widget->setProperty(t.property, tr_(t.text));
}

void AdvancedTaskSetWidget::onBtnCloseClicked()
{
    close();
}

void AdvancedTaskSetWidget::done(int result)
{
    // Every way out (Ok, the close button, Escape, the window system) ends
    // the window for its owner the same way, once.
    QDialog::done(result);
    // Sent after the base class has hidden the dialog and stored the result, so a receiver finds
    // it already finished.
    emit sigClose();
}

// On a refused value the dialog stays open with the input intact and nothing is emitted.
void AdvancedTaskSetWidget::onBtnConfirmClicked()
{
    const AdvancedTaskValues values = shownValues();
    // The configured multiples are read fresh only when the task takes them.
    std::unique_ptr<TL_PRINTER_CONFIG> config;
    if (!values.channelInTask) {
        config = std::make_unique<TL_PRINTER_CONFIG>();
        if (!readConfig(config.get()))
            config.reset();
    }
    // Applied to a copy, so a refusal partway through leaves m_task untouched.
    TL_PRINT_TASK edited = m_task.stTask;
    QString bad;
    if (!values.apply(&edited, config.get(), &bad)) {
        const struct
        {
            // The key apply() reports for a bad field, paired with the widget that captions it:
            // "ax" becomes the translated "AXMargin:" in the message.
            const char *key;
            QWidget *label;
        } labels[] = {
            {"white", ui->label_whiteInkCount}, {"oil", ui->label_OilCount},     {"spot", ui->label_SpotCount},
            {"x", ui->label_XMargin},           {"ax", ui->label_AXMargin},      {"y", ui->checkBox_YMargin},
            {"ay", ui->checkBox_AYMargin},      {"percent", ui->label_EclosionPercent},
        };
        // A key without a row in the table is shown as it is.
        QString field = bad;
        for (const auto &l : labels) {
            if (bad == QLatin1String(l.key))
                field = l.label->property("text").toString();
        }
        const QString message = tr_("Please enter a number:") + QLatin1Char(' ') + field;
        // The log gets the key, not the caption, so its wording does not depend on the language.
        XLOG_ERROR(QStringLiteral("Advanced task settings refused, not a number: ") + bad);
        TLDialog::showMessage(tr_("warning"), message, tr_("Yes"), false, QString(), false, 0);
        return;
    }
    m_task.stTask = edited;
    // Must precede close(), whose path through done() emits sigClose.
    emit sigTaskEdited(m_task, RecordText::read(m_task.szTaskId));
    close();
}

void AdvancedTaskSetWidget::onCheckBoxYMarginChanged(bool checked)
{
    ui->lineEdit_YMargin->setEnabled(checked);
}

void AdvancedTaskSetWidget::onCheckBoxAYMarginChanged(bool checked)
{
    ui->lineEdit_AYMargin->setEnabled(checked);
}

void AdvancedTaskSetWidget::mousePressEvent(QMouseEvent *event)
{
    // Other buttons leave the press position and the drag state alone.
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->pos();
        m_dragging = m_dragArea.contains(m_pressPos);
    }
    QDialog::mousePressEvent(event);
}

void AdvancedTaskSetWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing any button ends the drag.
    m_dragging = false;
    QDialog::mouseReleaseEvent(event);
}

void AdvancedTaskSetWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Positions are relative to the window. With the window at (100, 100), a press at (10, 10) and
    // the pointer now at (15, 12), it moves to (105, 102), which puts the pointer back over (10,
    // 10), so the press position needs no update.
    if (m_dragging)
        move(pos() + event->pos() - m_pressPos);
    QDialog::mouseMoveEvent(event);
}

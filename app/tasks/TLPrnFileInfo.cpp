/*
 * Shows the ink volume and cost of one print task and lets the unit price be changed. A short
 * delay after construction, startCount hands the task to the counter and emits statrCount, which
 * runs work() on the counter's thread, while a timer polls the progress. The first finished count
 * is spread over the channels into m_shown, from which the gauges and totals are drawn; later
 * changes of the copies only multiply these values. m_counting keeps a second count from being
 * started during one.
 */
#include "TLPrnFileInfo.h"
#include "ui_TLPrnFileInfo.h"

#include "AppUiConfig.h"
#include "ConfigRecordEdit.h"
#include "SkinStyleSheet.h"
#include "InkCounkWid.h"
#include "InkCounterHost.h"
#include "StyleSheetScale.h"
#include "TaskResources.h"
#include "Translator.h"

#include <QTimer>

#include <cmath>
#include <memory>

namespace {

constexpr int kChannels = InkChannelShare::kChannels;
constexpr int kGaugeDelayMs = 100;
constexpr int kCountDelayMs = 10;

QString mlText(double volume)
{
    return QStringLiteral("%1 ml").arg(volume, 0, 'f', 2);
}

} // namespace

TLPrnFileInfo::TLPrnFileInfo(const TL_PRINT_TASK &task, QWidget *parent)
    : QDialog(parent), ui(new Ui::TLPrnFileInfoClass), m_task(task)
{
    ui->setupUi(this);
    m_copies = inkPrintCount(m_task.nPage, m_task);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);

    m_counter = std::make_unique<InkCounterHost>();
    TLInkCountControl *counter = m_counter->counter();
    m_progressTimer = new QTimer(this);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &TLPrnFileInfo::onProgessTimeOut);
    connect(counter, &TLInkCountControl::sigCountFinished, this, &TLPrnFileInfo::onInkCountFinshed);
    connect(ui->comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &TLPrnFileInfo::onColorIndexChanged);
    // The counter lives in another thread, so this connection queues the call and the dialog stays
    // responsive during the count.
    connect(this, &TLPrnFileInfo::statrCount, counter, &TLInkCountControl::work);
    connect(ui->btn_close, &QPushButton::clicked, this, &TLPrnFileInfo::onBtnCloseClicked);
    connect(ui->pushButton, &QPushButton::clicked, this, &TLPrnFileInfo::onBtnUpdataClicked);
    connect(ui->lineEdit_7, &QLineEdit::textChanged, this, &TLPrnFileInfo::onCopiesValueChanged);
    connect(ui->lineEdit_4, &QLineEdit::textChanged, this, &TLPrnFileInfo::onUnitPriceValueChanged);
    QTimer::singleShot(kCountDelayMs, this, &TLPrnFileInfo::startCount);

    // Runs after the connections: the first entry added to an empty combo box becomes current, and
    // onColorIndexChanged then fills in its values.
    initControls();
    const int columnWidth = int(uiScaleFactor() * 100);
    for (int k = 0; k < kChannels; ++k)
        channelColumn(k)->setMaximumWidth(columnWidth);
    IAppUiConfig *config = AppUiEnvConfig::instance()->config();
    // updateChannelGauge compares these two texts to pick the colours of channels 6 and 7, so they
    // must be set before the gauges are filled.
    ui->label_7->setText(config->inkOrderName(6));
    ui->label_8->setText(config->inkOrderName(7));
    ui->label_22->hide();
    ui->lineEdit_6->hide();
    retranslate();
    loadStyleSheet();
}

TLPrnFileInfo::~TLPrnFileInfo()
{
    // The host stops a running count at its next row and ends the thread.
    m_counter.reset();
    // The slots that the counter's signals reach write to these widgets, so the counter goes
    // first.
    delete ui;
}

// The order of this table is the channel numbering used by m_shown and the bar colours. A channel
// out of range gives null.
InkCounkWid *TLPrnFileInfo::gauge(int channel) const
{
    InkCounkWid *const gauges[kChannels] = {
        ui->widget_K,     ui->widget_C,   ui->widget_M,    ui->widget_Y, ui->widget_LC,
        ui->widget_LM,    ui->widget_LY,  ui->widget_LK,   ui->widget_WHITE, ui->widget_OIL,
        ui->widget_SPOT,  ui->widget_O,   ui->widget_R,    ui->widget_G, ui->widget_B,
    };
    return channel >= 0 && channel < kChannels ? gauges[channel] : nullptr;
}

QWidget *TLPrnFileInfo::channelColumn(int channel) const
{
    // Found by object name, so the form needs a widget_color_ widget for each channel from 0 up;
    // callers use the result without a null check.
    return findChild<QWidget *>(QStringLiteral("widget_color_%1").arg(channel));
}

void TLPrnFileInfo::initControls()
{
    // The entries are numbered from 1, but their index from 0 is what selects the row in
    // dbInkCount.
    for (int i = 1; i <= kChannels; ++i)
        ui->comboBox->addItem(QString::number(i));
    ui->comboBox->setMaxVisibleItems(20);
    // These fields only display. The unit price in lineEdit_4 and the copies in lineEdit_7 stay
    // open for input.
    for (QLineEdit *edit : {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3, ui->lineEdit_5, ui->lineEdit_6, ui->lineEdit_8})
        edit->setEnabled(false);
}

void TLPrnFileInfo::retranslate()
{
    // The texts are also the keys looked up in the Translator, so changing one here changes which
    // translation is found.
    const struct
    {
        QWidget *widget;
        const char *property;
        const char *text;
    } texts[] = {
        {ui->label_26, "text", "Ink Count"},   {ui->groupBox, "title", "Ink Set"},
        {ui->label_15, "text", "Color:"},      {ui->label_17, "text", "Small:"},
        {ui->label_18, "text", "Mid:"},        {ui->label_19, "text", "Big:"},
        {ui->label_20, "text", "Unit-price:"}, {ui->groupBox_2, "title", "Ink Cost"},
        {ui->label_21, "text", "Tatal:"},      {ui->label_22, "text", "Average:"},
        {ui->label_23, "text", "Copies:"},     {ui->label_24, "text", "Price:"},
        {ui->label_25, "text", "Progress:"},   {ui->pushButton, "text", "Update"},
    };
    for (const auto &t : texts) {
        t.widget->setProperty(t.property, Translator::instance()->translate(QStringLiteral("TLPrnFileInfo"),
                                                                            QString::fromUtf8(t.text)));
    }
}

void TLPrnFileInfo::loadStyleSheet()
{
    initTaskResources();
    setStyleSheet(SkinStyleSheet::load(QStringLiteral("inkCount")));
}

void TLPrnFileInfo::startCount()
{
    m_counting = true;
    m_progressTimer->start();
    // Task and handle must be in place before the signal, as work() reads them on its own thread.
    // No count may be running at this point.
    m_counter->counter()->setTask(m_task);
    m_counter->counter()->setHandle(m_handle);
    emit statrCount();
}

void TLPrnFileInfo::onProgessTimeOut()
{
    // Held in an atomic, so it can be read while work() is writing it; it runs up to 100.
    const double progress = m_counter->counter()->progress();
    ui->progressBar->setValue(int(progress));
    if (progress >= 100)
        m_progressTimer->stop();
}

void TLPrnFileInfo::onInkCountFinshed()
{
    m_counting = false;
    m_counter->counter()->getInkResult(&m_result);
    // The unit price holds for 1000 units of volume, a litre where volumes are in ml: 250 ml at 80
    // give 20000, shown as 20.
    for (int i = 0; i < kChannels; ++i) {
        m_result.cost[i] = std::fabs(m_result.cost[i] / 1000);
        m_result.volume[i] = std::fabs(m_result.volume[i]);
    }
    m_result.totalCost = std::fabs(m_result.totalCost / 1000);
    // Only the first count fills the gauges and fields. A later one renews m_result, while m_shown
    // keeps the first distribution.
    if (!m_distributed) {
        distributeToChannels();
        ui->lineEdit_5->setText(QString::number(m_copies * m_shown.total, 'f', 4));
        // Setting this text also runs onCopiesValueChanged, which works out the totals from the
        // same number of pages.
        ui->lineEdit_7->setText(QString::number(m_task.nPage));
        ui->lineEdit_8->setText(QString::number(m_copies * m_result.totalCost, 'f', 2));
    }
    m_distributed = true;
}

void TLPrnFileInfo::distributeToChannels()
{
    TL_PRINTER_CONFIG cfg{};
    ConfigRecordEdit::read(m_handle, &cfg, "ink statistics");
    m_shown = InkChannelShare::distribute(m_result, cfg, m_task);
    m_result.totalVolume = m_shown.total;
    emit sigCalculationComplete();
    // With the dialog as context, calls still pending when it is destroyed are dropped. The
    // channel is captured by value, as the loop has ended by the time they run.
    for (int k = 0; k < kChannels; ++k)
        QTimer::singleShot(kGaugeDelayMs, this, [this, k] { updateChannelGauge(k); });
}

void TLPrnFileInfo::updateChannelGauge(int channel)
{
    static const QColor kBarColours[kChannels] = {
        QColor(0, 0, 0),       QColor(0, 166, 233),   QColor(228, 0, 127),   QColor(255, 241, 0),
        QColor(126, 206, 244), QColor(241, 158, 194), QColor(),              QColor(),
        QColor(255, 255, 255), QColor(200, 0, 200),   QColor(134, 233, 183), QColor(255, 247, 153),
        QColor("#FF0000"),     QColor("#00FF00"),     QColor("#0000FF"),
    };
    QColor colour = kBarColours[channel];
    // The two light channels take their own colour only under their usual name.
    if (channel == 6)
        colour = ui->label_7->text() == QLatin1String("LY") ? QColor(255, 247, 153) : QColor(211, 211, 212);
    else if (channel == 7)
        colour = ui->label_8->text() == QLatin1String("LK") ? QColor(159, 160, 160) : QColor(211, 211, 212);
    // The share does not depend on the copies; only the volume text is multiplied by them. A
    // channel without ink loses its whole column, and later updates do not show it again.
    const double percent = m_shown.percent(channel);
    InkCounkWid *g = gauge(channel);
    g->setUnitText(mlText(m_copies * m_shown.volume[channel]));
    g->setNormalColorStart(colour);
    g->setValue(percent);
    if (percent <= 0)
        channelColumn(channel)->hide();
}

// Multiplies the values of a single print and leaves them unchanged, so any number of copies can
// follow another: a total of 1.5 shows 4.5000 for 3 prints.
void TLPrnFileInfo::showTotals(quint32 prints)
{
    ui->lineEdit_5->setText(QString::number(prints * m_shown.total, 'f', 4));
    ui->lineEdit_8->setText(QString::number(prints * m_result.totalCost, 'f', 2));
}

void TLPrnFileInfo::onCopiesValueChanged()
{
    // Empty or non-numeric text reads as 0 copies.
    showTotals(inkPrintCount(ui->lineEdit_7->text().toUInt(), m_task));
}

void TLPrnFileInfo::onBtnUpdataClicked()
{
    // A count still running keeps its result: the new one waits for its end.
    if (m_counting)
        return;
    const quint32 prints = inkPrintCount(ui->lineEdit_7->text().toUInt(), m_task);
    showTotals(prints);
    for (int k = 0; k < kChannels; ++k) {
        gauge(k)->setUnitText(mlText(prints * m_shown.volume[k]));
        gauge(k)->update();
    }
    // Allowed only because no count is running, as checked above. It also sets the progress back
    // to 0, so the timer does not stop at the 100 of the last count.
    m_counter->counter()->clearResult();
    // Set before the delay and not just in startCount, so a second click in between starts
    // nothing.
    m_counting = true;
    QTimer::singleShot(kCountDelayMs, this, &TLPrnFileInfo::startCount);
}

void TLPrnFileInfo::onColorIndexChanged(int index)
{
    // The combo box reports -1 when nothing is selected.
    if (index < 0 || index >= kChannels)
        return;
    TL_PRINTER_CONFIG cfg{};
    ConfigRecordEdit::read(m_handle, &cfg, "ink statistics");
    // The same order as in the record: small, mid and big dot volume, then the unit price. Filling
    // the price may run onUnitPriceValueChanged; by then currentIndex() is already the new entry,
    // so the price goes to the row it came from.
    QLineEdit *const edits[4] = {ui->lineEdit, ui->lineEdit_2, ui->lineEdit_3, ui->lineEdit_4};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(QString::number(cfg.stUiConfig.dbInkCount[index][i], 'g', 6));
}

// Runs on each change of the text, not at the end of typing, so each keystroke applies the price
// to the configuration; text that is no number counts as 0.
void TLPrnFileInfo::onUnitPriceValueChanged()
{
    const int index = ui->comboBox->currentIndex();
    if (index < 0 || index >= kChannels)
        return;
    const double price = ui->lineEdit_4->text().toDouble();
    TL_PRINTER_CONFIG copy{};
    ConfigRecordEdit::apply(m_handle, &copy, [&](TL_PRINTER_CONFIG &record) {
        // Only this one field is changed in the record handed in, so the dot volumes and the other
        // entries stay as they are.
        record.stUiConfig.dbInkCount[index][3] = price;
        return true;
    }, "ink unit price");
}

void TLPrnFileInfo::onBtnCloseClicked()
{
    close();
    // Sent from this slot alone: a dialog dismissed otherwise, as with Escape, does not send it.
    emit windowClosed();
}

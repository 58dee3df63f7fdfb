/*
 * Runs the window in which a task's QR code settings are edited. The constructor builds the
 * widgets, loads them from the settings store through fill, then wires the buttons and puts up the
 * translated texts. Typing changes nothing in the store; the confirm button calls confirm, which
 * checks the entries and writes them through a store object of its own. After a successful confirm
 * the window announces the change, closes and announces the closing; after a refusal it stays
 * open.
 */
#include "QRCodeWid.h"
#include "ui_QRCodeWid.h"

#include "AppUiConfig.h"
#include "CodeMarker.h"
#include "SkinStyleSheet.h"
#include "QtGbk.h"
#include "TLDialog.h"
#include "TaskConfigManager.h"
#include "TaskResources.h"
#include "Translator.h"
#include "XLogger.h"

#include <QDir>
#include <QFileDialog>
#include <QListView>

namespace {

// The code record's fields, with their NUL.
constexpr int kTextBytes = 512;
constexpr int kPathBytes = 260;

} // namespace

QRCodeWid::QRCodeWid(const QString &programDir, QWidget *parent)
    : QWidget(parent), ui(new Ui::QRCodeWidClass), m_programDir(programDir)
{
    ui->setupUi(this);
    setWindowTitle(tr_("QR Code"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Filled before the signals are connected, so setting the check box does not run the handler
    // below; fill sets the visibility of the dependent widgets itself.
    fill();
    connect(ui->checkBox_3, &QCheckBox::stateChanged, this, [this](int state) {
        if (state == Qt::PartiallyChecked)
            return;
        ui->pushButton_2->setVisible(state == Qt::Checked);
        ui->widget_5->setVisible(state != Qt::Checked);
    });
    connect(ui->pushButton, &QPushButton::clicked, this, [this] {
        // A refused confirm leaves the entries as typed for correction. infoChanged must stay
        // behind this call, so that it goes out after the setters have run.
        if (!confirm())
            return;
        emit infoChanged();
        close();
        emit windowClosed();
    });
    connect(ui->btn_close, &QPushButton::clicked, this, [this] {
        close();
        emit windowClosed();
    });
    // Both browse buttons copy this lambda, since the local is gone once the constructor returns.
    // A cancelled dialog gives an empty name and leaves the entry alone.
    const auto browse = [this](QLineEdit *target) {
        const QString file = QFileDialog::getOpenFileName(nullptr);
        if (!file.isEmpty())
            target->setText(QDir::toNativeSeparators(file));
    };
    connect(ui->pushButton_2, &QPushButton::clicked, this, [=] { browse(ui->lineEdit_9); });
    connect(ui->pushButton_3, &QPushButton::clicked, this, [=] { browse(ui->lineEdit_10); });

    // Labels, check boxes and buttons share no text setter in QWidget, but each has a Qt property
    // named "text", so one table of QWidget pointers serves them.
    const struct
    {
        QWidget *widget;
        const char *text;
    } texts[] = {
        {ui->label_15, "QR Code"},     {ui->label_2, "Rotate:"},      {ui->label_11, "NCode Mode:"},
        {ui->label, "Code:"},          {ui->label_12, "Data:"},       {ui->checkBox_3, "From File:"},
        {ui->pushButton_2, "Browse"},  {ui->label_14, "Add:"},        {ui->pushButton_3, "Browse"},
        {ui->label_3, "QR Height:"},   {ui->label_4, "QR Size:"},     {ui->label_5, "Width(mm):"},
        {ui->label_6, "Height(mm):"},  {ui->label_7, "Black(mm):"},   {ui->label_8, "White(mm):"},
        {ui->label_9, "X(mm):"},       {ui->label_10, "Y(mm):"},      {ui->checkBox, "Mirror-H"},
        {ui->checkBox_2, "Mirror-V"},  {ui->pushButton, "Confirm"},
    };
    for (const auto &t : texts)
        t.widget->setProperty("text", tr_(t.text));

    initTaskResources();
    setStyleSheet(SkinStyleSheet::load(QStringLiteral("QRCode")));
}

QRCodeWid::~QRCodeWid()
{
    delete ui;
}

QString QRCodeWid::tr_(const char *text) const
{
    return Translator::instance()->translate(QStringLiteral("QRCodeWid"), QString::fromUtf8(text));
}

// Index 3 gives 270, listed as "Anticlockwise 90". Anything outside 1 to 3, including the -1 of an
// empty selection, gives 0.
int QRCodeWid::angleOfIndex(int index)
{
    return index >= 1 && index <= 3 ? index * 90 : 0;
}

// Inverse of angleOfIndex for the quarter turns: 180 / 90 is index 2. Another stored angle, such
// as 45 or -90, shows as index 0, and the next confirm then stores 0.
int QRCodeWid::indexOfAngle(int angle)
{
    return angle == 90 || angle == 180 || angle == 270 ? angle / 90 : 0;
}

void QRCodeWid::fill()
{
    TaskConfigManager store(m_programDir);
    ui->comboBox->setView(new QListView(ui->comboBox));
    ui->comboBox->view()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int mode = store.getQRMode();
    for (int32_t n = 1; n <= 90; ++n) {
        char name[256] = {};
        // A number without a name gets no row, so a row's index is not its mode: if 1 had no name,
        // 2 would stand in row 0. The number therefore travels as the item's data, which confirm
        // reads back.
        if (!GetEncodeName(n, name, int32_t(sizeof name)))
            continue;
        ui->comboBox->addItem(trelvo::text::fromGbkField(name), n);
        if (n == mode)
            ui->comboBox->setCurrentIndex(ui->comboBox->count() - 1);
    }
    ui->lineEdit_9->setText(store.getQRText());
    ui->lineEdit_10->setText(store.getQRLogoPath());
    ui->lineEdit_11->setText(QString::number(store.getQRTextAdd()));
    ui->lineEdit->setText(QString::number(store.getQRBarHeight()));
    ui->lineEdit_3->setText(QString::number(store.getQRWidth()));
    ui->lineEdit_4->setText(QString::number(store.getQRHeight()));
    ui->lineEdit_5->setText(QString::number(store.getQRBlackMargin()));
    ui->lineEdit_6->setText(QString::number(store.getQRWhiteMargin()));
    ui->lineEdit_7->setText(QString::number(store.getQRXPos()));
    ui->lineEdit_8->setText(QString::number(store.getQRYPos()));
    const bool fromFile = store.getQRFromFile();
    ui->checkBox_3->setChecked(fromFile);
    ui->pushButton_2->setVisible(fromFile);
    ui->widget_5->setVisible(!fromFile);
    ui->checkBox->setChecked(store.getQRHorizontalMirror());
    ui->checkBox_2->setChecked(store.getQRVerticalMirror());
    ui->comboBox_3->clear();
    ui->comboBox_3->addItems({"LEVEL_L", "LEVEL_M", "LEVEL_Q", "LEVEL_H"});
    // The level is the row number itself, 0 for LEVEL_L up to 3 for LEVEL_H; a stored 7 would show
    // as 3.
    ui->comboBox_3->setCurrentIndex(qBound(0, store.getQRLevel(), 3));
    ui->comboBox_2->clear();
    for (const char *rotation : {"Default", "Clockwise 90", "Clockwise 180", "Anticlockwise 90"})
        ui->comboBox_2->addItem(tr_(rotation));
    ui->comboBox_2->setCurrentIndex(indexOfAngle(store.getQRRotateAngle()));
}

// Checks everything before the store is opened, so a refusal cannot leave some settings new and
// others old.
bool QRCodeWid::confirm()
{
    m_error.clear();
    // This order fixes what values[0] to values[7] mean in the setters below: width, height, x, y,
    // black margin, white margin, text add, bar height. Moving an entry here means changing its
    // index there.
    QLineEdit *const numbers[] = {ui->lineEdit_3, ui->lineEdit_4, ui->lineEdit_7, ui->lineEdit_8,
                                  ui->lineEdit_5, ui->lineEdit_6, ui->lineEdit_11, ui->lineEdit};
    int values[8] = {};
    for (int i = 0; i < 8; ++i) {
        bool ok = false;
        values[i] = numbers[i]->text().trimmed().toInt(&ok);
        // The loop goes on after a bad entry, so with several the message shows the last one in
        // this order. toInt wants the entire text to be a number: "12" passes, while "2.5", "12mm"
        // and an empty entry fail.
        if (!ok)
            m_error = tr_("Please enter a whole number:") + QLatin1Char(' ') + numbers[i]->text();
    }
    // The limit counts GBK bytes, not characters, and >= leaves room for the NUL: 255 two-byte
    // characters make 510 bytes and fit, 256 make 512 and are refused.
    if (m_error.isEmpty() && trelvo::text::toGbk(ui->lineEdit_9->text()).size() >= kTextBytes)
        m_error = tr_("The data text is too long.");
    if (m_error.isEmpty() && trelvo::text::toGbk(ui->lineEdit_10->text()).size() >= kPathBytes)
        m_error = tr_("The logo path is too long.");
    if (!m_error.isEmpty()) {
        XLOG_ERROR(QStringLiteral("QR settings refused: ") + m_error);
        TLDialog::showMessage(tr_("warning"), m_error, tr_("Yes"), false, QString(), false, 0);
        return false;
    }
    TaskConfigManager store(m_programDir);
    store.setQRFromFile(ui->checkBox_3->isChecked());
    store.setQRHorizontalMirror(ui->checkBox->isChecked());
    store.setQRVerticalMirror(ui->checkBox_2->isChecked());
    store.setQRLevel(ui->comboBox_3->currentIndex());
    store.setQRWidth(values[0]);
    store.setQRHeight(values[1]);
    store.setQRXPos(values[2]);
    store.setQRYPos(values[3]);
    // With no row selected the data is an invalid variant, and toInt makes it 0.
    store.setQRMode(ui->comboBox->currentData().toInt());
    store.setQRRotateAngle(angleOfIndex(ui->comboBox_2->currentIndex()));
    store.setQRBlackMargin(values[4]);
    store.setQRWhiteMargin(values[5]);
    store.setQRText(ui->lineEdit_9->text());
    store.setQRTextAdd(values[6]);
    store.setQRLogoPath(ui->lineEdit_10->text());
    store.setQRBarHeight(values[7]);
    return true;
}

/*
 * Shows and edits ink limits, kept as fractions in limits and shown as whole percents in the
 * boxes. The owner sets limits, calls refreshSpinBoxes() and shows the window; Ok writes the boxes
 * back and signals, while cancel leaves limits as they were.
 */
#include "cutink.h"

#include "InkCurveFile.h"
#include "Translator.h"
#include "ui_cutink.h"

#include <cstring>

cutink::cutink(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::cutinkClass>())
{
    std::memcpy(limits, InkCurveFile::kDefaultLimits, sizeof limits);
    ui->setupUi(this);
    refreshSpinBoxes();
    const auto tr = [](const char *source) {
        return Translator::instance()->translate(QStringLiteral("cutink"), QString::fromUtf8(source));
    };
    ui->label->setText(tr("(C) Cyan upper limit [1~100%]"));
    ui->label_2->setText(tr("(M) Magenta upper limit [1~100%]"));
    ui->label_3->setText(tr("(Y) Yellow upper limit [1~100%]"));
    ui->label_4->setText(tr("(K) Black upper limit [1~100%]"));
    ui->label_5->setText(tr("Two-color mixing upper limit [1~200%]"));
    ui->label_6->setText(tr("Upper limit of three-color mixing [1~300%]"));
    ui->label_7->setText(tr("Upper limit of four-color mixing [1~400%]"));
    ui->btn_Ok->setText(tr("Ok"));
    ui->btn_cancel->setText(tr("Cancel"));
}

cutink::~cutink() = default;

int cutink::toPercent(double value)
{
    // The small addend makes up for binary fractions just below their decimal value: 0.29 * 100
    // comes to 28.999999999999996, which would be cut to 28 and not 29.
    return int((value + 0.00001) * 100);
}

void cutink::refreshSpinBoxes()
{
    ui->spinBox_cutC->setValue(toPercent(limits[0]));
    ui->spinBox_cutM->setValue(toPercent(limits[1]));
    ui->spinBox_cutY->setValue(toPercent(limits[2]));
    ui->spinBox_cutK->setValue(toPercent(limits[3]));
    ui->spinBox_cut2c->setValue(toPercent(limits[6]));
    ui->spinBox_cut3c->setValue(toPercent(limits[7]));
    ui->spinBox_cut4c->setValue(toPercent(limits[8]));
}

void cutink::on_btn_Ok_clicked()
{
    limits[0] = ui->spinBox_cutC->value() / 100.0;
    limits[1] = ui->spinBox_cutM->value() / 100.0;
    limits[2] = ui->spinBox_cutY->value() / 100.0;
    limits[3] = ui->spinBox_cutK->value() / 100.0;
    limits[6] = ui->spinBox_cut2c->value() / 100.0;
    limits[7] = ui->spinBox_cut3c->value() / 100.0;
    limits[8] = ui->spinBox_cut4c->value() / 100.0;
    // limits must be complete before this: a directly connected slot, such as the curve window's
    // save, reads them during the emit.
    emit aboutToClose();
    close();
}

void cutink::on_btn_cancel_clicked()
{
    close();
}
